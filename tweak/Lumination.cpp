#include "tweak/Lumination.h"

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/AssociatedValue.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"
#include "tweak/IconTint.h"
#include "tweak/SettingsFile.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lumin::tweak {

long interfaceStyle(const NSObject* view) {
    return asView(view)->traitCollection()->userInterfaceStyle();
}

namespace {

// What Lumin has registered one view for, kept with the view so that it
// registers nothing twice: found without a search through other views, and
// gone with the view. Few pairs per view, so a list.
struct Registrations {
    std::mutex mutex;
    std::vector<std::pair<SEL, std::string>> pairs;
};
constexpr char registrationsKey = 0;

} // namespace

void observeOnce(id view, SEL selector, Borrowed<NSString> name) {
    auto registrations = objc::associatedValue<Registrations>(view, &registrationsKey);
    std::pair<SEL, std::string> pair{selector, name->utf8()};
    {
        std::lock_guard lock(registrations->mutex);
        if (std::ranges::find(registrations->pairs, pair) != registrations->pairs.end()) {
            return;
        }
        registrations->pairs.push_back(std::move(pair));
    }
    NSNotificationCenter::defaultCenter()->addObserver(view, selector, name, nullptr);
}

void observeLayoutRequests(id view) {
    observeOnce(view, objc::sel<"setNeedsLayout">(), NSString::from(reloadNotificationName));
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
