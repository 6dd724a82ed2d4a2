#pragma once

namespace lumin::graphics {

// The colour model an image was encoded in. Decoding always yields RGBA pixels;
// the model is kept because callers treat non-RGB sources differently (a bitmap
// context with an RGB layout is refused for them, as on the phone).
enum class ColourModel {
    rgb,
    grey,
    indexed,
};

} // namespace lumin::graphics
