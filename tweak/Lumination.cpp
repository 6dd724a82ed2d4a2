#include "tweak/Lumination.h"

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"
#include "tweak/IconTint.h"
#include "tweak/SettingsFile.h"

namespace lumin::tweak {

long interfaceStyle(const NSObject* view) {
    return asView(view)->traitCollection()->userInterfaceStyle();
}

void observeLayoutRequests(id view) {
    Ref<NSNotificationCenter> center = NSNotificationCenter::defaultCenter();
    Ref<NSString> name = NSString::from(reloadNotificationName);
    center->removeObserver(view, name, nullptr);
    center->addObserver(view, objc::sel<"setNeedsLayout">(), name, nullptr);
}

Ref<UIColor> iconTintColor(Borrowed<UIImage> icon, long style, const ModuleSettings& settings) {
    IconTint tint = iconTint(icon.get() != nullptr, style, settings);
    switch (tint.kind) {
    case IconTint::Kind::iconColour:
        // Method 2: the full mean of every pixel.
        return colour::UIColorLumin::dominantColorFromImage(icon, tint.alpha, 2);
    case IconTint::Kind::translucentBlack:
        return UIColor::blackColor()->colorWithAlphaComponent(0.4);
    case IconTint::Kind::clear:
        break;
    }
    return UIColor::clearColor();
}

} // namespace lumin::tweak
