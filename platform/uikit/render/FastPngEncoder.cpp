#include "platform/uikit/render/FastPngEncoder.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <new>
#include <png.h>
#include <string>
#include <vector>

namespace lumin::uikit {
namespace {

// zlib's Z_BEST_SPEED.
constexpr int fastestDeflate = 1;

// What the encoder's callbacks report back across libpng's long jump: plain
// data only, since no destructor runs on that path.
struct Encoding {
    std::string* png = nullptr;
    char message[256] = {};
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* encoding = static_cast<Encoding*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        encoding->png->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) {
        png_error(png, "not enough memory to encode the PNG");
    }
}

void flushNothing(png_structp) {}

void fail(png_structp png, png_const_charp message) {
    auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
    std::snprintf(encoding->message, sizeof encoding->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

bool everyPixelOpaque(const graphics::PixelView& pixels) {
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[4 * static_cast<std::size_t>(x) + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}

// One row as straight red, green, blue (and alpha), each channel rounded as
// cairo's writer rounds it.
void straightRow(const std::uint8_t* from, graphics::PixelOrder order, int width, int channels,
                 png_bytep to) {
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
            to[0] = static_cast<png_byte>((from[red] * 255u + alpha / 2) / alpha);
            to[1] = static_cast<png_byte>((from[1] * 255u + alpha / 2) / alpha);
            to[2] = static_cast<png_byte>((from[2 - red] * 255u + alpha / 2) / alpha);
        }
        if (channels == 4) {
            to[3] = static_cast<png_byte>(alpha);
        }
    }
}

struct WriteStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~WriteStructs() { png_destroy_write_struct(&png, &info); }
};

// Everything libpng may jump out of, in a frame of its own so that no local
// of the caller lives in a register across the jump.
void encode(png_structp png, png_infop info, Encoding& encoding, const graphics::PixelView& pixels,
            std::vector<png_byte>& row) {
    const bool opaque = everyPixelOpaque(pixels);
    const int channels = opaque ? 3 : 4;
    row.resize(static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(channels));
    png_set_write_fn(png, &encoding, writeBytes, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()),
                 static_cast<png_uint_32>(pixels.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, fastestDeflate);
    png_write_info(png, info);
    for (int y = 0; y < pixels.height(); ++y) {
        straightRow(pixels.row(y), pixels.order(), pixels.width(), channels, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

} // namespace

std::optional<std::string> encodeFastPng(const graphics::PixelView& pixels, std::string& png) {
    // Made before the jump point, so that a jump back frees them as usual.
    std::vector<png_byte> row;
    Encoding encoding{.png = &png};
    WriteStructs structs;
    structs.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, fail, ignoreWarning);
    if (structs.png) {
        structs.info = png_create_info_struct(structs.png);
    }
    if (!structs.png || !structs.info) {
        return "not enough memory to encode the PNG";
    }
    if (setjmp(png_jmpbuf(structs.png))) {
        return std::string(encoding.message);
    }
    encode(structs.png, structs.info, encoding, pixels, row);
    return std::nullopt;
}

} // namespace lumin::uikit
