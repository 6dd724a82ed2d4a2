#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstdint>

class UIColor;
class UIImage;

namespace lumin::colour {

// UIColor (Lumin): the colour toolkit's class operations, added to the
// platform's colour class as the category "Lumin" when the library that holds
// the toolkit loads. Each face below sends its message to UIColor, so a hook on
// one is seen by every caller. Each answers a new colour; an image's reduction
// is kept with the image, so each alpha and method is read from it once.
class UIColorLumin {
public:
    // dominantColorFromImage:withAlpha:usingMethod: the image rendered at its
    // size in points and reduced by the method: 2 is the full mean (clear when
    // nothing but black or transparency is read), any other value the
    // mid-tone mean (black with the alpha when no pixel qualifies). An image
    // that cannot be read (none, no bitmap, under one point, a colour model
    // other than RGB) reads as nothing.
    static Ref<UIColor> dominantColorFromImage(Borrowed<UIImage> image, float alpha,
                                               std::uint64_t method);
    // dominantColorFromImage:withAlpha: the same with method 1.
    static Ref<UIColor> dominantColorFromImage(Borrowed<UIImage> image, float alpha);
    // averageColorFromImage:withAlpha: the image scaled into one pixel, with
    // the alpha; black with the alpha for no image.
    static Ref<UIColor> averageColorFromImage(Borrowed<UIImage> image, float alpha);
    // complimentaryForegroundColorForBackgroundColor: black on light
    // backgrounds, white on dark ones.
    static Ref<UIColor>
    complimentaryForegroundColorForBackgroundColor(Borrowed<UIColor> background);
    // changeBrightnessOfColor:byAmount: brightness (or, for a colour with only
    // a grey form, the grey level) moved by amount − 1.0 and kept in 0..1;
    // none for a colour with neither form, or none.
    static Ref<UIColor> changeBrightnessOfColor(Borrowed<UIColor> colour, double amount);
    // luminAccentColor: a new colour of the accent's components.
    static Ref<UIColor> luminAccentColor();

    // Adds the category's methods to UIColor. Runs when the library loads;
    // calling it again does nothing.
    static void registerCategory();

private:
    static Ref<UIColor> dominantColorImpl(UIImage* image, float alpha, std::uint64_t method);
    static Ref<UIColor> dominantColorShortImpl(UIImage* image, float alpha);
    static Ref<UIColor> averageColorImpl(UIImage* image, float alpha);
    static Ref<UIColor> foregroundColorImpl(UIColor* background);
    static Ref<UIColor> changeBrightnessImpl(UIColor* colour, double amount);
    static Ref<UIColor> accentColorImpl();

    using DominantColor = objc::ClassMessage<"dominantColorFromImage:withAlpha:usingMethod:",
                                             &UIColorLumin::dominantColorImpl>;
    using DominantColorShort = objc::ClassMessage<"dominantColorFromImage:withAlpha:",
                                                  &UIColorLumin::dominantColorShortImpl>;
    using AverageColor =
        objc::ClassMessage<"averageColorFromImage:withAlpha:", &UIColorLumin::averageColorImpl>;
    using ForegroundColor = objc::ClassMessage<"complimentaryForegroundColorForBackgroundColor:",
                                               &UIColorLumin::foregroundColorImpl>;
    using ChangeBrightness = objc::ClassMessage<"changeBrightnessOfColor:byAmount:",
                                                &UIColorLumin::changeBrightnessImpl>;
    using AccentColor = objc::ClassMessage<"luminAccentColor", &UIColorLumin::accentColorImpl>;
};

} // namespace lumin::colour
