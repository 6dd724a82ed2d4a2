#include "tweak/CoverSheetModule.h"

#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tweak/Lumination.h"
#include "tweak/MediaItemTint.h"
#include "tweak/SettingsLoader.h"
#include "tweak/SpringBoard.h"

#include <memory>

namespace lumin::tweak {
namespace {

using objc::sel;

// Written by the loader and read by the colouring pass, both on
// SpringBoard's main thread.
ModuleSettings coverSheetRecord{};

void loadCoverSheetSettings(CFNotificationCenterRef, void*, CFStringRef, const void*,
                            CFDictionaryRef) {
    loadModuleSettings(coverSheetRecord, coverSheetSwitch);
}

// The replaced implementation of the media item's layoutSubviews.
void (*itemLayoutSubviews)(id, SEL) = nullptr;

constexpr double fadeDuration = 0.5;

// One recolouring's colour, shared by its now-playing completion and its
// animation; empty until the artwork gave a colour.
struct ColourCell {
    Ref<UIColor> colour;
};

// Fades the platter's material view to the colour (none clears the tint).
void fadePlatterTo(const Ref<UIView>& platter, const std::shared_ptr<ColourCell>& cell) {
    UIView::animateWithDuration(fadeDuration, [platter, cell] {
        springboard::backgroundMaterialView(platter)->setBackgroundColor(cell->colour);
    });
}

void layoutSubviewsThenPerformLumination(id self, SEL selector) {
    itemLayoutSubviews(self, selector);
    performLumination(self);
    observeLayoutRequests(self);
    observeOnce(self, sel<"performLumination">(),
                kMRMediaRemoteNowPlayingInfoDidChangeNotification);
}

// The artwork's average colour in the view's style, or none without artwork
// that decodes.
Ref<UIColor> artworkTint(NSDictionary* information, long style) {
    auto data = objc::cast<NSData>(Ref<NSDictionary>::retaining(information)
                                       ->objectForKey(kMRMediaRemoteNowPlayingInfoArtworkData));
    Ref<UIImage> artwork = UIImage::imageWithData(data);
    if (!artwork) {
        return nullptr;
    }
    MediaItemTint tint = mediaItemTint(style, coverSheetRecord.colorAlpha);
    Ref<UIColor> colour = colour::UIColorLumin::averageColorFromImage(artwork, tint.alpha);
    if (tint.brighten) {
        colour = colour::UIColorLumin::changeBrightnessOfColor(colour, 1.2);
    }
    return colour;
}

// performLumination of a media item: one recolouring of its platter from the
// artwork of what plays now.
void mediaItemPass(id self, SEL) {
    Ref<UIView> platter = objc::cast<UIView>(valueForKey(self, "_platterView"));
    if (!platter) {
        return; // nothing to tint
    }
    auto cell = std::make_shared<ColourCell>();
    if (!coverSheetRecord.tints()) {
        // Switched off: clear an earlier tint, as the other modules do.
        fadePlatterTo(platter, cell);
        return;
    }
    WeakRef<NSObject> item(self);
    MRMediaRemoteGetNowPlayingInfo(
        dispatch_get_main_queue(), [platter, cell, item](NSDictionary* information) {
            Ref<NSObject> view = item.lock();
            if (!view) {
                return; // the item has gone: its platter is no longer shown
            }
            // Switched off while the request was out: the pass that saw the
            // switch has cleared the tint, and it stays cleared.
            if (coverSheetRecord.tints()) {
                cell->colour = artworkTint(information, interfaceStyle(view.get()));
            }
            fadePlatterTo(platter, cell);
        });
}

} // namespace

void startCoverSheetSettings() {
    registerAndRunLoader(&loadCoverSheetSettings);
}

void installCoverSheetHooks() {
    Class item = objc_getClass("CSAdjunctItemView");
    MSHookMessageEx(item, sel<"layoutSubviews">(), &layoutSubviewsThenPerformLumination,
                    &itemLayoutSubviews);
    class_addMethod(item, sel<"performLumination">(), IMP(&mediaItemPass), "v@:");
}

const ModuleSettings& coverSheetSettings() {
    return coverSheetRecord;
}

} // namespace lumin::tweak
