// clang-format off: a file's own header comes first, and the "+" in its name
// hides it from the formatter's rule for that.
#include "colour/UIColor+Lumin.h"
// clang-format on

#include "colour/AccentColour.h"
#include "colour/ChannelMeans.h"
#include "colour/ColourAdjustments.h"
#include "colour/DominantColour.h"
#include "platform/foundation/NSData.h"
#include "platform/graphics/CGContext.h"
#include "platform/graphics/CGImage.h"
#include "platform/objc/AssociatedValue.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIGraphics.h"
#include "platform/uikit/UIImage.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace lumin::colour {
namespace {

// trunc(value) as a count: 0 for NaN and anything under 1, and the largest
// count for values beyond every count (no allocation or bitmap of that size
// can be made, so such a size reads as nothing).
std::size_t truncated(double value) {
    if (!(value >= 1)) {
        return 0;
    }
    constexpr double beyondEveryCount = 18446744073709551616.0; // 2^64
    if (value >= beyondEveryCount) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(value);
}

struct FreeBytes {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};
// The walks' buffer: calloc'd, so a failed allocation is an empty handle
// rather than an exception, and freed when the handle goes.
using ZeroFilledBuffer = std::unique_ptr<std::uint8_t[], FreeBytes>;

ZeroFilledBuffer allocateZeroFilled(std::size_t byteCount) {
    return ZeroFilledBuffer(static_cast<std::uint8_t*>(std::calloc(byteCount, 1)));
}

Ref<UIColor> colorWithComponents(const uikit::ColorComponents& components) {
    const uikit::ColorComponents::Rgba rgba = *components.rgba();
    return UIColor::colorWithRed(rgba.red, rgba.green, rgba.blue, rgba.alpha);
}

// An RGB image drawn at its own size into a clear canvas comes out pixel for
// pixel as decoded (the canvas holds premultiplied RGBA, as decoded pixels
// are), so its reduction reads the decoded pixels where they are instead of a
// full-size copy. None for any other image, which is drawn.
std::shared_ptr<const graphics::Bitmap> pixelsAtOwnSize(Borrowed<UIImage> image, double width,
                                                        double height) {
    const Ref<CGImage> bitmap = image->CGImage();
    const Ref<CGColorSpace> space = CGImageGetColorSpace(bitmap);
    if (!bitmap || !space || space->colourModel() != graphics::ColourModel::rgb ||
        width != bitmap->width() || height != bitmap->height()) {
        return nullptr;
    }
    auto pixels = bitmap->pixelsFor(graphics::PixelSize{bitmap->width(), bitmap->height()});
    if (!pixels || pixels.value()->width() != bitmap->width() ||
        pixels.value()->height() != bitmap->height()) {
        return nullptr;
    }
    return pixels.value();
}

// The image rendered into a bitmap of its size in points and reduced by the
// method: steps A, then B or C.
DominantColour dominantColourOfImage(Borrowed<UIImage> image, float alpha, std::uint64_t method) {
    // Nothing read: sums of 0.
    const DominantColour nothingRead = dominantColourOfPixels(nullptr, 0, alpha, method);

    const CGSize size = image->size();
    const double width = size.width;
    const double height = size.height;
    if (std::shared_ptr<const graphics::Bitmap> own = pixelsAtOwnSize(image, width, height)) {
        return dominantColourOfPixels(own->row(0), truncated(width * height), alpha, method);
    }
    ZeroFilledBuffer buffer = allocateZeroFilled(truncated(4 * width * height));
    if (!buffer) {
        return nothingRead;
    }
    // Refused for a colour space that is not RGB: grey and indexed images,
    // and an image without a bitmap, whose colour space is none.
    Ref<CGContext> context = CGBitmapContextCreate(
        buffer.get(), truncated(width), truncated(height), 8, truncated(4 * width),
        CGImageGetColorSpace(image->CGImage()), kCGImageAlphaPremultipliedLast);
    if (!context) {
        return nothingRead;
    }
    CGContextDrawImage(context, CGRectMake(0, 0, width, height), image->CGImage());
    const std::size_t pixelCount = truncated(width * height);
    return dominantColourOfPixels(buffer.get(), pixelCount, alpha, method);
    // The context goes first, then the buffer: the handles end in that order.
}

// What an image has been reduced to, kept with it: an image never changes,
// so each alpha and method is reduced once however many platters show it.
struct ImageReductions {
    struct Reduction {
        std::uint32_t alphaBits; // NaN included, compared as written
        std::uint64_t method;
        DominantColour colour;
    };
    std::mutex mutex;
    std::vector<Reduction> reductions;

    std::optional<DominantColour> find(std::uint32_t alphaBits, std::uint64_t method) {
        std::lock_guard lock(mutex);
        for (const Reduction& held : reductions) {
            if (held.alphaBits == alphaBits && held.method == method) {
                return held.colour;
            }
        }
        return std::nullopt;
    }
};
constexpr char reductionsKey = 0;

DominantColour reducedOnce(Borrowed<UIImage> image, float alpha, std::uint64_t method) {
    if (!image) {
        return dominantColourOfImage(image, alpha, method);
    }
    auto held = objc::associatedValue<ImageReductions>(image.get(), &reductionsKey);
    const auto alphaBits = std::bit_cast<std::uint32_t>(alpha);
    if (std::optional<DominantColour> found = held->find(alphaBits, method)) {
        return *found;
    }
    // Reduced outside the lock: two threads at once both reduce, to the same colour.
    const DominantColour colour = dominantColourOfImage(image, alpha, method);
    if (!held->find(alphaBits, method)) {
        std::lock_guard lock(held->mutex);
        held->reductions.push_back({alphaBits, method, colour});
    }
    return colour;
}

} // namespace

void UIColorLumin::registerCategory() {
    static const bool registered = [] {
        objc::addCategory<DominantColor, DominantColorShort, AverageColor, ForegroundColor,
                          ChangeBrightness, AccentColor>(UIColor::staticClass());
        return true;
    }();
    (void)registered;
}

namespace {
// The category is on UIColor as soon as the library holding the toolkit loads.
[[maybe_unused]] const bool categoryAdded = (UIColorLumin::registerCategory(), true);
} // namespace

Ref<UIColor> UIColorLumin::dominantColorFromImage(Borrowed<UIImage> image, float alpha,
                                                  std::uint64_t method) {
    registerCategory();
    return DominantColor::send(UIColor::staticClass(), image.get(), alpha, method);
}
Ref<UIColor> UIColorLumin::dominantColorFromImage(Borrowed<UIImage> image, float alpha) {
    registerCategory();
    return DominantColorShort::send(UIColor::staticClass(), image.get(), alpha);
}
Ref<UIColor> UIColorLumin::averageColorFromImage(Borrowed<UIImage> image, float alpha) {
    registerCategory();
    return AverageColor::send(UIColor::staticClass(), image.get(), alpha);
}
Ref<UIColor>
UIColorLumin::complimentaryForegroundColorForBackgroundColor(Borrowed<UIColor> background) {
    registerCategory();
    return ForegroundColor::send(UIColor::staticClass(), background.get());
}
Ref<UIColor> UIColorLumin::changeBrightnessOfColor(Borrowed<UIColor> colour, double amount) {
    registerCategory();
    return ChangeBrightness::send(UIColor::staticClass(), colour.get(), amount);
}
Ref<UIColor> UIColorLumin::luminAccentColor() {
    registerCategory();
    return AccentColor::send(UIColor::staticClass());
}

Ref<UIColor> UIColorLumin::dominantColorImpl(UIImage* image, float alpha, std::uint64_t method) {
    const DominantColour dominant = reducedOnce(image, alpha, method);
    if (dominant.isClear()) {
        return UIColor::clearColor();
    }
    return colorWithComponents(dominant.components());
}

Ref<UIColor> UIColorLumin::dominantColorShortImpl(UIImage* image, float alpha) {
    return dominantColorFromImage(image, alpha, 1);
}

Ref<UIColor> UIColorLumin::averageColorImpl(UIImage* imageArgument, float alpha) {
    Borrowed<UIImage> image = imageArgument;
    UIGraphicsBeginImageContext(CGSizeMake(1, 1));
    Ref<CGContext> canvas = UIGraphicsGetCurrentContext();
    CGContextSetInterpolationQuality(canvas, kCGInterpolationMedium);
    image->drawInRect(CGRectMake(0, 0, 1, 1), kCGBlendModeCopy, 1.0);
    // The canvas stores blue, green, red, alpha.
    const auto* pixel = static_cast<const std::uint8_t*>(CGBitmapContextGetData(canvas));
    const ChannelMeans means = pixel ? ChannelMeans{pixel[2], pixel[1], pixel[0]} : ChannelMeans{};
    Ref<UIColor> colour = colorWithComponents(componentsFromMeans(means, alpha));
    UIGraphicsEndImageContext();
    return colour;
}

Ref<UIColor> UIColorLumin::foregroundColorImpl(UIColor* backgroundArgument) {
    Borrowed<UIColor> background = backgroundArgument;
    uikit::ColorComponents::Rgba rgba;
    background->getRed(&rgba.red, &rgba.green, &rgba.blue, &rgba.alpha);
    if (foregroundForBackground(rgba) == ForegroundColour::Black) {
        return UIColor::blackColor();
    }
    return UIColor::whiteColor();
}

Ref<UIColor> UIColorLumin::changeBrightnessImpl(UIColor* colourArgument, double amount) {
    Borrowed<UIColor> colour = colourArgument;
    double hue = 0;
    double saturation = 0;
    double brightness = 0;
    double alpha = 0;
    if (colour->getHue(&hue, &saturation, &brightness, &alpha)) {
        return UIColor::colorWithHue(hue, saturation, adjustedLevel(brightness, amount), alpha);
    }
    double white = 0;
    if (colour->getWhite(&white, &alpha)) {
        return UIColor::colorWithWhite(adjustedLevel(white, amount), alpha);
    }
    return nullptr;
}

Ref<UIColor> UIColorLumin::accentColorImpl() {
    return colorWithComponents(accentColour());
}

} // namespace lumin::colour
