#include "platform/graphics/PngDecoder.h"

#include "platform/foundation/ResourceLimits.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <png.h>
#include <string>
#include <type_traits>
#include <vector>

namespace lumin::graphics {
namespace {

constexpr std::array<std::uint8_t, 8> pngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// What libpng's callbacks share with the decoder. Trivially destructible on
// purpose: libpng leaves its frames by longjmp.
struct PngInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t offset = 0;
    char message[256] = {};
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->message, sizeof input->message, "%s", message);
    // Returning would make libpng print the message before jumping.
    png_longjmp(png, 1);
}

// Warnings concern ancillary chunks libpng has already skipped; the pixels are
// unaffected.
void onPngWarning(png_structp, png_const_charp) {}

void readPngInput(png_structp png, png_bytep destination, std::size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > input->size - input->offset) {
        png_error(png, "unexpected end of data");
    }
    std::memcpy(destination, input->data + input->offset, length);
    input->offset += length;
}

// Ancillary chunks of a kind libpng keeps a list of (sPLT, text): a
// reader that asks for none of them needs none.
constexpr png_uint_32 maxCachedChunks = 32;

// Owns libpng's read and info structures.
class PngReadStructs {
public:
    explicit PngReadStructs(PngInput& input) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, onPngError, onPngWarning);
        if (png_ == nullptr) {
            return;
        }
        info_ = png_create_info_struct(png_);
        png_set_read_fn(png_, &input, readPngInput);
        // A chunk header can claim 2 GiB in a tiny file, and libpng would
        // allocate and zero that much before reading a byte of it.
        png_set_chunk_malloc_max(png_, lumin::limits::pngChunkBytes);
        png_set_chunk_cache_max(png_, maxCachedChunks);
        // Only the pixels and their transparency matter here: every other
        // ancillary chunk (text, profiles, palettes for reduced screens) is
        // skipped unread rather than parsed and kept.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        static constexpr png_byte transparency[] = {'t', 'R', 'N', 'S', '\0'};
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_AS_DEFAULT, transparency, 1);
    }
    ~PngReadStructs() {
        if (png_ != nullptr) {
            png_destroy_read_struct(&png_, info_ != nullptr ? &info_ : nullptr, nullptr);
        }
    }
    PngReadStructs(const PngReadStructs&) = delete;
    PngReadStructs& operator=(const PngReadStructs&) = delete;

    bool created() const { return png_ != nullptr && info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// Runs one call into libpng; false when libpng reported an error. libpng
// reports errors by longjmp to the latest setjmp: each step gets a frame of
// its own whose only local is the step, which owns nothing, so the jump skips
// no destructor.
template <class Step>
bool runPngStep(png_structp png, Step step) {
    static_assert(std::is_trivially_destructible_v<Step>, "a longjmp would skip its destructor");
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    step();
    return true;
}

Error pngError(const PngInput& input) {
    return Error{ErrorKind::Invalid, std::string("invalid PNG data: ") + input.message};
}

ImageInfo describePng(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    ImageInfo result;
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.colourModel = colourType == PNG_COLOR_TYPE_PALETTE       ? ColourModel::indexed
                         : (colourType & PNG_COLOR_MASK_COLOR) != 0 ? ColourModel::rgb
                                                                    : ColourModel::grey;
    result.hasAlpha =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    return result;
}

// Asks libpng for 8-bit straight-alpha RGBA rows whatever the file holds.
void requestRgba8(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette to RGB, grey below 8 bits to 8 bits, tRNS to an alpha channel.
    png_set_expand(png);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_scale_16(png);
    }
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Rounded c × a / 255, exact for every pair of 8-bit values.
std::uint8_t multiplyByAlpha(unsigned colour, unsigned alpha) {
    const unsigned product = colour * alpha + 128;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

void premultiply(std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        rgba[i] = multiplyByAlpha(rgba[i], alpha);
        rgba[i + 1] = multiplyByAlpha(rgba[i + 1], alpha);
        rgba[i + 2] = multiplyByAlpha(rgba[i + 2], alpha);
    }
}

Result<ImageInfo> readInfo(PngReadStructs& structs, PngInput& input) {
    if (!structs.created()) {
        return Error{ErrorKind::OutOfMemory, "out of memory while starting the PNG decoder"};
    }
    if (!runPngStep(structs.png(), [&] { png_read_info(structs.png(), structs.info()); })) {
        return pngError(input);
    }
    return describePng(structs.png(), structs.info());
}

Result<Bitmap> decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    if (!hasPngSignature(bytes)) {
        return Error{ErrorKind::Invalid, "not PNG data (no PNG signature)"};
    }
    PngInput input;
    input.data = bytes.data();
    input.size = bytes.size();
    PngReadStructs structs(input);
    Result<ImageInfo> header = readInfo(structs, input);
    if (!header) {
        return header.error();
    }
    const ImageInfo& info = header.value();
    if (auto refusal = checkPixelLimit(static_cast<std::uint64_t>(info.width),
                                       static_cast<std::uint64_t>(info.height), options)) {
        return *refusal;
    }

    png_structp png = structs.png();
    if (!runPngStep(png, [&] { requestRgba8(png, structs.info()); })) {
        return pngError(input);
    }
    if (png_get_rowbytes(png, structs.info()) != static_cast<std::size_t>(info.width) * 4) {
        return Error{ErrorKind::Invalid,
                     "invalid PNG data: unexpected row layout after conversion to RGBA"};
    }

    std::optional<Bitmap> bitmap =
        Bitmap::create(info.width, info.height, info.colourModel, info.hasAlpha);
    if (!bitmap) {
        return Error{ErrorKind::OutOfMemory, "out of memory for a PNG of " +
                                                 std::to_string(info.width) + "x" +
                                                 std::to_string(info.height) + " pixels"};
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(info.height));
    for (int y = 0; y < info.height; ++y) {
        rows[static_cast<std::size_t>(y)] = bitmap->row(y);
    }
    // Chunks after the image data carry nothing we use; they are not read, so
    // damage there does not cost an image whose pixels are intact.
    if (!runPngStep(png, [&] { png_read_image(png, rows.data()); })) {
        return pngError(input);
    }
    if (info.hasAlpha) {
        premultiply(bitmap->bytes());
    }
    return std::move(*bitmap);
}

} // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= pngSignature.size() &&
           std::equal(pngSignature.begin(), pngSignature.end(), bytes.begin());
}

Result<ImageInfo> readPngInfo(std::span<const std::uint8_t> bytes) {
    if (!hasPngSignature(bytes)) {
        return Error{ErrorKind::Invalid, "not PNG data (no PNG signature)"};
    }
    try {
        PngInput input;
        input.data = bytes.data();
        input.size = bytes.size();
        PngReadStructs structs(input);
        return readInfo(structs, input);
    } catch (const std::bad_alloc&) {
        return Error{ErrorKind::OutOfMemory, "out of memory while reading a PNG header"};
    }
}

Result<Bitmap> decodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    try {
        return decode(bytes, options);
    } catch (const std::bad_alloc&) {
        return Error{ErrorKind::OutOfMemory, "out of memory while decoding a PNG"};
    }
}

} // namespace lumin::graphics
