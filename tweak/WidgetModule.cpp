#include "tweak/WidgetModule.h"

#include "platform/graphics/CGGeometry.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tweak/Lumination.h"
#include "tweak/SettingsLoader.h"
#include "tweak/SpringBoard.h"

namespace lumin::tweak {
namespace {

using objc::sel;

// Written by the loader and read by the colouring pass, both on
// SpringBoard's main thread.
ModuleSettings widgetRecord{};

void loadWidgetSettings(CFNotificationCenterRef, void*, CFStringRef, const void*, CFDictionaryRef) {
    loadModuleSettings(widgetRecord, widgetSwitch);
}

// The replaced implementations, one slot per hooked pair.
Ref<NSObject> (*platterInitWithFrame)(id, SEL, CGRect) = nullptr;
void (*platterLayoutSubviews)(id, SEL) = nullptr;
void (*platterLayoutContentView)(id, SEL) = nullptr;
void (*platterLayoutHeaderViews)(id, SEL) = nullptr;
void (*platterConfigureHeaderViews)(id, SEL) = nullptr;
void (*platterConfigureBackgroundMaterialView)(id, SEL) = nullptr;

// Every platter asks for layout at each layout request from its creation on.
Ref<NSObject> observeThenInitWithFrame(id self, SEL selector, CGRect frame) {
    observeLayoutRequests(self);
    return platterInitWithFrame(self, selector, frame);
}

// performLumination of a widget platter: its header icon's tint on its
// background and its header's background alike.
void widgetPass(id self, SEL) {
    Ref<NSObject> header = springboard::headerContentView(self);
    Ref<UIImage> icon = objc::cast<UIImage>(springboard::icons(header)->firstObject());
    Ref<UIColor> colour = iconTintColor(icon, interfaceStyle(self), widgetRecord);
    springboard::widgetBackgroundView(self)->setBackgroundColor(colour);
    springboard::headerBackgroundView(self)->setBackgroundColor(colour);
}

} // namespace

void startWidgetSettings() {
    registerAndRunLoader(&loadWidgetSettings);
}

void installWidgetHooks() {
    Class platter = objc_getClass("WGWidgetPlatterView");
    MSHookMessageEx(platter, sel<"initWithFrame:">(), &observeThenInitWithFrame,
                    &platterInitWithFrame);
    MSHookMessageEx(platter, sel<"layoutSubviews">(),
                    &thenPerformLumination<&platterLayoutSubviews>, &platterLayoutSubviews);
    MSHookMessageEx(platter, sel<"_layoutContentView">(),
                    &thenPerformLumination<&platterLayoutContentView>, &platterLayoutContentView);
    MSHookMessageEx(platter, sel<"_layoutHeaderViews">(),
                    &thenPerformLumination<&platterLayoutHeaderViews>, &platterLayoutHeaderViews);
    MSHookMessageEx(platter, sel<"_configureHeaderViewsIfNecessary">(),
                    &thenPerformLumination<&platterConfigureHeaderViews>,
                    &platterConfigureHeaderViews);
    MSHookMessageEx(platter, sel<"_configureBackgroundMaterialViewIfNecessary">(),
                    &thenPerformLumination<&platterConfigureBackgroundMaterialView>,
                    &platterConfigureBackgroundMaterialView);
    class_addMethod(platter, sel<"performLumination">(), IMP(&widgetPass), "v@:");
}

const ModuleSettings& widgetSettings() {
    return widgetRecord;
}

} // namespace lumin::tweak
