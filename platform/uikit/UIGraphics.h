#pragma once

#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGGeometry.h"

// The image canvases that UIKit draws into. Each thread has its own stack of
// them; the top one is the thread's current context, which UIImage's drawing
// methods draw into.
//
// A canvas stores each pixel as blue, green, red, alpha in memory (32-bit
// little-endian, alpha first, premultiplied: kCGImageAlphaPremultipliedFirst |
// kCGBitmapByteOrder32Little) in device RGB, starts fully transparent, and
// takes UIKit's user space: origin top-left, y growing downwards, in points.

// Pushes a fresh, transparent canvas of the size in points at scale 1 (whole
// pixels covering the size) and makes it current. A size that is not positive
// and finite, or too large to allocate, gives no canvas: the thread then has no
// current context until the matching UIGraphicsEndImageContext.
void UIGraphicsBeginImageContext(CGSize size);

// The thread's current canvas, or none.
Ref<CGContext> UIGraphicsGetCurrentContext();

// Pops the thread's current canvas; nothing when none was pushed.
void UIGraphicsEndImageContext();
