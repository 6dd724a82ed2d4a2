#include "platform/uikit/render/PngWriter.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/graphics/PixelView.h"
#include "platform/uikit/render/CairoHandles.h"
#include "platform/uikit/render/FastPngEncoder.h"

#include <cairo.h>
#include <new>
#include <string>

namespace lumin::uikit {
namespace {

cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    try {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

Error cannotWrite(const std::filesystem::path& file, ErrorKind kind, const std::string& problem) {
    return Error{kind, "cannot write " + file.string() + ": " + problem};
}

} // namespace

Result<WrittenImage> writePngFile(const graphics::PixelView& pixels,
                                  const std::filesystem::path& file, PngCompression compression) {
    FastPngEncoder encoder;
    return writePngFile(pixels, file, compression, encoder);
}

Result<WrittenImage> writePngFile(const graphics::PixelView& pixels,
                                  const std::filesystem::path& file, PngCompression compression,
                                  FastPngEncoder& encoder) {
    const int width = pixels.width();
    const int height = pixels.height();
    if (width == 0 || height == 0) {
        return cannotWrite(file, ErrorKind::Invalid,
                           "the view tree has no pixels to write (its root is " +
                               std::to_string(width) + " × " + std::to_string(height) + " pixels)");
    }
    std::string png;
    if (compression == PngCompression::fast) {
        if (auto problem = encoder.encode(pixels, png)) {
            return cannotWrite(file, ErrorKind::WriteFailed,
                               "encoding the PNG failed: " + *problem);
        }
    } else {
        // cairo's own writer, over the same pixels.
        const Surface surface(cairo_image_surface_create_for_data(
            const_cast<unsigned char*>(pixels.row(0)), CAIRO_FORMAT_ARGB32, width, height,
            static_cast<int>(pixels.rowBytes())));
        if (const cairo_status_t status =
                cairo_surface_write_to_png_stream(surface.get(), &appendToString, &png);
            status != CAIRO_STATUS_SUCCESS) {
            return cannotWrite(file, ErrorKind::WriteFailed,
                               std::string("encoding the PNG failed: ") +
                                   cairo_status_to_string(status));
        }
    }
    const foundation::AtomicWriteResult written = foundation::writeAtomically(
        file, png, {.otherTargets = foundation::OtherTargets::writeThrough});
    if (!written) {
        return Error{written.problem == foundation::AtomicWriteResult::Problem::folderMissing
                         ? ErrorKind::FileMissing
                         : ErrorKind::WriteFailed,
                     written.message};
    }
    return WrittenImage{file, width, height};
}

} // namespace lumin::uikit
