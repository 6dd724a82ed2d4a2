#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/SBIconImageInfo.h"

#include <mutex>
#include <string_view>

class NSString;
class UIImage;

// An app's icon on the home screen: the app's bundle identifier and the
// artwork the host registered for it, from which the icon renders images at
// whatever size and scale are asked for.
class SBIcon : public NSObject {
    LUMIN_OBJECT(SBIcon, NSObject)
public:
    SBIcon();

    // The icon of an app, drawn from `artwork` (C++ only: hosts register
    // icons through the icon model).
    static Ref<SBIcon> applicationIcon(std::string_view bundleIdentifier, Ref<UIImage> artwork);

    Ref<NSString> applicationBundleID() const;
    // The artwork scaled to fill width × height points at the record's scale
    // (so 60 × 60 points at scale 3 is 180 × 180 pixels), an image of that
    // scale in premultiplied RGBA (sRGB, 8 bits per component) whatever the
    // artwork's colour model: a palette or grey artwork comes out as its RGBA
    // twin would. The corner radius is not applied: the artwork is drawn whole.
    // None when the record's size or scale is not a positive number, when
    // the artwork has no pixels, or when it does not decode. Asked again with
    // the same record, it answers the same image.
    Ref<UIImage> generateIconImageWithInfo(SBIconImageInfo info) const;

protected:
    ~SBIcon() override;

private:
    Ref<NSString> bundleIdentifier_;
    Ref<UIImage> artwork_;
    // The image last generated and the record it was generated for: every
    // notification of the app asks again, and each would otherwise hold
    // pixels of its own (130 KB at 60 points and scale 3). Any thread asks.
    mutable std::mutex generatedMutex_;
    mutable SBIconImageInfo generatedFor_; // guarded by generatedMutex_
    mutable Ref<UIImage> generated_;       // guarded by generatedMutex_

    Ref<NSString> applicationBundleIDImpl() const;
    Ref<UIImage> generateIconImageWithInfoImpl(SBIconImageInfo info) const;

public:
    // Its messages and named fields.
    using ApplicationBundleID =
        objc::Message<"applicationBundleID", &SBIcon::applicationBundleIDImpl>;
    using GenerateIconImageWithInfo =
        objc::Message<"generateIconImageWithInfo:", &SBIcon::generateIconImageWithInfoImpl>;
};
