#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/ColorComponents.h"

#include <optional>

class UIColor;

// The drawing attributes of a view that live on its layer: rounded corners, a
// border and whether the view clips what it shows to its shape. Every view has
// one (`UIView::layer`), made with it; main thread only, as views are.
//
// The border colour is a UIColor here (the phone's takes a CGColor): the
// platform has no separate colour type for layers.
class CALayer : public NSObject {
    LUMIN_OBJECT(CALayer, NSObject)
public:
    CALayer();

    // Not negative; a radius larger than half the shorter side is drawn as
    // half of it, as on the phone.
    CGFloat cornerRadius() const;
    void setCornerRadius(CGFloat radius);
    // Drawn inside the bounds.
    CGFloat borderWidth() const;
    void setBorderWidth(CGFloat width);
    // None: no border. Opaque black until set, as on the phone.
    Ref<UIColor> borderColor() const;
    void setBorderColor(Borrowed<UIColor> color);
    // The same flag as the view's clipsToBounds.
    bool masksToBounds() const;
    void setMasksToBounds(bool masks);

    // ---- C++ only: not a message of the platform --------------------------
    // A translucent fill drawn under the background colour, inside the same
    // rounded shape: a frosted material's tint over what lies behind it. None
    // by default.
    std::optional<lumin::uikit::ColorComponents::Rgba> backdropColor() const {
        return backdropColor_;
    }
    void setBackdropColor(std::optional<lumin::uikit::ColorComponents::Rgba> colour) {
        backdropColor_ = colour;
    }
    // How far what lies behind the shape is blurred before the backdrop colour
    // goes over it: the standard deviation, in points, of a Gaussian blur of
    // the picture drawn so far under the shape. 0 (the default), negative or
    // not finite: no blur, what lies behind shows through the fill as is.
    CGFloat backdropBlurRadius() const { return backdropBlurRadius_; }
    void setBackdropBlurRadius(CGFloat radius) { backdropBlurRadius_ = radius; }

protected:
    ~CALayer() override;

private:
    CGFloat cornerRadius_ = 0;
    CGFloat borderWidth_ = 0;
    Ref<UIColor> borderColor_;
    bool borderColorSet_ = false;
    bool masksToBounds_ = false;
    std::optional<lumin::uikit::ColorComponents::Rgba> backdropColor_;
    CGFloat backdropBlurRadius_ = 0;

    CGFloat cornerRadiusImpl() const { return cornerRadius_; }
    void setCornerRadiusImpl(CGFloat radius);
    CGFloat borderWidthImpl() const { return borderWidth_; }
    void setBorderWidthImpl(CGFloat width);
    Ref<UIColor> borderColorImpl() const;
    void setBorderColorImpl(UIColor* color);
    bool masksToBoundsImpl() const { return masksToBounds_; }
    void setMasksToBoundsImpl(bool masks) { masksToBounds_ = masks; }

public:
    // Its messages and named fields.
    using CornerRadius = objc::Message<"cornerRadius", &CALayer::cornerRadiusImpl>;
    using SetCornerRadius = objc::Message<"setCornerRadius:", &CALayer::setCornerRadiusImpl>;
    using BorderWidth = objc::Message<"borderWidth", &CALayer::borderWidthImpl>;
    using SetBorderWidth = objc::Message<"setBorderWidth:", &CALayer::setBorderWidthImpl>;
    using BorderColor = objc::Message<"borderColor", &CALayer::borderColorImpl>;
    using SetBorderColor = objc::Message<"setBorderColor:", &CALayer::setBorderColorImpl>;
    using MasksToBounds = objc::Message<"masksToBounds", &CALayer::masksToBoundsImpl>;
    using SetMasksToBounds = objc::Message<"setMasksToBounds:", &CALayer::setMasksToBoundsImpl>;
};
