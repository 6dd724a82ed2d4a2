#pragma once

#include "platform/graphics/PixelView.h"

#include <optional>
#include <string>

namespace lumin::uikit {

// Why a PNG could not be written: libpng's message, and the errno of a write
// to the file that failed (0 when the encoder failed).
struct PngWriteFailure {
    std::string problem;
    int error = 0;
};

// Writes premultiplied pixels to an open file as a PNG with straight alpha,
// RGB when every pixel is opaque, with the channel values cairo's own writer
// gives (so both files decode to the same pixels), but unfiltered and with
// the fastest deflate: several times quicker than the adaptive filters, for a
// picture that is replaced often and read once.
std::optional<PngWriteFailure> writeFastPng(const graphics::PixelView& pixels, int descriptor);

} // namespace lumin::uikit
