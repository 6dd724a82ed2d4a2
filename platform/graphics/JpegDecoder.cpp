#include "platform/graphics/JpegDecoder.h"

#include "platform/graphics/ExifOrientation.h"

// jpeglib.h uses FILE and size_t without including their headers.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace lumin::graphics {
namespace {

// A progressive JPEG may hold any number of scans, each a pass over the whole
// image: bound the work a small file can cause (as libjpeg-turbo's own tools do).
constexpr int maxScans = 500;

// libjpeg's error manager extended with where to jump and the message to keep.
// Trivially destructible on purpose: libjpeg leaves its frames by longjmp.
struct JpegErrors {
    jpeg_error_mgr manager; // first, so libjpeg's pointer to it is a pointer to us
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
static_assert(std::is_standard_layout_v<JpegErrors>);

JpegErrors& errorsOf(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegErrors*>(cinfo->err);
}

[[noreturn]] void onJpegError(j_common_ptr cinfo) {
    JpegErrors& errors = errorsOf(cinfo);
    (*cinfo->err->format_message)(cinfo, errors.message);
    std::longjmp(errors.jump, 1);
}

// libjpeg only warns about missing data and fills the rest of the image with
// grey; such an image is refused. Other warnings (stray bytes between
// markers, say) leave the pixels usable.
void onJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) {
        return; // trace output
    }
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) {
        onJpegError(cinfo);
    }
    ++cinfo->err->num_warnings;
}

void onJpegOutput(j_common_ptr) {}

void onJpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > maxScans) {
        JpegErrors& errors = errorsOf(cinfo);
        std::snprintf(errors.message, sizeof errors.message, "more than %d scans", maxScans);
        std::longjmp(errors.jump, 1);
    }
}

// Owns a libjpeg decompressor and what its callbacks need.
class JpegSession {
public:
    JpegSession() {
        cinfo_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = onJpegError;
        errors_.manager.emit_message = onJpegMessage;
        errors_.manager.output_message = onJpegOutput;
        progress_.progress_monitor = onJpegProgress;
    }
    // Safe on a decompressor that was never created: it then has no memory
    // manager and libjpeg frees nothing.
    ~JpegSession() { jpeg_destroy_decompress(&cinfo_); }
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    // Runs one call into libjpeg; false when libjpeg reported an error. The
    // step gets a frame of its own whose only local is the step, which owns
    // nothing, so the longjmp skips no destructor.
    template <class Step>
    bool run(Step step) {
        static_assert(std::is_trivially_destructible_v<Step>,
                      "a longjmp would skip its destructor");
        if (setjmp(errors_.jump)) {
            return false;
        }
        step();
        return true;
    }

    // Creates the decompressor and reads the header from the bytes, which
    // must outlive the session.
    bool start(std::span<const std::uint8_t> bytes) {
        if (!run([this] { jpeg_create_decompress(&cinfo_); })) {
            return false;
        }
        // Creation clears every field but the error manager.
        cinfo_.progress = &progress_;
        return run([this, bytes] {
            jpeg_mem_src(&cinfo_, bytes.data(), bytes.size());
            // Kept for the Exif orientation; a marker's length field caps
            // what libjpeg keeps at 64 KB.
            jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
            jpeg_read_header(&cinfo_, TRUE);
        });
    }

    jpeg_decompress_struct& cinfo() { return cinfo_; }
    Error failure() const {
        return Error{ErrorKind::Invalid, std::string("invalid JPEG data: ") + errors_.message};
    }

private:
    jpeg_decompress_struct cinfo_{};
    JpegErrors errors_{};
    jpeg_progress_mgr progress_{};
};

// The orientation of the first APP1 segment that is Exif (a file may also
// carry XMP in APP1); 1 when there is none.
int declaredOrientation(const jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1 || marker->data == nullptr) {
            continue;
        }
        const std::span<const std::uint8_t> payload(marker->data, marker->data_length);
        if (payload.size() >= 6 && std::memcmp(payload.data(), "Exif\0\0", 6) == 0) {
            return exifOrientationOf(payload);
        }
    }
    return uprightOrientation;
}

ImageInfo describeJpeg(const jpeg_decompress_struct& cinfo) {
    ImageInfo info;
    info.exifOrientation = declaredOrientation(cinfo);
    info.width = static_cast<int>(cinfo.image_width);
    info.height = static_cast<int>(cinfo.image_height);
    info.colourModel =
        cinfo.jpeg_color_space == JCS_GRAYSCALE ? ColourModel::grey : ColourModel::rgb;
    info.hasAlpha = false;
    return info;
}

// Picks the smallest DCT scale whose output still covers the wanted size.
bool chooseScale(JpegSession& session, PixelSize wanted) {
    jpeg_decompress_struct& cinfo = session.cinfo();
    for (unsigned denominator : {8u, 4u, 2u}) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = denominator;
        if (!session.run([&cinfo] { jpeg_calc_output_dimensions(&cinfo); })) {
            return false;
        }
        if (static_cast<long>(cinfo.output_width) >= wanted.width &&
            static_cast<long>(cinfo.output_height) >= wanted.height) {
            return true;
        }
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    return true;
}

// A progressive JPEG cut short between scans is still well formed, and
// libjpeg decodes it, blurred, without a warning. Every coefficient of every
// component must have arrived at full precision, as every encoder sends them.
bool progressiveScansComplete(const jpeg_decompress_struct& cinfo) {
    if (!cinfo.progressive_mode || cinfo.coef_bits == nullptr) {
        return true;
    }
    for (int component = 0; component < cinfo.num_components; ++component) {
        for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient) {
            if (cinfo.coef_bits[component][coefficient] != 0) {
                return false;
            }
        }
    }
    return true;
}

// Rounded a × b / 255.
std::uint8_t multiply255(unsigned a, unsigned b) {
    const unsigned product = a * b + 128;
    return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
}

// CMYK to opaque RGB, the naive way (no colour management). Adobe
// applications, which write the APP14 marker, store CMYK inverted (255 means
// no ink); others store ink amounts.
void convertCmykRow(const std::uint8_t* cmyk, std::uint8_t* rgba, std::size_t width,
                    bool inverted) {
    for (std::size_t x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        const unsigned flip = inverted ? 0 : 255;
        const unsigned key = cmyk[3] ^ flip;
        rgba[0] = multiply255(cmyk[0] ^ flip, key);
        rgba[1] = multiply255(cmyk[1] ^ flip, key);
        rgba[2] = multiply255(cmyk[2] ^ flip, key);
        rgba[3] = 255;
    }
}

Result<Bitmap> decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    if (!hasJpegSignature(bytes)) {
        return Error{ErrorKind::Invalid, "not JPEG data (no start-of-image marker)"};
    }
    JpegSession session;
    if (!session.start(bytes)) {
        return session.failure();
    }
    jpeg_decompress_struct& cinfo = session.cinfo();
    const ImageInfo info = describeJpeg(cinfo);
    if (auto refusal = checkPixelLimit(cinfo.image_width, cinfo.image_height, options)) {
        return *refusal;
    }

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // libjpeg-turbo writes RGBA itself (alpha 255) from grey, YCbCr and RGB,
    // but converts neither CMYK nor YCCK to RGB: those come out as CMYK.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    const int orientation = options.orientation == ExifOrientationUse::upright
                                ? info.exifOrientation
                                : uprightOrientation;
    if (options.minimumSize) {
        PixelSize stored = *options.minimumSize;
        if (swapsWidthAndHeight(orientation)) {
            std::swap(stored.width, stored.height);
        }
        if (!chooseScale(session, stored)) {
            return session.failure();
        }
    }
    if (!session.run([&cinfo] { jpeg_start_decompress(&cinfo); })) {
        return session.failure();
    }
    // Starting reads the whole of a multi-scan file, so its scans are known now.
    if (!progressiveScansComplete(cinfo)) {
        return Error{ErrorKind::Invalid,
                     "invalid JPEG data: progressive scans missing (truncated file)"};
    }
    if (cinfo.output_components != 4) {
        return Error{ErrorKind::Invalid,
                     "invalid JPEG data: unexpected number of output components"};
    }

    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    std::optional<Bitmap> bitmap = Bitmap::create(width, height, info.colourModel, false);
    if (!bitmap) {
        return Error{ErrorKind::OutOfMemory, "out of memory for a JPEG of " +
                                                 std::to_string(width) + "x" +
                                                 std::to_string(height) + " pixels"};
    }
    std::vector<std::uint8_t> cmykRow(cmyk ? bitmap->rowBytes() : 0);
    const bool inverted = cinfo.saw_Adobe_marker != FALSE;
    // A file cut anywhere, even just before its end-of-image marker, is
    // refused while reading rows, because the entropy decoder reads ahead
    // into the missing bytes. Nothing after the last row is needed, so the
    // decompressor is destroyed without being finished.
    const bool read = session.run([&] {
        while (cinfo.output_scanline < cinfo.output_height) {
            std::uint8_t* target = bitmap->row(static_cast<int>(cinfo.output_scanline));
            JSAMPROW row = cmyk ? cmykRow.data() : target;
            if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
                return;
            }
            if (cmyk) {
                convertCmykRow(cmykRow.data(), target, cinfo.output_width, inverted);
            }
        }
    });
    if (!read) {
        return session.failure();
    }
    if (cinfo.output_scanline != cinfo.output_height) {
        return Error{ErrorKind::Invalid,
                     "invalid JPEG data: the decoder stopped before the last row"};
    }
    if (orientation == uprightOrientation) {
        return std::move(*bitmap);
    }
    std::optional<Bitmap> upright = turnedUpright(std::move(*bitmap), orientation);
    if (!upright) {
        return Error{ErrorKind::OutOfMemory, "out of memory for a JPEG turned upright"};
    }
    return std::move(*upright);
}

} // namespace

bool hasJpegSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Result<ImageInfo> readJpegInfo(std::span<const std::uint8_t> bytes) {
    if (!hasJpegSignature(bytes)) {
        return Error{ErrorKind::Invalid, "not JPEG data (no start-of-image marker)"};
    }
    try {
        JpegSession session;
        if (!session.start(bytes)) {
            return session.failure();
        }
        return describeJpeg(session.cinfo());
    } catch (const std::bad_alloc&) {
        return Error{ErrorKind::OutOfMemory, "out of memory while reading a JPEG header"};
    }
}

Result<Bitmap> decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    try {
        return decode(bytes, options);
    } catch (const std::bad_alloc&) {
        return Error{ErrorKind::OutOfMemory, "out of memory while decoding a JPEG"};
    }
}

} // namespace lumin::graphics
