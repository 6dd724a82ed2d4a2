#include "platform/graphics/CGImage.h"

#include "platform/foundation/NSData.h"
#include "platform/graphics/ExifOrientation.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/objc/Message.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <utility>

LUMIN_IMPLEMENT_CLASS(CGImage)

lumin::Result<Ref<CGImage>> CGImage::fromEncodedData(Ref<NSData> data,
                                                     const lumin::graphics::DecodeOptions& limits,
                                                     lumin::graphics::PixelSize firstDraw) {
    if (!data) {
        return lumin::Error{lumin::ErrorKind::Invalid, "no image data"};
    }
    lumin::Result<lumin::graphics::ImageInfo> info = lumin::graphics::readImageInfo(data->bytes());
    if (!info) {
        return info.error();
    }
    if (auto refusal = lumin::graphics::checkPixelLimit(
            static_cast<std::uint64_t>(info.value().width),
            static_cast<std::uint64_t>(info.value().height), limits)) {
        return *refusal;
    }
    auto image = objc::make<CGImage>();
    image->encoded_ = std::move(data);
    image->limits_ = limits;
    image->limits_.minimumSize.reset();
    image->width_ = info.value().width;
    image->height_ = info.value().height;
    if (limits.orientation == lumin::graphics::ExifOrientationUse::upright &&
        lumin::graphics::swapsWidthAndHeight(info.value().exifOrientation)) {
        std::swap(image->width_, image->height_);
    }
    image->colourModel_ = info.value().colourModel;
    image->hasAlpha_ = info.value().hasAlpha;
    image->colorSpace_ = CGColorSpace::withModel(image->colourModel_);

    // The smallest decode that serves the first draw proves that the data
    // decodes; by default the one a draw into a single pixel needs anyway.
    auto pixels = image->pixelsFor(firstDraw);
    if (!pixels) {
        return pixels.error();
    }
    return image;
}

Ref<CGImage> CGImage::fromBitmap(lumin::graphics::Bitmap bitmap) {
    auto image = objc::make<CGImage>();
    image->width_ = bitmap.width();
    image->height_ = bitmap.height();
    image->colourModel_ = bitmap.colourModel();
    image->hasAlpha_ = bitmap.hasAlpha();
    image->colorSpace_ = CGColorSpace::withModel(image->colourModel_);
    image->decoded_ = std::make_shared<const lumin::graphics::Bitmap>(std::move(bitmap));
    return image;
}

lumin::Result<std::shared_ptr<const lumin::graphics::Bitmap>>
CGImage::pixelsFor(lumin::graphics::PixelSize wanted) const {
    wanted.width = std::clamp(wanted.width, std::min(1, width_), width_);
    wanted.height = std::clamp(wanted.height, std::min(1, height_), height_);

    std::lock_guard lock(decodedMutex_);
    if (decoded_ && decoded_->width() >= wanted.width && decoded_->height() >= wanted.height) {
        return decoded_;
    }
    assert(encoded_ && "an image made from pixels has them at full size");
    lumin::graphics::DecodeOptions options = limits_;
    options.minimumSize = wanted;
    lumin::Result<lumin::graphics::Bitmap> bitmap =
        lumin::graphics::decodeImage(encoded_->bytes(), options);
    if (!bitmap) {
        if (decoded_) {
            return decoded_;
        }
        return bitmap.error();
    }
    try {
        decoded_ = std::make_shared<const lumin::graphics::Bitmap>(std::move(bitmap).value());
    } catch (const std::bad_alloc&) {
        return lumin::Error{lumin::ErrorKind::OutOfMemory, "out of memory for the decoded image"};
    }
    return decoded_;
}

std::size_t CGImageGetWidth(Borrowed<CGImage> image) {
    return image ? static_cast<std::size_t>(image->width()) : 0;
}

std::size_t CGImageGetHeight(Borrowed<CGImage> image) {
    return image ? static_cast<std::size_t>(image->height()) : 0;
}

Ref<CGColorSpace> CGImageGetColorSpace(Borrowed<CGImage> image) {
    return image ? image->colorSpace() : nullptr;
}

CGImageAlphaInfo CGImageGetAlphaInfo(Borrowed<CGImage> image) {
    if (!image) {
        return kCGImageAlphaNone;
    }
    return image->hasAlpha() ? kCGImageAlphaPremultipliedLast : kCGImageAlphaNoneSkipLast;
}
