#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/PixelView.h"

#include <filesystem>

namespace lumin::uikit {

class FastPngEncoder;

// A PNG file the renderer wrote, and its size in pixels.
struct WrittenImage {
    std::filesystem::path file;
    int width = 0;
    int height = 0;
};

// How a PNG file is compressed: as small as cairo's writer makes it (adaptive
// filters), or quickly (no filter, the fastest deflate; a larger file written
// several times faster), for a picture replaced at every change.
enum class PngCompression { compact, fast };

// Writes premultiplied pixels (in cairo's native order: blue, green, red,
// alpha bytes) as a PNG file with straight alpha, replacing the file at once
// so that a reader never sees half an image (see foundation::writeAtomically
// for what stands at the path). Fails, naming the file and the problem, when
// it cannot be written or there are no pixels.
lumin::Result<WrittenImage> writePngFile(const graphics::PixelView& pixels,
                                         const std::filesystem::path& file,
                                         PngCompression compression);
// The same, written quickly by `encoder`, which keeps what it can reuse for the
// next picture of the same size (see FastPngEncoder).
lumin::Result<WrittenImage> writePngFile(const graphics::PixelView& pixels,
                                         const std::filesystem::path& file,
                                         PngCompression compression, FastPngEncoder& encoder);

} // namespace lumin::uikit
