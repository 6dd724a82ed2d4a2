#include "platform/uikit/CALayer.h"

#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"

#include <cmath>

LUMIN_IMPLEMENT_CLASS(CALayer, CornerRadius, SetCornerRadius, BorderWidth, SetBorderWidth,
                      BorderColor, SetBorderColor, MasksToBounds, SetMasksToBounds)

CALayer::CALayer() = default;
CALayer::~CALayer() = default;

CGFloat CALayer::cornerRadius() const {
    return CornerRadius::send(this);
}
void CALayer::setCornerRadius(CGFloat radius) {
    SetCornerRadius::send(this, radius);
}
CGFloat CALayer::borderWidth() const {
    return BorderWidth::send(this);
}
void CALayer::setBorderWidth(CGFloat width) {
    SetBorderWidth::send(this, width);
}
Ref<UIColor> CALayer::borderColor() const {
    return BorderColor::send(this);
}
void CALayer::setBorderColor(Borrowed<UIColor> color) {
    SetBorderColor::send(this, color.get());
}
bool CALayer::masksToBounds() const {
    return MasksToBounds::send(this);
}
void CALayer::setMasksToBounds(bool masks) {
    SetMasksToBounds::send(this, masks);
}

namespace {

// Lengths that make no sense (negative, NaN, infinite) draw as nothing.
CGFloat validLength(CGFloat length) {
    return std::isfinite(length) && length > 0 ? length : 0;
}

} // namespace

void CALayer::setCornerRadiusImpl(CGFloat radius) {
    cornerRadius_ = validLength(radius);
}

void CALayer::setBorderWidthImpl(CGFloat width) {
    borderWidth_ = validLength(width);
}

Ref<UIColor> CALayer::borderColorImpl() const {
    // Made on first read rather than in the constructor, which may send no
    // message.
    return borderColorSet_ ? borderColor_ : UIColor::blackColor();
}

void CALayer::setBorderColorImpl(UIColor* color) {
    borderColor_ = Ref<UIColor>::retaining(color);
    borderColorSet_ = true;
}
