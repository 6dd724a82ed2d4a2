#include "platform/uikit/UIScreen.h"

#include "platform/objc/Message.h"
#include "platform/uikit/MainThread.h"
#include "platform/uikit/UIWindow.h"

#include <algorithm>
#include <cassert>

LUMIN_IMPLEMENT_CLASS(UIScreen, MainScreen, Scale, Bounds, TraitCollection)

Ref<UIScreen> UIScreen::mainScreen() {
    return MainScreen::send(staticClass());
}
CGFloat UIScreen::scale() const {
    return Scale::send(this);
}
CGRect UIScreen::bounds() const {
    return Bounds::send(this);
}
Ref<UITraitCollection> UIScreen::traitCollection() const {
    return TraitCollection::send(this);
}

UIScreen& UIScreen::shared() {
    // One display for the process, never destroyed: views may still look at
    // it while the process shuts down.
    static UIScreen* const screen = [] {
        Ref<UIScreen> made = objc::make<UIScreen>();
        objc::makeImmortal(made.get());
        return made.leak();
    }();
    return *screen;
}

Ref<UIScreen> UIScreen::mainScreenImpl() {
    return Ref<UIScreen>::retaining(&shared());
}

Ref<UITraitCollection> UIScreen::traitCollectionImpl() const {
    return UITraitCollection::traitCollectionWithUserInterfaceStyle(displayUserInterfaceStyle());
}

void UIScreen::setDisplayScale(CGFloat scale) {
    lumin::uikit::requireMainThread("UIScreen::setDisplayScale");
    assert(scale > 0 && "a display scale is positive");
    scale_ = scale;
}

void UIScreen::setDevice(const lumin::uikit::DeviceModel& device) {
    lumin::uikit::requireMainThread("UIScreen::setDevice");
    device_ = device;
    scale_ = device.scale;
    size_ = device.size;
}

void UIScreen::setDisplaySize(CGSize size) {
    lumin::uikit::requireMainThread("UIScreen::setDisplaySize");
    size_ = size;
}

void UIScreen::setDisplayUserInterfaceStyle(UIUserInterfaceStyle style) {
    lumin::uikit::requireMainThread("UIScreen::setDisplayUserInterfaceStyle");
    assert(style >= UIUserInterfaceStyleUnspecified && style <= UIUserInterfaceStyleDark &&
           "not an interface style");
    if (style_.exchange(style, std::memory_order_relaxed) == style) {
        return;
    }
    // The windows are gathered first: the views told of the change may make,
    // move or release views and windows while we go.
    std::vector<Ref<UIWindow>> windows;
    std::erase_if(windows_, [&](const WeakRef<UIWindow>& entry) {
        Ref<UIWindow> window = entry.lock();
        if (!window) {
            return true;
        }
        windows.push_back(std::move(window));
        return false;
    });
    for (const Ref<UIWindow>& window : windows) {
        window->displayStyleDidChange();
    }
}

void UIScreen::addWindow(UIWindow* window) {
    if (!lumin::uikit::isMainThread()) {
        return;
    }
    std::erase_if(windows_, [](const WeakRef<UIWindow>& entry) { return !entry.lock(); });
    windows_.emplace_back(window);
}
