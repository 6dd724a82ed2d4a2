// clang-format off: a file's own header comes first, and the "+" in its name
// hides it from the formatter's rule for that.
#include "colour/UIImage+Lumin.h"
// clang-format on

#include "platform/foundation/NSObjCRuntime.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/uikit/SBIconImageInfo.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"

namespace lumin::colour {
namespace {

using objc::sel;
using objc::send;

// An app icon on the home screen: 60 × 60 points with corners of radius 12.
constexpr double iconSidePoints = 60;
constexpr double iconCornerRadiusPoints = 12;

} // namespace

void UIImageLumin::registerCategory() {
    static const bool registered = [] {
        objc::addCategory<IconImageForIdentifier>(UIImage::staticClass());
        return true;
    }();
    (void)registered;
}

namespace {
// The category is on UIImage as soon as the library holding the toolkit loads.
[[maybe_unused]] const bool categoryAdded = (UIImageLumin::registerCategory(), true);
} // namespace

Ref<UIImage> UIImageLumin::iconImageForIdentifier(Borrowed<NSString> displayIdentifier) {
    registerCategory();
    return IconImageForIdentifier::send(UIImage::staticClass(), displayIdentifier.get());
}

// SpringBoard's classes are found by name and spoken to with messages only: a
// message to none answers none, so a missing class, controller, model or icon
// each end in none without a test.
Ref<UIImage> UIImageLumin::iconImageImpl(NSString* displayIdentifier) {
    Class iconController = NSClassFromString(NSString::from("SBIconController"));
    Ref<NSObject> controller = send<Ref<NSObject>()>(iconController, sel<"sharedInstance">());
    Ref<NSObject> model = send<Ref<NSObject>()>(controller.get(), sel<"model">());
    Ref<NSObject> icon = send<Ref<NSObject>(NSString*)>(
        model.get(), sel<"expectedIconForDisplayIdentifier:">(), displayIdentifier);
    const double scale = UIScreen::mainScreen()->scale();
    const SBIconImageInfo info{iconSidePoints, iconSidePoints, scale, iconCornerRadiusPoints};
    return send<Ref<UIImage>(SBIconImageInfo)>(icon.get(), sel<"generateIconImageWithInfo:">(),
                                               info);
}

} // namespace lumin::colour
