#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class NSString;
class UIImage;

namespace lumin::colour {

// UIImage (Lumin): the colour toolkit's class operation on the platform's image
// class, added as the category "Lumin" when the library that holds the toolkit
// loads. The face sends its message to UIImage.
class UIImageLumin {
public:
    // iconImageForIdentifier: the app's icon as SpringBoard renders it, 60 × 60
    // points at the main screen's scale with corners of radius 12; none outside
    // SpringBoard (where its icon controller is not loaded) or for an app it
    // has no icon for.
    static Ref<UIImage> iconImageForIdentifier(Borrowed<NSString> displayIdentifier);

    // Adds the category's method to UIImage. Runs when the library loads;
    // calling it again does nothing.
    static void registerCategory();

private:
    static Ref<UIImage> iconImageImpl(NSString* displayIdentifier);

    using IconImageForIdentifier =
        objc::ClassMessage<"iconImageForIdentifier:", &UIImageLumin::iconImageImpl>;
};

} // namespace lumin::colour
