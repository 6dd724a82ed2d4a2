#include "platform/uikit/UIImage.h"

#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIScreen.h"

#include <atomic>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

double validScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// Set once by the library that draws, read by whichever thread asks.
std::atomic<UIImage::KitArtworkPainter>& kitArtworkPainter() {
    static std::atomic<UIImage::KitArtworkPainter> painter{nullptr};
    return painter;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

LUMIN_IMPLEMENT_CLASS(UIImage, ImageWithData, ImageWithDataScale, ImageWithContentsOfFile,
                      ImageNamedInBundleCompatibleWithTraitCollection, KitImageNamed, RenderingMode,
                      ImageWithRenderingMode, Size, Scale, CGImageMessage, DrawInRectBlendModeAlpha)

Ref<UIImage> UIImage::imageNamedInBundle(Borrowed<NSString> name, Borrowed<NSBundle> bundle,
                                         Borrowed<UITraitCollection> traits) {
    return ImageNamedInBundleCompatibleWithTraitCollection::send(staticClass(), name.get(),
                                                                 bundle.get(), traits.get());
}
Ref<UIImage> UIImage::kitImageNamed(Borrowed<NSString> name) {
    return KitImageNamed::send(staticClass(), name.get());
}
UIImageRenderingMode UIImage::renderingMode() const {
    return RenderingMode::send(this);
}
Ref<UIImage> UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    return ImageWithRenderingMode::send(this, mode);
}

void UIImage::setKitArtworkPainter(KitArtworkPainter painter) {
    kitArtworkPainter().store(painter);
}

Ref<UIImage> UIImage::kitImageNamedImpl(NSString* name) {
    const KitArtworkPainter painter = kitArtworkPainter().load();
    if (!name || !painter) {
        return nullptr;
    }
    return painter(name->utf8(), UIScreen::mainScreen()->scale());
}

Ref<UIImage> UIImage::imageWithRenderingModeImpl(UIImageRenderingMode mode) const {
    assert(mode >= UIImageRenderingModeAutomatic && mode <= UIImageRenderingModeAlwaysTemplate &&
           "not a rendering mode");
    auto image = objc::make<UIImage>();
    image->bitmap_ = bitmap_; // shared: images never change their pixels
    image->scale_ = scale_;
    image->sizeWithoutBitmap_ = sizeWithoutBitmap_;
    image->renderingMode_ = mode;
    return image;
}

Ref<UIImage> UIImage::imageNamedInBundleImpl(NSString* name, NSBundle* bundle, UITraitCollection*) {
    if (!name || !bundle) {
        return nullptr;
    }
    const std::string base = name->utf8();
    if (base.empty()) {
        return nullptr;
    }
    // The file names to try, best first.
    std::vector<std::string> files;
    const bool hasExtension = base.find('.') != std::string::npos;
    if (hasExtension) {
        files.push_back(base);
    } else if (endsWith(base, "@2x") || endsWith(base, "@3x")) {
        files.push_back(base + ".png");
    } else {
        const auto fileOf = [&base](int scale) {
            return scale == 1 ? base + ".png" : base + "@" + std::to_string(scale) + "x.png";
        };
        const int screen = static_cast<int>(std::lround(UIScreen::mainScreen()->scale()));
        if (screen >= 1 && screen <= 3) {
            files.push_back(fileOf(screen));
        }
        for (int scale = 3; scale >= 1; --scale) {
            if (scale != screen) {
                files.push_back(fileOf(scale));
            }
        }
    }
    for (const std::string& file : files) {
        // An empty type: the name is the whole file name.
        const Ref<NSString> path = bundle->pathForResourceOfType(file, "");
        if (!path) {
            continue;
        }
        if (Ref<UIImage> image = imageWithContentsOfFile(path)) {
            return image;
        }
    }
    return nullptr;
}

Ref<UIImage> UIImage::imageWithData(Borrowed<NSData> data) {
    return ImageWithData::send(staticClass(), data.get());
}
Ref<UIImage> UIImage::imageWithData(Borrowed<NSData> data, double scale) {
    return ImageWithDataScale::send(staticClass(), data.get(), scale);
}
Ref<UIImage> UIImage::imageWithContentsOfFile(Borrowed<NSString> path) {
    return ImageWithContentsOfFile::send(staticClass(), path.get());
}
CGSize UIImage::size() const {
    return Size::send(this);
}
double UIImage::scale() const {
    return Scale::send(this);
}
Ref<::CGImage> UIImage::CGImage() const {
    return CGImageMessage::send(this);
}
void UIImage::drawInRect(CGRect rect, CGBlendMode blendMode, double alpha) const {
    DrawInRectBlendModeAlpha::send(this, rect, blendMode, alpha);
}

lumin::Result<Ref<UIImage>>
UIImage::fromEncodedData(Ref<NSData> data, double scale, lumin::graphics::PixelSize firstDraw,
                         lumin::graphics::ExifOrientationUse orientation) {
    lumin::graphics::DecodeOptions options;
    options.orientation = orientation;
    lumin::Result<Ref<::CGImage>> bitmap =
        ::CGImage::fromEncodedData(std::move(data), options, firstDraw);
    if (!bitmap) {
        return bitmap.error();
    }
    auto image = objc::make<UIImage>();
    image->bitmap_ = std::move(bitmap).value();
    image->scale_ = validScale(scale);
    return image;
}

Ref<UIImage> UIImage::fromBitmap(lumin::graphics::Bitmap bitmap, double scale) {
    auto image = objc::make<UIImage>();
    image->bitmap_ = ::CGImage::fromBitmap(std::move(bitmap));
    image->scale_ = validScale(scale);
    return image;
}

Ref<UIImage> UIImage::withoutBitmapForTesting(CGSize size) {
    auto image = objc::make<UIImage>();
    image->sizeWithoutBitmap_ = size;
    return image;
}

Ref<UIImage> UIImage::imageWithDataImpl(NSData* data) {
    return imageWithDataScaleImpl(data, 1.0);
}

Ref<UIImage> UIImage::imageWithDataScaleImpl(NSData* data, double scale) {
    lumin::Result<Ref<UIImage>> image = fromEncodedData(
        Ref<NSData>::retaining(data), scale, {1, 1}, lumin::graphics::ExifOrientationUse::upright);
    return image ? std::move(image).value() : nullptr;
}

Ref<UIImage> UIImage::imageWithContentsOfFileImpl(NSString* path) {
    Ref<NSData> data = NSData::dataWithContentsOfFile(path);
    if (!data) {
        return nullptr;
    }
    return imageWithDataScaleImpl(data.get(), lumin::graphics::scaleFromFileName(path->utf8()));
}

CGSize UIImage::sizeImpl() const {
    if (!bitmap_) {
        return sizeWithoutBitmap_;
    }
    return CGSizeMake(bitmap_->width() / scale_, bitmap_->height() / scale_);
}

void UIImage::drawInRectImpl(CGRect rect, CGBlendMode blendMode, double alpha) const {
    Ref<CGContext> canvas = UIGraphicsGetCurrentContext();
    if (!canvas || !bitmap_) {
        return;
    }
    canvas->drawImage(*bitmap_.get(), canvas->deviceRect(rect), blendMode, alpha);
}
