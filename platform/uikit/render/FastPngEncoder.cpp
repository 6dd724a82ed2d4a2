#include "platform/uikit/render/FastPngEncoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace lumin::uikit {
namespace {

// zlib's Z_BEST_SPEED.
constexpr int fastestDeflate = 1;

// Rows a band: small enough that a change to one view leaves most bands as
// they were, large enough that deflate finds its matches.
constexpr int bandRows = 32;

constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";

void appendBigEndian(std::string& out, std::uint32_t value) {
    const char bytes[] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                          static_cast<char>(value >> 8), static_cast<char>(value)};
    out.append(bytes, sizeof bytes);
}

void appendChunk(std::string& out, std::string_view type, std::string_view data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    appendBigEndian(out, static_cast<std::uint32_t>(::crc32_z(::crc32(0, nullptr, 0), checked,
                                                              type.size() + data.size())));
}

bool everyPixelOpaque(const std::uint8_t* packed, std::size_t bytes) {
    for (std::size_t i = 3; i < bytes; i += 4) {
        if (packed[i] != 255) {
            return false;
        }
    }
    return true;
}

// One row as straight red, green, blue (and alpha), each channel rounded as
// cairo's writer rounds it.
void straightRow(const std::uint8_t* from, graphics::PixelOrder order, int width, int channels,
                 std::uint8_t* to) {
    const int red = graphics::redIndex(order);
    for (int x = 0; x < width; ++x, from += 4, to += channels) {
        const unsigned alpha = from[3];
        if (alpha == 255) {
            to[0] = from[red];
            to[1] = from[1];
            to[2] = from[2 - red];
        } else if (alpha == 0) {
            to[0] = to[1] = to[2] = 0;
        } else {
            to[0] = static_cast<std::uint8_t>((from[red] * 255u + alpha / 2) / alpha);
            to[1] = static_cast<std::uint8_t>((from[1] * 255u + alpha / 2) / alpha);
            to[2] = static_cast<std::uint8_t>((from[2 - red] * 255u + alpha / 2) / alpha);
        }
        if (channels == 4) {
            to[3] = static_cast<std::uint8_t>(alpha);
        }
    }
}

// A raw deflate stream, ended by a sync flush: byte-aligned and not final, so
// that streams made this way one after another read as one.
class Deflater {
public:
    Deflater() {
        ok_ = ::deflateInit2(&stream_, fastestDeflate, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) ==
              Z_OK;
    }
    ~Deflater() {
        if (ok_) {
            ::deflateEnd(&stream_);
        }
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // Appends the compressed bytes to `out`; answers whether it could.
    bool compress(const std::vector<std::uint8_t>& raw, std::string& out) {
        if (!ok_) {
            return false;
        }
        stream_.next_in = const_cast<Bytef*>(raw.data());
        stream_.avail_in = static_cast<uInt>(raw.size());
        const std::size_t start = out.size();
        // Room for the stored-block worst case and the flush marker.
        out.resize(start + ::deflateBound(&stream_, raw.size()) + 16);
        std::size_t written = start;
        for (;;) {
            stream_.next_out = reinterpret_cast<Bytef*>(out.data() + written);
            stream_.avail_out = static_cast<uInt>(out.size() - written);
            const int status = ::deflate(&stream_, Z_SYNC_FLUSH);
            written = out.size() - stream_.avail_out;
            if (status != Z_OK && status != Z_BUF_ERROR) {
                return false;
            }
            if (stream_.avail_in == 0 && stream_.avail_out != 0) {
                break;
            }
            out.resize(out.size() + out.size() / 2 + 64);
        }
        out.resize(written);
        return true;
    }

private:
    z_stream stream_{};
    bool ok_ = false;
};

} // namespace

std::optional<std::string> FastPngEncoder::encode(const graphics::PixelView& pixels,
                                                  std::string& png) {
    try {
        const int width = pixels.width();
        const int height = pixels.height();
        if (width != width_ || height != height_ || pixels.order() != order_) {
            bands_.assign(static_cast<std::size_t>((height + bandRows - 1) / bandRows), Band{});
            width_ = width;
            height_ = height;
            order_ = pixels.order();
            channels_ = 0;
        }
        const std::size_t sourceRow = static_cast<std::size_t>(width) * graphics::bytesPerPixel;
        std::vector<bool> changed(bands_.size());
        bool opaque = true;
        for (std::size_t b = 0; b < bands_.size(); ++b) {
            Band& band = bands_[b];
            const int first = static_cast<int>(b) * bandRows;
            const int rows = std::min(bandRows, height - first);
            band.source.resize(sourceRow * static_cast<std::size_t>(rows));
            bool same = !band.chunk.empty();
            for (int r = 0; r < rows; ++r) {
                std::uint8_t* kept = band.source.data() + sourceRow * static_cast<std::size_t>(r);
                const std::uint8_t* now = pixels.row(first + r);
                if (same && std::memcmp(kept, now, sourceRow) != 0) {
                    same = false;
                }
                if (!same) {
                    std::memcpy(kept, now, sourceRow);
                }
            }
            if (!same) {
                band.opaque = everyPixelOpaque(band.source.data(), band.source.size());
                changed[b] = true;
            }
            opaque = opaque && band.opaque;
        }
        const int channels = opaque ? 3 : 4;
        const bool everyBand = channels != channels_;
        channels_ = channels;

        const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * channels;
        std::vector<std::uint8_t> raw;
        for (std::size_t b = 0; b < bands_.size(); ++b) {
            Band& band = bands_[b];
            if (!everyBand && !changed[b]) {
                continue;
            }
            const std::size_t rows = band.source.size() / sourceRow;
            raw.assign(rowBytes * rows, 0); // each row's filter byte: none
            for (std::size_t r = 0; r < rows; ++r) {
                straightRow(band.source.data() + sourceRow * r, order_, width, channels,
                            raw.data() + rowBytes * r + 1);
            }
            band.adler = static_cast<std::uint32_t>(
                ::adler32_z(::adler32(0, nullptr, 0), raw.data(), raw.size()));
            band.rawBytes = raw.size();
            std::string compressed;
            if (!Deflater().compress(raw, compressed)) {
                forget();
                return "compressing the pixels failed";
            }
            band.chunk.clear();
            appendChunk(band.chunk, "IDAT", compressed);
        }

        png.append(signature);
        std::string header;
        appendBigEndian(header, static_cast<std::uint32_t>(width));
        appendBigEndian(header, static_cast<std::uint32_t>(height));
        // 8 bits a channel, RGB or RGBA, deflate, the one filter method, no interlace.
        header.append({8, static_cast<char>(opaque ? 2 : 6), 0, 0, 0});
        appendChunk(png, "IHDR", header);
        // The zlib header: deflate with a 32 KiB window, the fastest level.
        appendChunk(png, "IDAT", std::string_view("\x78\x01", 2));
        uLong adler = ::adler32(0, nullptr, 0);
        for (const Band& band : bands_) {
            png.append(band.chunk);
            adler = ::adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes));
        }
        // A final empty stored block, then the check value of every row.
        std::string end("\x01\x00\x00\xff\xff", 5);
        appendBigEndian(end, static_cast<std::uint32_t>(adler));
        appendChunk(png, "IDAT", end);
        appendChunk(png, "IEND", {});
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        forget();
        return "not enough memory to encode the PNG";
    }
}

void FastPngEncoder::forget() {
    bands_.clear();
    width_ = height_ = 0;
    channels_ = 0;
}

std::optional<std::string> encodeFastPng(const graphics::PixelView& pixels, std::string& png) {
    return FastPngEncoder().encode(pixels, png);
}

} // namespace lumin::uikit
