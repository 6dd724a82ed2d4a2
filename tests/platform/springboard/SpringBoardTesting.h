#pragma once

// What the SpringBoard view tests share: running the layout pass, icons of
// one colour, and typed views out of an array.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIImage.h"
#include "tests/platform/graphics/TestImages.h"
#include "tests/platform/uikit/FreshDisplay.h"
#include "tests/platform/uikit/GeometryPrinting.h"

#include <cstdint>
#include <vector>

namespace lumin::springboard_test {

// Runs the main run loop, with its layout passes, until nothing is left.
inline void settle() {
    lumin::dispatch::RunLoop::main().runUntilIdle();
}

// An opaque square icon of one colour, at scale 1.
inline Ref<UIImage> solidIcon(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                              int side = 60) {
    return UIImage::fromBitmap(
        lumin::graphics::testing::uniformBitmap(side, side, {red, green, blue, 255}));
}

// The array's objects of class T, in order (others are left out).
template <class T>
std::vector<Ref<T>> objectsOf(const Ref<NSArray>& array) {
    std::vector<Ref<T>> typed;
    for (const Ref<NSObject>& object : array->objects()) {
        if (auto view = objc::cast<T>(object)) {
            typed.push_back(view);
        }
    }
    return typed;
}

} // namespace lumin::springboard_test
