#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/ColorComponents.h"

// An immutable colour over the plain value `lumin::uikit::ColorComponents`:
// RGB with alpha, read back in the platform's three forms, or a pattern-like
// colour that converts to none of them. Its conversions and their rounding
// are the plain value's.
//
// Two colours are equal when their components are (all pattern-like colours
// are alike here: they carry no image).
class UIColor : public NSObject {
    LUMIN_OBJECT(UIColor, NSObject)
public:
    using ColorComponents = lumin::uikit::ColorComponents;

    static Ref<UIColor> colorWithRed(double red, double green, double blue, double alpha);
    static Ref<UIColor> colorWithHue(double hue, double saturation, double brightness,
                                     double alpha);
    static Ref<UIColor> colorWithWhite(double white, double alpha);
    // (0, 0, 0, 0).
    static Ref<UIColor> clearColor();
    static Ref<UIColor> blackColor();
    static Ref<UIColor> whiteColor();
    // (1, 0.584, 0, 1).
    static Ref<UIColor> systemOrangeColor();
    // (0, 0.478, 1, 1): the tint of a view tree that sets none.
    static Ref<UIColor> systemBlueColor();
    // (0.204, 0.780, 0.349, 1): a switch that is on.
    static Ref<UIColor> systemGreenColor();

    // A colour over a plain value, made directly (not a platform message).
    static Ref<UIColor> fromComponents(const ColorComponents& components);
    // A colour that paints with an image and so answers no to every
    // conversion; the platform makes one from an image, tests from nothing.
    static Ref<UIColor> patternColorForTesting();

    // Each answers whether the colour has that form; when it has not, the
    // out-parameters are left as they were. Any of them may be null.
    bool getRed(double* red, double* green, double* blue, double* alpha) const;
    bool getHue(double* hue, double* saturation, double* brightness, double* alpha) const;
    bool getWhite(double* white, double* alpha) const;
    // The same colour with another alpha; a pattern-like colour stays
    // pattern-like.
    Ref<UIColor> colorWithAlphaComponent(double alpha) const;

    // The plain value, for C++ code.
    const ColorComponents& components() const { return components_; }

private:
    ColorComponents components_ = ColorComponents::patternLike();

    static Ref<UIColor> colorWithRedImpl(double red, double green, double blue, double alpha);
    static Ref<UIColor> colorWithHueImpl(double hue, double saturation, double brightness,
                                         double alpha);
    static Ref<UIColor> colorWithWhiteImpl(double white, double alpha);
    static Ref<UIColor> clearColorImpl();
    static Ref<UIColor> blackColorImpl();
    static Ref<UIColor> whiteColorImpl();
    static Ref<UIColor> systemOrangeColorImpl();
    static Ref<UIColor> systemBlueColorImpl();
    static Ref<UIColor> systemGreenColorImpl();
    bool getRedImpl(double* red, double* green, double* blue, double* alpha) const;
    bool getHueImpl(double* hue, double* saturation, double* brightness, double* alpha) const;
    bool getWhiteImpl(double* white, double* alpha) const;
    Ref<UIColor> colorWithAlphaComponentImpl(double alpha) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using ColorWithRedGreenBlueAlpha =
        objc::ClassMessage<"colorWithRed:green:blue:alpha:", &UIColor::colorWithRedImpl>;
    using ColorWithHueSaturationBrightnessAlpha =
        objc::ClassMessage<"colorWithHue:saturation:brightness:alpha:", &UIColor::colorWithHueImpl>;
    using ColorWithWhiteAlpha =
        objc::ClassMessage<"colorWithWhite:alpha:", &UIColor::colorWithWhiteImpl>;
    using ClearColor = objc::ClassMessage<"clearColor", &UIColor::clearColorImpl>;
    using BlackColor = objc::ClassMessage<"blackColor", &UIColor::blackColorImpl>;
    using WhiteColor = objc::ClassMessage<"whiteColor", &UIColor::whiteColorImpl>;
    using SystemOrangeColor =
        objc::ClassMessage<"systemOrangeColor", &UIColor::systemOrangeColorImpl>;
    using SystemBlueColor = objc::ClassMessage<"systemBlueColor", &UIColor::systemBlueColorImpl>;
    using SystemGreenColor = objc::ClassMessage<"systemGreenColor", &UIColor::systemGreenColorImpl>;
    using GetRedGreenBlueAlpha = objc::Message<"getRed:green:blue:alpha:", &UIColor::getRedImpl>;
    using GetHueSaturationBrightnessAlpha =
        objc::Message<"getHue:saturation:brightness:alpha:", &UIColor::getHueImpl>;
    using GetWhiteAlpha = objc::Message<"getWhite:alpha:", &UIColor::getWhiteImpl>;
    using ColorWithAlphaComponent =
        objc::Message<"colorWithAlphaComponent:", &UIColor::colorWithAlphaComponentImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &UIColor::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &UIColor::hashImpl>;
};
