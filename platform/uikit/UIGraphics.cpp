#include "platform/uikit/UIGraphics.h"

#include <climits>
#include <cmath>
#include <vector>

namespace {

// Each thread's canvases, touched only by that thread. An entry is none where a
// canvas could not be made, so that every begin still has its own end.
thread_local std::vector<Ref<CGContext>> canvasStack;

// Whole pixels covering a length in points, or 0 when there are none or too many.
std::size_t canvasPixels(double points, double scale) {
    const double pixels = std::ceil(points * scale);
    if (!(pixels >= 1 && pixels <= INT_MAX)) {
        return 0;
    }
    return static_cast<std::size_t>(pixels);
}

Ref<CGContext> makeCanvas(CGSize size, double scale) {
    const std::size_t width = canvasPixels(size.width, scale);
    const std::size_t height = canvasPixels(size.height, scale);
    if (width == 0 || height == 0) {
        return nullptr;
    }
    Ref<CGContext> canvas =
        CGBitmapContextCreate(nullptr, width, height, 8, 0, CGColorSpaceCreateDeviceRGB(),
                              kCGImageAlphaPremultipliedFirst | kCGBitmapByteOrder32Little);
    if (canvas) {
        canvas->useUIKitUserSpace(scale);
    }
    return canvas;
}

} // namespace

void UIGraphicsBeginImageContext(CGSize size) {
    canvasStack.push_back(makeCanvas(size, 1.0));
}

Ref<CGContext> UIGraphicsGetCurrentContext() {
    return canvasStack.empty() ? nullptr : canvasStack.back();
}

void UIGraphicsEndImageContext() {
    if (!canvasStack.empty()) {
        canvasStack.pop_back();
    }
}
