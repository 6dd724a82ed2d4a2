/*
 * Implements UIColor as a thin object around a ColorComponents value. The public faces send
 * platform messages; their handlers, the Impl methods, either build a new colour through
 * fromComponents or read components_ back, so a colour is never changed after it is made. Named
 * colours are made by calling the Impl makers directly with fixed components. The getters succeed
 * only when components_ offers the asked-for form, and equality and hashing both look only at
 * components_, so they agree with each other.
 */
#include "platform/uikit/UIColor.h"

#include "platform/objc/Message.h"

#include <functional>

using lumin::uikit::ColorComponents;

LUMIN_IMPLEMENT_CLASS(UIColor, ColorWithRedGreenBlueAlpha, ColorWithHueSaturationBrightnessAlpha,
                      ColorWithWhiteAlpha, ClearColor, BlackColor, WhiteColor, SystemOrangeColor,
                      SystemBlueColor, SystemGreenColor, GetRedGreenBlueAlpha,
                      GetHueSaturationBrightnessAlpha, GetWhiteAlpha, ColorWithAlphaComponent,
                      IsEqual, Hash)

// ---- faces -------------------------------------------------------------------

Ref<UIColor> UIColor::colorWithRed(double red, double green, double blue, double alpha) {
    return ColorWithRedGreenBlueAlpha::send(staticClass(), red, green, blue, alpha);
}
Ref<UIColor> UIColor::colorWithHue(double hue, double saturation, double brightness, double alpha) {
    return ColorWithHueSaturationBrightnessAlpha::send(staticClass(), hue, saturation, brightness,
                                                       alpha);
}
Ref<UIColor> UIColor::colorWithWhite(double white, double alpha) {
    return ColorWithWhiteAlpha::send(staticClass(), white, alpha);
}
Ref<UIColor> UIColor::clearColor() {
    return ClearColor::send(staticClass());
}
Ref<UIColor> UIColor::blackColor() {
    return BlackColor::send(staticClass());
}
Ref<UIColor> UIColor::whiteColor() {
    return WhiteColor::send(staticClass());
}
Ref<UIColor> UIColor::systemOrangeColor() {
    return SystemOrangeColor::send(staticClass());
}
Ref<UIColor> UIColor::systemBlueColor() {
    return SystemBlueColor::send(staticClass());
}
Ref<UIColor> UIColor::systemGreenColor() {
    return SystemGreenColor::send(staticClass());
}

bool UIColor::getRed(double* red, double* green, double* blue, double* alpha) const {
    return GetRedGreenBlueAlpha::send(this, red, green, blue, alpha);
}
bool UIColor::getHue(double* hue, double* saturation, double* brightness, double* alpha) const {
    return GetHueSaturationBrightnessAlpha::send(this, hue, saturation, brightness, alpha);
}
bool UIColor::getWhite(double* white, double* alpha) const {
    return GetWhiteAlpha::send(this, white, alpha);
}
Ref<UIColor> UIColor::colorWithAlphaComponent(double alpha) const {
    return ColorWithAlphaComponent::send(this, alpha);
}

// ---- C++ makers ----------------------------------------------------------------

Ref<UIColor> UIColor::fromComponents(const ColorComponents& components) {
    // objc::make starts the object with pattern-like components; they are replaced here before the
    // colour is handed out.
    auto colour = objc::make<UIColor>();
    colour->components_ = components;
    return colour;
}

Ref<UIColor> UIColor::patternColorForTesting() {
    return fromComponents(ColorComponents::patternLike());
}

// ---- implementations -------------------------------------------------------------

namespace {

// The platform accepts a null pointer for any out-parameter it need not fill.
void store(double* destination, double value) {
    // Lets a caller ask for one value alone, such as getRed(nullptr, nullptr, nullptr, &alpha).
    if (destination) {
        *destination = value;
    }
}

// Equal components must hash alike, and 0.0 equals -0.0.
std::size_t hashOf(double value) {
    return std::hash<double>()(value == 0.0 ? 0.0 : value);
}

} // namespace

Ref<UIColor> UIColor::colorWithRedImpl(double red, double green, double blue, double alpha) {
    return fromComponents(ColorComponents::fromRgba({red, green, blue, alpha}));
}
Ref<UIColor> UIColor::colorWithHueImpl(double hue, double saturation, double brightness,
                                       double alpha) {
    return fromComponents(ColorComponents::fromHsba({hue, saturation, brightness, alpha}));
}
Ref<UIColor> UIColor::colorWithWhiteImpl(double white, double alpha) {
    return fromComponents(ColorComponents::fromGrey({white, alpha}));
}
Ref<UIColor> UIColor::clearColorImpl() {
    // Calls the Impl directly rather than sending a message, with all four components zero.
    return colorWithRedImpl(0.0, 0.0, 0.0, 0.0);
}
Ref<UIColor> UIColor::blackColorImpl() {
    // Black and white are made in the grey form, white 0 and 1 respectively, both opaque.
    return colorWithWhiteImpl(0.0, 1.0);
}
Ref<UIColor> UIColor::whiteColorImpl() {
    return colorWithWhiteImpl(1.0, 1.0);
}
Ref<UIColor> UIColor::systemOrangeColorImpl() {
    // Fixed RGB components, the same as those listed in the header.
    return colorWithRedImpl(1.0, 0.584, 0.0, 1.0);
}
Ref<UIColor> UIColor::systemBlueColorImpl() {
    return colorWithRedImpl(0.0, 0.478, 1.0, 1.0);
}
Ref<UIColor> UIColor::systemGreenColorImpl() {
    return colorWithRedImpl(0.204, 0.780, 0.349, 1.0);
}

bool UIColor::getRedImpl(double* red, double* green, double* blue, double* alpha) const {
    // When the components have no RGB form, as for a pattern-like colour, no out-parameter is
    // touched and NO is answered.
    const auto rgba = components_.rgba();
    if (!rgba) {
        return false;
    }
    store(red, rgba->red);
    store(green, rgba->green);
    store(blue, rgba->blue);
    store(alpha, rgba->alpha);
    return true;
}

bool UIColor::getHueImpl(double* hue, double* saturation, double* brightness, double* alpha) const {
    // Same rule as getRedImpl: without an HSB form, nothing is written.
    const auto hsba = components_.hsba();
    if (!hsba) {
        return false;
    }
    store(hue, hsba->hue);
    store(saturation, hsba->saturation);
    store(brightness, hsba->brightness);
    store(alpha, hsba->alpha);
    return true;
}

bool UIColor::getWhiteImpl(double* white, double* alpha) const {
    // Without a grey form, nothing is written and NO is answered.
    const auto grey = components_.grey();
    if (!grey) {
        return false;
    }
    store(white, grey->white);
    store(alpha, grey->alpha);
    return true;
}

Ref<UIColor> UIColor::colorWithAlphaComponentImpl(double alpha) const {
    // The new colour is rebuilt from the RGB reading with only alpha replaced, so a colour made in
    // HSB or grey form comes back in RGB form. Example: alpha 0.5 on systemBlue keeps its first
    // three components and replaces the last.
    auto rgba = components_.rgba();
    if (!rgba) {
        // A pattern-like colour has no RGB form to change, so a new colour with the same
        // components is returned and the requested alpha is dropped.
        return fromComponents(components_);
    }
    rgba->alpha = alpha;
    return fromComponents(ColorComponents::fromRgba(*rgba));
}

bool UIColor::isEqualImpl(NSObject* other) const {
    // Anything that is not a UIColor, null included, is unequal.
    const auto colour = dynamic_cast<const UIColor*>(other);
    return colour && colour->components_ == components_;
}

std::size_t UIColor::hashImpl() const {
    // Colours without an RGB form all hash to 0; they also all compare equal, so the hash stays
    // consistent with isEqual.
    const auto rgba = components_.rgba();
    if (!rgba) {
        return 0;
    }
    // Folds the four component hashes base 31 in red, green, blue, alpha order: h = ((hr*31 +
    // hg)*31 + hb)*31 + ha, wrapping on overflow as size_t arithmetic does.
    std::size_t hash = hashOf(rgba->red);
    for (double value : {rgba->green, rgba->blue, rgba->alpha}) {
        hash = hash * 31 + hashOf(value);
    }
    return hash;
}
