#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSString;
class UIColor;
class UIImageView;
class UILabel;
class UITraitCollection;

// The platform's cell styles, accessory types and selection styles,
// NSIntegers on the phone; the values are the platform's.
using UITableViewCellStyle = long;
// A text label alone.
inline constexpr UITableViewCellStyle UITableViewCellStyleDefault = 0;
// The text on the left, a secondary detail right-aligned on the right.
inline constexpr UITableViewCellStyle UITableViewCellStyleValue1 = 1;
// A tinted, right-aligned text in a narrow column, the detail after it.
inline constexpr UITableViewCellStyle UITableViewCellStyleValue2 = 2;
// The text with a smaller detail line under it.
inline constexpr UITableViewCellStyle UITableViewCellStyleSubtitle = 3;

using UITableViewCellAccessoryType = long;
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryNone = 0;
// A chevron: the row leads somewhere.
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryDisclosureIndicator = 1;
// An info button and a chevron.
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryDetailDisclosureButton = 2;
// A checkmark in the tint colour.
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryCheckmark = 3;
// An info button in the tint colour.
inline constexpr UITableViewCellAccessoryType UITableViewCellAccessoryDetailButton = 4;

using UITableViewCellSelectionStyle = long;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleNone = 0;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleBlue = 1;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleGray = 2;
inline constexpr UITableViewCellSelectionStyle UITableViewCellSelectionStyleDefault = 3;

// A row of a table: a content view holding the labels and the image, and an
// accessory at the trailing edge.
//
// Layout (`layoutSubviews`, at any width): the text starts at the leading
// margin (16 points, 20 from 414 points wide), or after the image when the
// image view has an image; the accessory (the accessory view if one is set,
// else the glyph of the accessory type) sits at the trailing margin,
// vertically centred, and the content view ends just before it. The labels
// take the height of their text, centred in the row (stacked in the subtitle
// style). A row is 44 points high; `sizeThatFits:` asks for more when the
// text needs it (a subtitle, or a text label of several lines), and a
// subclass may answer more of its own.
//
// Colours follow the interface style: the text in the label colour, the
// detail in the secondary label colour (the value-2 text in the tint), each
// only while the label still shows the colour the cell gave it, so a colour
// set by hand stays. The cell's fill, its highlight while touched or
// selected (unless the selection style is none) and, inside a table, the
// separators are drawn by the cell's painter; a background colour set by
// hand replaces the fill.
class UITableViewCell : public UIView {
    LUMIN_OBJECT(UITableViewCell, UIView)
public:
    UITableViewCell();

    // Made with alloc and `initWithStyle:reuseIdentifier:`.
    static Ref<UITableViewCell> create(UITableViewCellStyle style,
                                       Borrowed<NSString> reuseIdentifier = nullptr);

    // 320 × 44 points at first, as on the phone; `init` and `initWithFrame:`
    // make the default style.
    Ref<NSObject> initWithStyle(UITableViewCellStyle style, Borrowed<NSString> reuseIdentifier);

    Ref<NSString> reuseIdentifier() const;
    // Where custom content goes; never none.
    Ref<UIView> contentView() const;
    // Never none.
    Ref<UILabel> textLabel() const;
    // None in the default style.
    Ref<UILabel> detailTextLabel() const;
    // Never none; shown only while it has an image.
    Ref<UIImageView> imageView() const;
    UITableViewCellAccessoryType accessoryType() const;
    void setAccessoryType(UITableViewCellAccessoryType type);
    // Shown instead of the accessory type's glyph, at its own size (a switch,
    // say). None returns to the glyph.
    Ref<UIView> accessoryView() const;
    void setAccessoryView(Borrowed<UIView> view);
    UITableViewCellSelectionStyle selectionStyle() const;
    void setSelectionStyle(UITableViewCellSelectionStyle style);
    bool isSelected() const;
    // `setSelected:` is `setSelected:animated:` without animation, which a
    // subclass overrides; the same for highlighting.
    void setSelected(bool selected);
    void setSelectedAnimated(bool selected, bool animated);
    bool isHighlighted() const;
    void setHighlighted(bool highlighted);
    void setHighlightedAnimated(bool highlighted, bool animated);

    // ---- C++ only ------------------------------------------------------------
    UITableViewCellStyle cellStyle() const { return style_; }
    // What shows at the trailing edge: the accessory view, else the glyph of
    // the accessory type, else none.
    Ref<UIView> shownAccessoryView() const;
    // Set by the table that lays the cell out: where the row sits in its
    // group, which decides its separators (a full-width hairline above the
    // first row and under the last, one from the text's edge under others).
    // A cell outside a table draws none.
    void setGroupPosition(bool first, bool last);
    bool drawsSeparators() const { return drawsSeparators_; }
    bool isFirstInGroup() const { return firstInGroup_; }
    bool isLastInGroup() const { return lastInGroup_; }
    // Where the separator under a row that is not the last begins: the
    // text's leading edge, in the cell's coordinates, as last laid out.
    CGFloat separatorLeft() const { return separatorLeft_; }

protected:
    ~UITableViewCell() override;

private:
    UITableViewCellStyle style_ = UITableViewCellStyleDefault;
    Ref<NSString> reuseIdentifier_;
    Ref<UIView> contentView_;
    Ref<UILabel> textLabel_;
    Ref<UILabel> detailTextLabel_;
    Ref<UIImageView> imageView_;
    UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryNone;
    Ref<UIView> accessoryView_;
    Ref<UIView> accessoryGlyph_;
    UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyleDefault;
    bool selected_ = false;
    bool highlighted_ = false;
    bool drawsSeparators_ = false;
    bool firstInGroup_ = false;
    bool lastInGroup_ = false;
    CGFloat separatorLeft_ = 16;
    // The colours the cell last gave its labels.
    Ref<UIColor> givenTextColor_;
    Ref<UIColor> givenDetailColor_;

    // Where the labels go across a row of the width: the text's leading edge
    // and the content's trailing edge, in the content view.
    struct TextSpan {
        CGFloat left = 0;
        CGFloat right = 0;
        CGFloat contentWidth = 0;
    };
    TextSpan textSpan(CGFloat width) const;
    void applyDefaultColors();

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSObject> initWithStyleImpl(UITableViewCellStyle style, NSString* reuseIdentifier);
    Ref<NSString> reuseIdentifierImpl() const { return reuseIdentifier_; }
    Ref<UIView> contentViewImpl() const { return contentView_; }
    Ref<UILabel> textLabelImpl() const;
    Ref<UILabel> detailTextLabelImpl() const;
    Ref<UIImageView> imageViewImpl() const;
    UITableViewCellAccessoryType accessoryTypeImpl() const { return accessoryType_; }
    void setAccessoryTypeImpl(UITableViewCellAccessoryType type);
    Ref<UIView> accessoryViewImpl() const { return accessoryView_; }
    void setAccessoryViewImpl(UIView* view);
    UITableViewCellSelectionStyle selectionStyleImpl() const { return selectionStyle_; }
    void setSelectionStyleImpl(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
    bool isSelectedImpl() const { return selected_; }
    void setSelectedImpl(bool selected);
    void setSelectedAnimatedImpl(bool selected, bool animated);
    bool isHighlightedImpl() const { return highlighted_; }
    void setHighlightedImpl(bool highlighted);
    void setHighlightedAnimatedImpl(bool highlighted, bool animated);
    void layoutSubviewsImpl();
    CGSize sizeThatFitsImpl(CGSize size) const;
    void traitCollectionDidChangeImpl(UITraitCollection* previous);

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &UITableViewCell::initWithFrameImpl>;
    using InitWithStyleReuseIdentifier =
        objc::Message<"initWithStyle:reuseIdentifier:", &UITableViewCell::initWithStyleImpl>;
    using ReuseIdentifier = objc::Message<"reuseIdentifier", &UITableViewCell::reuseIdentifierImpl>;
    using ContentView = objc::Message<"contentView", &UITableViewCell::contentViewImpl>;
    using TextLabel = objc::Message<"textLabel", &UITableViewCell::textLabelImpl>;
    using DetailTextLabel = objc::Message<"detailTextLabel", &UITableViewCell::detailTextLabelImpl>;
    using ImageView = objc::Message<"imageView", &UITableViewCell::imageViewImpl>;
    using AccessoryType = objc::Message<"accessoryType", &UITableViewCell::accessoryTypeImpl>;
    using SetAccessoryType =
        objc::Message<"setAccessoryType:", &UITableViewCell::setAccessoryTypeImpl>;
    using AccessoryView = objc::Message<"accessoryView", &UITableViewCell::accessoryViewImpl>;
    using SetAccessoryView =
        objc::Message<"setAccessoryView:", &UITableViewCell::setAccessoryViewImpl>;
    using SelectionStyle = objc::Message<"selectionStyle", &UITableViewCell::selectionStyleImpl>;
    using SetSelectionStyle =
        objc::Message<"setSelectionStyle:", &UITableViewCell::setSelectionStyleImpl>;
    using IsSelected = objc::Message<"isSelected", &UITableViewCell::isSelectedImpl>;
    using SetSelected = objc::Message<"setSelected:", &UITableViewCell::setSelectedImpl>;
    using SetSelectedAnimated =
        objc::Message<"setSelected:animated:", &UITableViewCell::setSelectedAnimatedImpl>;
    using IsHighlighted = objc::Message<"isHighlighted", &UITableViewCell::isHighlightedImpl>;
    using SetHighlighted = objc::Message<"setHighlighted:", &UITableViewCell::setHighlightedImpl>;
    using SetHighlightedAnimated =
        objc::Message<"setHighlighted:animated:", &UITableViewCell::setHighlightedAnimatedImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &UITableViewCell::layoutSubviewsImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UITableViewCell::sizeThatFitsImpl>;
    using TraitCollectionDidChange = objc::Override<UIView::TraitCollectionDidChange,
                                                    &UITableViewCell::traitCollectionDidChangeImpl>;
};
