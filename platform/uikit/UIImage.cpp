#include "platform/uikit/UIImage.h"

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIGraphics.h"

#include <cmath>
#include <utility>

namespace {

double validScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace

LUMIN_IMPLEMENT_CLASS(UIImage, ImageWithData, ImageWithDataScale, ImageWithContentsOfFile, Size,
                      Scale, CGImageMessage, DrawInRectBlendModeAlpha)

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

lumin::Result<Ref<UIImage>> UIImage::fromEncodedData(Ref<NSData> data, double scale,
                                                     lumin::graphics::PixelSize firstDraw) {
    lumin::Result<Ref<::CGImage>> bitmap =
        ::CGImage::fromEncodedData(std::move(data), {}, firstDraw);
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
    lumin::Result<Ref<UIImage>> image = fromEncodedData(Ref<NSData>::retaining(data), scale);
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
