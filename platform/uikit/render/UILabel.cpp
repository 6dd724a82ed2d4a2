#include "platform/uikit/render/UILabel.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/TableAppearance.h"
#include "platform/uikit/render/TextLayout.h"

#include <cassert>
#include <cmath>

using lumin::uikit::TextLayout;
using lumin::uikit::textStyleOf;

LUMIN_IMPLEMENT_CLASS(UILabel, Text, SetText, TextColor, SetTextColor, Font, SetFont, TextAlignment,
                      SetTextAlignment, NumberOfLines, SetNumberOfLines, HighlightedTextColor,
                      SetHighlightedTextColor, IsHighlighted, SetHighlighted, SizeThatFits)

UILabel::UILabel() = default;
UILabel::~UILabel() = default;

Ref<UILabel> UILabel::create(CGRect frame) {
    return objc::cast<UILabel>(objc::alloc<UILabel>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSString> UILabel::text() const {
    return Text::send(this);
}
void UILabel::setText(Borrowed<NSString> text) {
    SetText::send(this, text.get());
}
Ref<UIColor> UILabel::textColor() const {
    return TextColor::send(this);
}
void UILabel::setTextColor(Borrowed<UIColor> color) {
    SetTextColor::send(this, color.get());
}
Ref<UIFont> UILabel::font() const {
    return Font::send(this);
}
void UILabel::setFont(Borrowed<UIFont> font) {
    SetFont::send(this, font.get());
}
NSTextAlignment UILabel::textAlignment() const {
    return TextAlignment::send(this);
}
void UILabel::setTextAlignment(NSTextAlignment alignment) {
    SetTextAlignment::send(this, alignment);
}
long UILabel::numberOfLines() const {
    return NumberOfLines::send(this);
}
void UILabel::setNumberOfLines(long lines) {
    SetNumberOfLines::send(this, lines);
}
Ref<UIColor> UILabel::highlightedTextColor() const {
    return HighlightedTextColor::send(this);
}
void UILabel::setHighlightedTextColor(Borrowed<UIColor> color) {
    SetHighlightedTextColor::send(this, color.get());
}
bool UILabel::isHighlighted() const {
    return IsHighlighted::send(this);
}
void UILabel::setHighlighted(bool highlighted) {
    SetHighlighted::send(this, highlighted);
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
    return textColor_ ? textColor_
                      : lumin::uikit::table::labelColor(traitCollection()->userInterfaceStyle());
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

// ---- drawing -------------------------------------------------------------------

namespace {

// The label's text in its font, colour, alignment and lines, centred
// vertically and cut to the lines that fit.
void paintLabel(const UIView& view, const lumin::uikit::PaintCanvas& canvas) {
    const auto* label = dynamic_cast<const UILabel*>(&view);
    const CGSize size = canvas.size;
    if (!label || !(size.width > 0 && size.height > 0)) {
        return;
    }
    const lumin::uikit::TextStyle style = textStyleOf(*label);
    const auto colour = lumin::uikit::rgbaOf(label->currentTextColor());
    if (style.text.empty() || !colour) {
        return;
    }
    lumin::uikit::TextLayout layout =
        lumin::uikit::TextLayout::forDrawing(canvas.cairo, style, size.width);
    CGSize text = layout.size();
    if (text.height > size.height) {
        layout.limitHeight(size.height);
        text = layout.size();
    }
    lumin::uikit::setSource(canvas.cairo, *colour, canvas.alpha);
    layout.draw(canvas.cairo, CGPoint{0, (size.height - text.height) / 2});
}

} // namespace

LUMIN_REGISTER_PAINTER(UILabel, &paintLabel)
