#pragma once

#include "platform/objc/Ref.h"

class NSObject;
class PSSpecifier;
class UIImage;

namespace lumin::prefs {

// The image a header's row names under "image", from the bundle that holds
// the header's own class; none when the name or the file is missing.
Ref<UIImage> headerImage(const NSObject* header, PSSpecifier* specifier);

} // namespace lumin::prefs
