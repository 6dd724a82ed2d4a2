#pragma once

namespace lumin::graphics {

// How drawn pixels combine with the destination (Porter-Duff, premultiplied).
enum class BlendMode {
    copy,       // the drawn pixel replaces the destination (Porter-Duff "src")
    sourceOver, // the drawn pixel is composited over the destination
};

} // namespace lumin::graphics
