#include "platform/springboard/SBIcon.h"

// CGImage keeps its encoded bytes in an NSData, which its handles need whole.
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Resampler.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIImage.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

LUMIN_IMPLEMENT_CLASS(SBIcon, ApplicationBundleID, GenerateIconImageWithInfo)

SBIcon::SBIcon() = default;
SBIcon::~SBIcon() = default;

Ref<SBIcon> SBIcon::applicationIcon(std::string_view bundleIdentifier, Ref<UIImage> artwork) {
    auto icon = objc::make<SBIcon>();
    icon->bundleIdentifier_ = NSString::from(bundleIdentifier);
    icon->artwork_ = std::move(artwork);
    return icon;
}

Ref<NSString> SBIcon::applicationBundleID() const {
    return ApplicationBundleID::send(this);
}
Ref<UIImage> SBIcon::generateIconImageWithInfo(SBIconImageInfo info) const {
    return GenerateIconImageWithInfo::send(this, info);
}

Ref<NSString> SBIcon::applicationBundleIDImpl() const {
    return bundleIdentifier_;
}

namespace {

// Whole pixels for a length in points at a scale; none unless positive and
// within what a bitmap can hold.
std::optional<int> pixelsFor(double points, double scale) {
    const double pixels = std::round(points * scale);
    if (!std::isfinite(pixels) || pixels < 1 ||
        pixels > static_cast<double>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    return static_cast<int>(pixels);
}

} // namespace

Ref<UIImage> SBIcon::generateIconImageWithInfoImpl(SBIconImageInfo info) const {
    if (!(info.scale > 0)) {
        return nullptr;
    }
    {
        std::lock_guard lock(generatedMutex_);
        if (generated_ && generatedFor_ == info) {
            return generated_;
        }
    }
    const std::optional<int> width = pixelsFor(info.width, info.scale);
    const std::optional<int> height = pixelsFor(info.height, info.scale);
    const Ref<CGImage> artwork = artwork_->CGImage();
    if (!width || !height || !artwork) {
        return nullptr;
    }
    auto source = artwork->pixelsFor(lumin::graphics::PixelSize{*width, *height});
    // The icon cache's format whatever the artwork's file holds: premultiplied
    // RGBA, 8 bits per component, in the device's sRGB, with alpha (an icon's
    // corners are clear on the phone).
    std::optional<lumin::graphics::Bitmap> canvas =
        lumin::graphics::Bitmap::create(*width, *height, lumin::graphics::ColourModel::rgb, true);
    if (!source || !canvas) {
        return nullptr;
    }
    lumin::graphics::drawScaled(
        *source.value(), canvas->mutableView(),
        lumin::graphics::RectD{0, 0, static_cast<double>(*width), static_cast<double>(*height)},
        lumin::graphics::BlendMode::copy);
    Ref<UIImage> image = UIImage::fromBitmap(std::move(*canvas), info.scale);
    std::lock_guard lock(generatedMutex_);
    generatedFor_ = info;
    generated_ = image;
    return image;
}
