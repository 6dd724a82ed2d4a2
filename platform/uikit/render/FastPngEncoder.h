#pragma once

#include "platform/graphics/PixelView.h"

#include <optional>
#include <string>

namespace lumin::uikit {

// Encodes premultiplied pixels, appended to `png`, as a PNG with straight alpha,
// RGB when every pixel is opaque, with the channel values cairo's own writer
// gives (so both files decode to the same pixels), but unfiltered and with
// the fastest deflate: several times quicker than the adaptive filters, for a
// picture that is replaced often and read once.
// Answers why it could not, or nothing.
std::optional<std::string> encodeFastPng(const graphics::PixelView& pixels, std::string& png);

} // namespace lumin::uikit
