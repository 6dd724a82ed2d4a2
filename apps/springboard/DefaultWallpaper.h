#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"

class UIImage;

namespace lumin::apps {

// The wallpaper the stand-in shows when a scene names none: an opaque
// vertical gradient from deep blue to purple, close to one of iOS 13's stock
// wallpapers, drawn at the screen's size and scale (`size` in points), so
// that the white clock and chrome read on it as on the phone.
Ref<UIImage> defaultWallpaper(CGSize size, CGFloat scale);

} // namespace lumin::apps
