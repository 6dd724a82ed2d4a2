#include "platform/uikit/UIImpactFeedbackGenerator.h"

#include "platform/objc/Message.h"
#include "platform/uikit/HapticLog.h"

#include <algorithm>
#include <cmath>

LUMIN_IMPLEMENT_CLASS(UIImpactFeedbackGenerator, InitWithStyle, Style, Prepare, ImpactOccurred,
                      ImpactOccurredWithIntensity)

Ref<NSObject> UIImpactFeedbackGenerator::initWithStyle(UIImpactFeedbackStyle style) {
    return InitWithStyle::send(this, style);
}
UIImpactFeedbackStyle UIImpactFeedbackGenerator::style() const {
    return Style::send(this);
}
void UIImpactFeedbackGenerator::prepare() {
    Prepare::send(this);
}
void UIImpactFeedbackGenerator::impactOccurred() {
    ImpactOccurred::send(this);
}
void UIImpactFeedbackGenerator::impactOccurredWithIntensity(CGFloat intensity) {
    ImpactOccurredWithIntensity::send(this, intensity);
}

Ref<NSObject> UIImpactFeedbackGenerator::initWithStyleImpl(UIImpactFeedbackStyle style) {
    Ref<NSObject> self = NSObject::Init::sendSuper(this);
    style_ = style;
    return self;
}

void UIImpactFeedbackGenerator::impactOccurredImpl() {
    // Through the message, so a hook on the intensity form sees every impact.
    impactOccurredWithIntensity(1.0);
}

void UIImpactFeedbackGenerator::impactOccurredWithIntensityImpl(CGFloat intensity) {
    // NaN plays as nothing felt rather than poisoning the log.
    const double clamped = std::isnan(intensity) ? 0.0 : std::clamp<double>(intensity, 0.0, 1.0);
    lumin::uikit::HapticLog::main().record(style(), clamped);
}
