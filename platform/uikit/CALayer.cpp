#include "platform/uikit/CALayer.h"

#include "platform/objc/ClassBuilder.h"
#include "platform/uikit/UIColor.h"

#include <cmath>

using objc::sel;
using objc::send;

Class CALayer::staticClass() {
    static const Class cls =
        objc::registerClass<CALayer>("CALayer", NSObject::staticClass(), [](auto& c) {
            c.template method<&CALayer::cornerRadiusImpl>("cornerRadius")
                .template method<&CALayer::setCornerRadiusImpl>("setCornerRadius:")
                .template method<&CALayer::borderWidthImpl>("borderWidth")
                .template method<&CALayer::setBorderWidthImpl>("setBorderWidth:")
                .template method<&CALayer::borderColorImpl>("borderColor")
                .template method<&CALayer::setBorderColorImpl>("setBorderColor:")
                .template method<&CALayer::masksToBoundsImpl>("masksToBounds")
                .template method<&CALayer::setMasksToBoundsImpl>("setMasksToBounds:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(CALayer)

CALayer::CALayer() = default;
CALayer::~CALayer() = default;

CGFloat CALayer::cornerRadius() const {
    return send<CGFloat()>(this, sel<"cornerRadius">());
}
void CALayer::setCornerRadius(CGFloat radius) {
    send<void(CGFloat)>(this, sel<"setCornerRadius:">(), radius);
}
CGFloat CALayer::borderWidth() const {
    return send<CGFloat()>(this, sel<"borderWidth">());
}
void CALayer::setBorderWidth(CGFloat width) {
    send<void(CGFloat)>(this, sel<"setBorderWidth:">(), width);
}
Ref<UIColor> CALayer::borderColor() const {
    return send<Ref<UIColor>()>(this, sel<"borderColor">());
}
void CALayer::setBorderColor(Borrowed<UIColor> color) {
    send<void(UIColor*)>(this, sel<"setBorderColor:">(), color.get());
}
bool CALayer::masksToBounds() const {
    return send<bool()>(this, sel<"masksToBounds">());
}
void CALayer::setMasksToBounds(bool masks) {
    send<void(bool)>(this, sel<"setMasksToBounds:">(), masks);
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
