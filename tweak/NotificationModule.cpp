#include "tweak/NotificationModule.h"

#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tweak/Lumination.h"
#include "tweak/SettingsLoader.h"
#include "tweak/SpringBoard.h"

namespace lumin::tweak {
namespace {

using objc::sel;

// Written by the loader and read by the colouring passes, both on
// SpringBoard's main thread.
ModuleSettings notificationRecord{};

void loadNotificationSettings(CFNotificationCenterRef, void*, CFStringRef, const void*,
                              CFDictionaryRef) {
    loadModuleSettings(notificationRecord, notificationSwitch);
}

// The replaced implementations, one slot per hooked pair, written once when
// the hooks go in.
void (*platterLayoutSubviews)(id, SEL) = nullptr;
void (*platterSetIcons)(id, SEL, NSArray*) = nullptr;
void (*platterTraitCollectionDidChange)(id, SEL, UITraitCollection*) = nullptr;
void (*actionButtonsLayoutSubviews)(id, SEL) = nullptr;
void (*listRecycleVisibleViews)(id, SEL) = nullptr;
void (*listRecycleView)(id, SEL, UIView*) = nullptr;
void (*listRecycleViewWithDataSource)(id, SEL, UIView*, NSObject*) = nullptr;

void setIconsThenPerformLumination(id self, SEL selector, NSArray* icons) {
    platterSetIcons(self, selector, icons);
    observeLayoutRequests(self);
    performLumination(self);
}

// The new style's tint comes with the next layout pass.
void traitCollectionDidChangeThenDropBackground(id self, SEL selector,
                                                UITraitCollection* previous) {
    platterTraitCollectionDidChange(self, selector, previous);
    springboard::setBackgroundView(self, nullptr);
}

// performLumination of a platter: its icon's tint on its material view.
void platterPass(id self, SEL) {
    Ref<UIImage> icon = objc::cast<UIImage>(springboard::icons(self)->firstObject());
    Ref<UIColor> colour = iconTintColor(icon, interfaceStyle(self), notificationRecord);
    springboard::backgroundMaterialView(self)->setBackgroundColor(colour);
}

// performLumination of a cell's action buttons: the colour of the platter
// beside them, whatever it holds now; none when a link of the chain is missing.
void actionButtonPass(id self, SEL) {
    Ref<UIView> cell = asView(self)->superview()->superview()->superview();
    Ref<UIView> platter = springboard::viewForPreview(springboard::contentViewController(cell));
    Ref<UIColor> colour = springboard::backgroundMaterialView(platter)->backgroundColor();
    Ref<NSArray> buttons = springboard::actionButtons(self);
    for (const Ref<NSObject>& button : buttons->objects()) {
        springboard::backgroundView(button)->setBackgroundColor(colour);
    }
}

// The list keeps every view it has: recycling would drop tinted platters.
void keepVisibleViews(id, SEL) {}
void keepView(id, SEL, UIView*) {}
void keepViewWithDataSource(id, SEL, UIView*, NSObject*) {}

} // namespace

void startNotificationSettings() {
    registerAndRunLoader(&loadNotificationSettings);
}

void installNotificationHooks() {
    Class platter = objc_getClass("NCNotificationShortLookView");
    MSHookMessageEx(platter, sel<"layoutSubviews">(),
                    &thenPerformLumination<&platterLayoutSubviews>, &platterLayoutSubviews);
    MSHookMessageEx(platter, sel<"setIcons:">(), &setIconsThenPerformLumination, &platterSetIcons);
    MSHookMessageEx(platter, sel<"traitCollectionDidChange:">(),
                    &traitCollectionDidChangeThenDropBackground, &platterTraitCollectionDidChange);
    class_addMethod(platter, sel<"performLumination">(), IMP(&platterPass), "v@:");

    Class actionButtons = objc_getClass("NCNotificationListCellActionButtonsView");
    MSHookMessageEx(actionButtons, sel<"layoutSubviews">(),
                    &thenPerformLumination<&actionButtonsLayoutSubviews>,
                    &actionButtonsLayoutSubviews);
    class_addMethod(actionButtons, sel<"performLumination">(), IMP(&actionButtonPass), "v@:");

    Class list = objc_getClass("NCNotificationListView");
    MSHookMessageEx(list, sel<"recycleVisibleViews">(), &keepVisibleViews,
                    &listRecycleVisibleViews);
    MSHookMessageEx(list, sel<"_recycleViewIfNecessary:">(), &keepView, &listRecycleView);
    MSHookMessageEx(list, sel<"_recycleViewIfNecessary:withDataSource:">(), &keepViewWithDataSource,
                    &listRecycleViewWithDataSource);
}

const ModuleSettings& notificationSettings() {
    return notificationRecord;
}

} // namespace lumin::tweak
