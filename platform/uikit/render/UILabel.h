#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/NSTextAlignment.h"
#include "platform/uikit/UIView.h"

class NSString;
class UIColor;
class UIFont;

// A view that shows a line or a paragraph of text in one font and colour.
//
// The text is laid out as the renderer draws it (pango, with the system font
// at the font's size and weight), so a label measures itself: `sizeThatFits:`
// answers the size of its text, rounded up to whole points, and `sizeToFit`
// takes it. One line (the default) is as wide as the text needs, whatever the
// size given; more lines, or any number (0), wrap at the given width when it
// is positive. Text that does not fit the label's bounds when drawn is cut
// short with an ellipsis, and the text is centred vertically in the bounds.
//
// Unlike the views it is drawn with, the label lives in the renderer's
// library: measuring needs the text engine, which the tools that draw nothing
// should not have to load.
class UILabel : public UIView {
    LUMIN_OBJECT(UILabel, UIView)
public:
    UILabel();

    // Made with alloc and `initWithFrame:`.
    static Ref<UILabel> create(CGRect frame = CGRectZero);

    Ref<NSString> text() const;
    void setText(Borrowed<NSString> text);
    // By default the system's label colour for the label's interface style
    // (black in light, white in dark), as iOS 13's dynamic label colour is;
    // none returns to it.
    Ref<UIColor> textColor() const;
    void setTextColor(Borrowed<UIColor> color);
    // The system font at 17 points by default; none returns to it.
    Ref<UIFont> font() const;
    void setFont(Borrowed<UIFont> font);
    // Natural (left) by default.
    NSTextAlignment textAlignment() const;
    void setTextAlignment(NSTextAlignment alignment);
    // 1 by default; 0 for as many as the text needs (as is a negative count).
    long numberOfLines() const;
    void setNumberOfLines(long lines);
    // The colour the text takes while the label is highlighted; none (the
    // default) keeps the text colour.
    Ref<UIColor> highlightedTextColor() const;
    void setHighlightedTextColor(Borrowed<UIColor> color);
    bool isHighlighted() const;
    void setHighlighted(bool highlighted);

    // ---- C++ only ------------------------------------------------------------
    // The colour the text is drawn in now: the highlighted colour while
    // highlighted and one is set, else the text colour.
    Ref<UIColor> currentTextColor() const;

protected:
    ~UILabel() override;

private:
    Ref<NSString> text_;
    Ref<UIColor> textColor_;
    Ref<UIFont> font_;
    Ref<UIColor> highlightedTextColor_;
    NSTextAlignment textAlignment_ = NSTextAlignmentNatural;
    long numberOfLines_ = 1;
    bool highlighted_ = false;

    Ref<NSString> textImpl() const;
    void setTextImpl(NSString* text);
    Ref<UIColor> textColorImpl() const;
    void setTextColorImpl(UIColor* color);
    Ref<UIFont> fontImpl() const;
    void setFontImpl(UIFont* font);
    NSTextAlignment textAlignmentImpl() const { return textAlignment_; }
    void setTextAlignmentImpl(NSTextAlignment alignment);
    long numberOfLinesImpl() const { return numberOfLines_; }
    void setNumberOfLinesImpl(long lines) { numberOfLines_ = lines; }
    Ref<UIColor> highlightedTextColorImpl() const;
    void setHighlightedTextColorImpl(UIColor* color);
    bool isHighlightedImpl() const { return highlighted_; }
    void setHighlightedImpl(bool highlighted) { highlighted_ = highlighted; }
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using Text = objc::Message<"text", &UILabel::textImpl>;
    using SetText = objc::Message<"setText:", &UILabel::setTextImpl>;
    using TextColor = objc::Message<"textColor", &UILabel::textColorImpl>;
    using SetTextColor = objc::Message<"setTextColor:", &UILabel::setTextColorImpl>;
    using Font = objc::Message<"font", &UILabel::fontImpl>;
    using SetFont = objc::Message<"setFont:", &UILabel::setFontImpl>;
    using TextAlignment = objc::Message<"textAlignment", &UILabel::textAlignmentImpl>;
    using SetTextAlignment = objc::Message<"setTextAlignment:", &UILabel::setTextAlignmentImpl>;
    using NumberOfLines = objc::Message<"numberOfLines", &UILabel::numberOfLinesImpl>;
    using SetNumberOfLines = objc::Message<"setNumberOfLines:", &UILabel::setNumberOfLinesImpl>;
    using HighlightedTextColor =
        objc::Message<"highlightedTextColor", &UILabel::highlightedTextColorImpl>;
    using SetHighlightedTextColor =
        objc::Message<"setHighlightedTextColor:", &UILabel::setHighlightedTextColorImpl>;
    using IsHighlighted = objc::Message<"isHighlighted", &UILabel::isHighlightedImpl>;
    using SetHighlighted = objc::Message<"setHighlighted:", &UILabel::setHighlightedImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UILabel::sizeThatFitsImpl>;
};
