#include "platform/uikit/render/UILabel.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/TextLayout.h"

#include <cassert>
#include <cmath>

using lumin::uikit::TextLayout;
using lumin::uikit::textStyleOf;
using objc::sel;
using objc::send;

Class UILabel::staticClass() {
    static const Class cls =
        objc::registerClass<UILabel>("UILabel", UIView::staticClass(), [](auto& c) {
            c.template method<&UILabel::textImpl>("text")
                .template method<&UILabel::setTextImpl>("setText:")
                .template method<&UILabel::textColorImpl>("textColor")
                .template method<&UILabel::setTextColorImpl>("setTextColor:")
                .template method<&UILabel::fontImpl>("font")
                .template method<&UILabel::setFontImpl>("setFont:")
                .template method<&UILabel::textAlignmentImpl>("textAlignment")
                .template method<&UILabel::setTextAlignmentImpl>("setTextAlignment:")
                .template method<&UILabel::numberOfLinesImpl>("numberOfLines")
                .template method<&UILabel::setNumberOfLinesImpl>("setNumberOfLines:")
                .template method<&UILabel::highlightedTextColorImpl>("highlightedTextColor")
                .template method<&UILabel::setHighlightedTextColorImpl>("setHighlightedTextColor:")
                .template method<&UILabel::isHighlightedImpl>("isHighlighted")
                .template method<&UILabel::setHighlightedImpl>("setHighlighted:")
                .template method<&UILabel::sizeThatFitsImpl>("sizeThatFits:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(UILabel)

UILabel::UILabel() = default;
UILabel::~UILabel() = default;

Ref<UILabel> UILabel::create(CGRect frame) {
    return objc::cast<UILabel>(objc::alloc<UILabel>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSString> UILabel::text() const {
    return send<Ref<NSString>()>(this, sel<"text">());
}
void UILabel::setText(Borrowed<NSString> text) {
    send<void(NSString*)>(this, sel<"setText:">(), text.get());
}
Ref<UIColor> UILabel::textColor() const {
    return send<Ref<UIColor>()>(this, sel<"textColor">());
}
void UILabel::setTextColor(Borrowed<UIColor> color) {
    send<void(UIColor*)>(this, sel<"setTextColor:">(), color.get());
}
Ref<UIFont> UILabel::font() const {
    return send<Ref<UIFont>()>(this, sel<"font">());
}
void UILabel::setFont(Borrowed<UIFont> font) {
    send<void(UIFont*)>(this, sel<"setFont:">(), font.get());
}
NSTextAlignment UILabel::textAlignment() const {
    return send<NSTextAlignment()>(this, sel<"textAlignment">());
}
void UILabel::setTextAlignment(NSTextAlignment alignment) {
    send<void(NSTextAlignment)>(this, sel<"setTextAlignment:">(), alignment);
}
long UILabel::numberOfLines() const {
    return send<long()>(this, sel<"numberOfLines">());
}
void UILabel::setNumberOfLines(long lines) {
    send<void(long)>(this, sel<"setNumberOfLines:">(), lines);
}
Ref<UIColor> UILabel::highlightedTextColor() const {
    return send<Ref<UIColor>()>(this, sel<"highlightedTextColor">());
}
void UILabel::setHighlightedTextColor(Borrowed<UIColor> color) {
    send<void(UIColor*)>(this, sel<"setHighlightedTextColor:">(), color.get());
}
bool UILabel::isHighlighted() const {
    return send<bool()>(this, sel<"isHighlighted">());
}
void UILabel::setHighlighted(bool highlighted) {
    send<void(bool)>(this, sel<"setHighlighted:">(), highlighted);
}

Ref<UIColor> UILabel::currentTextColor() const {
    if (isHighlighted()) {
        if (Ref<UIColor> highlightedColor = highlightedTextColor()) {
            return highlightedColor;
        }
    }
    return textColor();
}

// ---- properties ------------------------------------------------------------------

Ref<NSString> UILabel::textImpl() const {
    return text_;
}

void UILabel::setTextImpl(NSString* text) {
    text_ = Ref<NSString>::retaining(text);
}

// The defaults are made on first read: the constructor may send no message.
Ref<UIColor> UILabel::textColorImpl() const {
    return textColor_ ? textColor_ : UIColor::blackColor();
}

void UILabel::setTextColorImpl(UIColor* color) {
    textColor_ = Ref<UIColor>::retaining(color);
}

Ref<UIFont> UILabel::fontImpl() const {
    return font_ ? font_ : UIFont::systemFontOfSize(UIFont::labelFontSize);
}

void UILabel::setFontImpl(UIFont* font) {
    font_ = Ref<UIFont>::retaining(font);
}

void UILabel::setTextAlignmentImpl(NSTextAlignment alignment) {
    assert((alignment == NSTextAlignmentLeft || alignment == NSTextAlignmentCenter ||
            alignment == NSTextAlignmentRight || alignment == NSTextAlignmentNatural) &&
           "a text alignment this platform does not draw");
    textAlignment_ = alignment;
}

Ref<UIColor> UILabel::highlightedTextColorImpl() const {
    return highlightedTextColor_;
}

void UILabel::setHighlightedTextColorImpl(UIColor* color) {
    highlightedTextColor_ = Ref<UIColor>::retaining(color);
}

// ---- measuring ----------------------------------------------------------------------

CGSize UILabel::sizeThatFitsImpl(CGSize size) const {
    const lumin::uikit::TextStyle style = textStyleOf(*this);
    if (style.text.empty()) {
        return CGSizeZero;
    }
    // One line is as long as the text; more wrap at the width offered.
    const CGFloat width = style.maximumLines == 1 ? 0 : size.width;
    const CGSize text = TextLayout::forMeasuring(style, width).size();
    return CGSize{std::ceil(text.width), std::ceil(text.height)};
}
