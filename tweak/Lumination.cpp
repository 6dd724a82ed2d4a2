#include "tweak/Lumination.h"

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"
#include "tweak/IconTint.h"
#include "tweak/SettingsFile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumin::tweak {

long interfaceStyle(const NSObject* view) {
    return asView(view)->traitCollection()->userInterfaceStyle();
}

namespace {

struct Observation {
    WeakRef<NSObject> view;
    SEL selector;
    std::string name;
};

// What Lumin has registered, so that it registers nothing twice. Views are
// held weakly; those gone are dropped as the list is walked. Written and read
// on the main thread only, in layout passes and property setters.
std::vector<Observation>& observations() {
    static std::vector<Observation> list;
    return list;
}

} // namespace

void observeOnce(id view, SEL selector, Borrowed<NSString> name) {
    auto& list = observations();
    std::erase_if(list, [](const Observation& o) { return !o.view.lock(); });
    bool registered = std::any_of(list.begin(), list.end(), [&](const Observation& o) {
        return o.view.lock().get() == view && o.selector == selector && o.name == name->utf8();
    });
    if (registered) {
        return;
    }
    list.push_back({WeakRef<NSObject>(view), selector, name->utf8()});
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
