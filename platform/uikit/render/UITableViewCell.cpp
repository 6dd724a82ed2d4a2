/*
 * Builds a table row view, lays it out and paints it. Initialisation creates a content view, an
 * image view and one or two labels, chosen by the cell style. layoutSubviewsImpl places them next
 * to an optional accessory, and sizeThatFitsImpl reports the row height the text needs. An
 * accessory type gets a private glyph subview with its own painter; a custom accessory view only
 * hides that glyph. Label colours are reapplied at init, on trait changes and on every layout.
 * setGroupPosition turns separators on, and the row painter reads the separator inset that layout
 * records.
 */
#include "platform/uikit/render/UITableViewCell.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/render/ContentPainter.h"
#include "platform/uikit/render/TableAppearance.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <limits>
#include <numbers>

namespace table = lumin::uikit::table;

namespace {

// The glyph an accessory type shows at the trailing edge of a row; drawn by
// its painter, and transparent to touches so that a tap on it is a tap on
// the row.
class TableAccessoryGlyph : public UIView {
    LUMIN_OBJECT(TableAccessoryGlyph, UIView)
public:
    // Glyph boxes in points: sizeOf gives these as frames, and the painters stroke inside the same
    // boxes, so changing one moves both the frame and the strokes.
    static constexpr CGSize chevronSize{8, 13};
    static constexpr CGSize checkmarkSize{14, 11};
    static constexpr CGFloat infoSide = table::infoButtonSide;
    // Space between the info circle and the chevron in the combined detail-disclosure glyph.
    static constexpr CGFloat infoChevronGap = 12;

    // Touches are turned off so a tap on the glyph reaches the row. The frame sits at the origin
    // with the size from sizeOf; layoutSubviewsImpl moves it to the trailing edge.
    static Ref<TableAccessoryGlyph> make(UITableViewCellAccessoryType type) {
        auto glyph = objc::make<TableAccessoryGlyph>();
        glyph->type_ = type;
        glyph->setUserInteractionEnabled(false);
        glyph->setFrame(CGRect{CGPointZero, sizeOf(type)});
        return glyph;
    }

    // A zero size means the type draws nothing, and setAccessoryTypeImpl then makes no glyph. For
    // example, the detail-disclosure width is infoSide + 12 + 8, so the chevron fits beside the
    // circle.
    static CGSize sizeOf(UITableViewCellAccessoryType type) {
        switch (type) {
        case UITableViewCellAccessoryDisclosureIndicator:
            return chevronSize;
        case UITableViewCellAccessoryCheckmark:
            return checkmarkSize;
        case UITableViewCellAccessoryDetailButton:
            return CGSize{infoSide, infoSide};
        case UITableViewCellAccessoryDetailDisclosureButton:
            return CGSize{infoSide + infoChevronGap + chevronSize.width, infoSide};
        default:
            return CGSizeZero;
        }
    }

    UITableViewCellAccessoryType type() const { return type_; }

private:
    UITableViewCellAccessoryType type_ = UITableViewCellAccessoryNone;
};

} // namespace

LUMIN_IMPLEMENT_CLASS_NAMED(TableAccessoryGlyph, "_UITableViewCellAccessoryGlyph")

LUMIN_IMPLEMENT_CLASS(UITableViewCell, InitWithFrame, InitWithStyleReuseIdentifier, ReuseIdentifier,
                      ContentView, TextLabel, DetailTextLabel, ImageView, AccessoryType,
                      SetAccessoryType, AccessoryView, SetAccessoryView, SelectionStyle,
                      SetSelectionStyle, IsSelected, SetSelected, SetSelectedAnimated,
                      IsHighlighted, SetHighlighted, SetHighlightedAnimated, LayoutSubviews,
                      SizeThatFits, TraitCollectionDidChange)

UITableViewCell::UITableViewCell() = default;
UITableViewCell::~UITableViewCell() = default;

Ref<UITableViewCell> UITableViewCell::create(UITableViewCellStyle style,
                                             Borrowed<NSString> reuseIdentifier) {
    return objc::cast<UITableViewCell>(
        objc::alloc<UITableViewCell>()->initWithStyle(style, reuseIdentifier));
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UITableViewCell::initWithStyle(UITableViewCellStyle style,
                                             Borrowed<NSString> reuseIdentifier) {
    // Each face below only sends its message; where this file defines an Impl method for that
    // message, that method holds the cell's behaviour.
    return InitWithStyleReuseIdentifier::send(this, style, reuseIdentifier.get());
}
Ref<NSString> UITableViewCell::reuseIdentifier() const {
    return ReuseIdentifier::send(this);
}
Ref<UIView> UITableViewCell::contentView() const {
    return ContentView::send(this);
}
Ref<UILabel> UITableViewCell::textLabel() const {
    return TextLabel::send(this);
}
Ref<UILabel> UITableViewCell::detailTextLabel() const {
    return DetailTextLabel::send(this);
}
Ref<UIImageView> UITableViewCell::imageView() const {
    return ImageView::send(this);
}
UITableViewCellAccessoryType UITableViewCell::accessoryType() const {
    return AccessoryType::send(this);
}
void UITableViewCell::setAccessoryType(UITableViewCellAccessoryType type) {
    SetAccessoryType::send(this, type);
}
Ref<UIView> UITableViewCell::accessoryView() const {
    return AccessoryView::send(this);
}
void UITableViewCell::setAccessoryView(Borrowed<UIView> view) {
    SetAccessoryView::send(this, view.get());
}
UITableViewCellSelectionStyle UITableViewCell::selectionStyle() const {
    return SelectionStyle::send(this);
}
void UITableViewCell::setSelectionStyle(UITableViewCellSelectionStyle style) {
    SetSelectionStyle::send(this, style);
}
bool UITableViewCell::isSelected() const {
    return IsSelected::send(this);
}
void UITableViewCell::setSelected(bool selected) {
    SetSelected::send(this, selected);
}
void UITableViewCell::setSelectedAnimated(bool selected, bool animated) {
    SetSelectedAnimated::send(this, selected, animated);
}
bool UITableViewCell::isHighlighted() const {
    return IsHighlighted::send(this);
}
void UITableViewCell::setHighlighted(bool highlighted) {
    SetHighlighted::send(this, highlighted);
}
void UITableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    SetHighlightedAnimated::send(this, highlighted, animated);
}

// ---- C++ only ------------------------------------------------------------------

Ref<UIView> UITableViewCell::shownAccessoryView() const {
    // A custom accessory view wins over the glyph. Both can exist at once, because setting a view
    // only hides the glyph.
    return accessoryView_ ? accessoryView_ : accessoryGlyph_;
}

// Nothing in this file turns drawsSeparators_ back off once this is called. first adds a top
// hairline; last makes the bottom line run full width instead of starting at separatorLeft_.
void UITableViewCell::setGroupPosition(bool first, bool last) {
    drawsSeparators_ = true;
    firstInGroup_ = first;
    lastInGroup_ = last;
}

// ---- initialisers ----------------------------------------------------------------

Ref<NSObject> UITableViewCell::initWithFrameImpl(CGRect frame) {
    // Goes through initWithStyle with the default style and no identifier, then replaces its
    // 320×44 starting frame with the given one.
    Ref<NSObject> self = initWithStyle(UITableViewCellStyleDefault, nullptr);
    if (self) {
        setFrame(frame);
    }
    return self;
}

Ref<NSObject> UITableViewCell::initWithStyleImpl(UITableViewCellStyle style,
                                                 NSString* reuseIdentifier) {
    // Starts at 320×44 so the content view gets non-zero bounds before the first layout.
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, CGRectMake(0, 0, 320, 44));
    if (!self) {
        return nullptr;
    }
    // An out-of-range style falls back to the default, so later code that switches on style_ only
    // ever sees the four known styles.
    const bool known =
        style >= UITableViewCellStyleDefault && style <= UITableViewCellStyleSubtitle;
    style_ = known ? style : UITableViewCellStyleDefault;
    reuseIdentifier_ = Ref<NSString>::retaining(reuseIdentifier);

    contentView_ = objc::make<UIView>();
    contentView_->setFrame(bounds());
    addSubview(contentView_);

    // Starts without an image; layout keeps the image view hidden until one is set.
    imageView_ = UIImageView::imageViewWithImage(nullptr);
    imageView_->setContentMode(UIViewContentModeScaleAspectFit);
    contentView_->addSubview(imageView_);

    textLabel_ = UILabel::create();
    const CGFloat textSize =
        style_ == UITableViewCellStyleValue2 ? table::value2TextFontSize : table::textFontSize;
    textLabel_->setFont(UIFont::systemFontOfSize(textSize));
    contentView_->addSubview(textLabel_);

    // The default style never creates a detail label, so detailTextLabel_ stays null for it.
    if (style_ != UITableViewCellStyleDefault) {
        detailTextLabel_ = UILabel::create();
        // Subtitle rows use the smaller subtitle size, value-2 rows the value-2 size and value-1
        // rows the plain text size.
        const CGFloat detailSize = style_ == UITableViewCellStyleSubtitle ? table::subtitleFontSize
                                   : style_ == UITableViewCellStyleValue2
                                       ? table::value2TextFontSize
                                       : table::textFontSize;
        detailTextLabel_->setFont(UIFont::systemFontOfSize(detailSize));
        if (style_ == UITableViewCellStyleValue1) {
            detailTextLabel_->setTextAlignment(NSTextAlignmentRight);
        }
        contentView_->addSubview(detailTextLabel_);
    }
    if (style_ == UITableViewCellStyleValue2) {
        textLabel_->setTextAlignment(NSTextAlignmentRight);
    }
    // Runs last, once every label this style uses exists, because give skips a null label.
    applyDefaultColors();
    return self;
}

// ---- properties ------------------------------------------------------------------

Ref<UILabel> UITableViewCell::textLabelImpl() const {
    return textLabel_;
}

Ref<UILabel> UITableViewCell::detailTextLabelImpl() const {
    return detailTextLabel_;
}

Ref<UIImageView> UITableViewCell::imageViewImpl() const {
    return imageView_;
}

void UITableViewCell::setAccessoryTypeImpl(UITableViewCellAccessoryType type) {
    // Setting the current type again returns early and keeps the existing glyph.
    if (type == accessoryType_) {
        return;
    }
    accessoryType_ = type;
    if (accessoryGlyph_) {
        accessoryGlyph_->removeFromSuperview();
        accessoryGlyph_ = nullptr;
    }
    // Only types with a non-zero size get a glyph; None and unknown values leave accessoryGlyph_
    // null. A new glyph starts hidden if a custom view is already shown.
    if (TableAccessoryGlyph::sizeOf(type) != CGSizeZero) {
        accessoryGlyph_ = TableAccessoryGlyph::make(type);
        accessoryGlyph_->setHidden(accessoryView_ != nullptr);
        addSubview(accessoryGlyph_);
    }
    setNeedsLayout();
}

void UITableViewCell::setAccessoryViewImpl(UIView* view) {
    // The old view leaves the cell's hierarchy before the new one is retained and added. Passing
    // null brings the glyph back into view.
    if (accessoryView_ == view) {
        return;
    }
    if (accessoryView_) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = Ref<UIView>::retaining(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
    if (accessoryGlyph_) {
        accessoryGlyph_->setHidden(accessoryView_ != nullptr);
    }
    setNeedsLayout();
}

// The plain setters go through the animated ones; the animated flag is ignored and the state
// applies at once.
void UITableViewCell::setSelectedImpl(bool selected) {
    setSelectedAnimated(selected, false);
}

void UITableViewCell::setSelectedAnimatedImpl(bool selected, bool) {
    selected_ = selected;
    // Labels stay highlighted while either state holds, so clearing the highlight on a selected
    // row leaves them highlighted.
    textLabel_->setHighlighted(selected_ || highlighted_);
    detailTextLabel_->setHighlighted(selected_ || highlighted_);
}

void UITableViewCell::setHighlightedImpl(bool highlighted) {
    setHighlightedAnimated(highlighted, false);
}

void UITableViewCell::setHighlightedAnimatedImpl(bool highlighted, bool) {
    highlighted_ = highlighted;
    textLabel_->setHighlighted(selected_ || highlighted_);
    detailTextLabel_->setHighlighted(selected_ || highlighted_);
}

// ---- colours ---------------------------------------------------------------------

void UITableViewCell::applyDefaultColors() {
    // The light or dark style picks each default colour through the table appearance helpers.
    const UIUserInterfaceStyle style = traitCollection()->userInterfaceStyle();
    // A label keeps a colour set by hand: only the cell's own is replaced.
    const auto give = [](const Ref<UILabel>& label, Ref<UIColor>& given, Ref<UIColor> wanted) {
        if (!label) {
            return;
        }
        // given holds the colour the cell last applied. A label whose colour no longer matches it
        // was recoloured by hand and is left alone; on the first call given is null, so the label
        // always takes the default.
        if (!given || label->textColor()->isEqual(given)) {
            label->setTextColor(wanted);
            given = std::move(wanted);
        }
    };
    // Value-2 text follows the tint colour; every other style uses the label colour.
    give(textLabel_, givenTextColor_,
         style_ == UITableViewCellStyleValue2 ? tintColor() : table::labelColor(style));
    // Value-1 detail text is secondary grey; subtitle and value-2 detail use the label colour.
    give(detailTextLabel_, givenDetailColor_,
         style_ == UITableViewCellStyleValue1 ? table::secondaryLabelColor(style)
                                              : table::labelColor(style));
}

// The base class handles the trait change first, then the labels are recoloured for the possibly
// new light or dark style.
void UITableViewCell::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyDefaultColors();
}

// ---- layout ----------------------------------------------------------------------

namespace {

bool showsImage(const Ref<UIImageView>& imageView) {
    return imageView && imageView->image();
}

// The size of a label's text: one line as long as it is, more lines wrapped at
// the width.
CGSize textSizeOf(const Ref<UILabel>& label, CGFloat width) {
    // A negative width is clamped to 0; a width of 0 measures the text as one unwrapped line.
    if (!label) {
        return CGSizeZero;
    }
    return label->sizeThatFits(CGSize{std::max<CGFloat>(0, width), 0});
}

} // namespace

// Finds where text may run. With width 320, a margin of 16, no image and an 8-wide chevron,
// accessoryLeft is 296; with an accessoryGap of 10, contentWidth and right are both 286. Without
// an accessory, content fills the width and right is 304. right is raised to at least left, so the
// available width is never negative.
UITableViewCell::TextSpan UITableViewCell::textSpan(CGFloat width) const {
    const CGFloat margin = table::layoutMargin(width);
    TextSpan span;
    span.left = margin;
    if (showsImage(imageView_)) {
        span.left = margin + imageView_->image()->size().width + table::imageTextGap;
    }
    if (const Ref<UIView> accessory = shownAccessoryView()) {
        const CGFloat accessoryLeft = width - margin - accessory->frame().size.width;
        span.contentWidth = std::max<CGFloat>(0, accessoryLeft - table::accessoryGap);
        span.right = span.contentWidth;
    } else {
        span.contentWidth = width;
        span.right = width - margin;
    }
    span.right = std::max(span.right, span.left);
    return span;
}

void UITableViewCell::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    applyDefaultColors(); // the value-2 text follows the tint, which may have changed
    const CGSize size = bounds().size;
    const CGFloat margin = table::layoutMargin(size.width);
    const TextSpan span = textSpan(size.width);

    // Keeps the accessory's own size, centres it vertically and puts its right edge one margin in
    // from the cell's edge.
    if (const Ref<UIView> accessory = shownAccessoryView()) {
        const CGSize own = accessory->frame().size;
        accessory->setFrame(
            CGRect{{size.width - margin - own.width, (size.height - own.height) / 2}, own});
    }
    // The content view stops short of the accessory so it never covers it.
    contentView_->setFrame(CGRectMake(0, 0, span.contentWidth, size.height));

    imageView_->setHidden(!showsImage(imageView_));
    if (showsImage(imageView_)) {
        const CGSize image = imageView_->image()->size();
        imageView_->setFrame(CGRect{{margin, (size.height - image.height) / 2}, image});
    }

    // Both labels are measured against the same span; each style case below then sizes them from
    // it.
    const CGFloat available = span.right - span.left;
    const CGSize text = textSizeOf(textLabel_, available);
    const CGSize detail = textSizeOf(detailTextLabel_, available);
    const auto centred = [&](CGFloat height) {
        return (size.height - height) / 2;
    };
    switch (style_) {
    case UITableViewCellStyleValue1: {
        // The text takes its natural width, up to the available width. The detail gets whatever
        // remains after the gap and is right-aligned at span.right. Example: available 200, text
        // 120 and a gap of 8 leave at most 72, so a 100-wide detail is cut to 72 and starts at
        // right − 72.
        const CGFloat textWidth = std::min(text.width, available);
        const CGFloat detailWidth = std::min(
            detail.width, std::max<CGFloat>(0, available - textWidth - table::textDetailGap));
        textLabel_->setFrame(CGRectMake(span.left, centred(text.height), textWidth, text.height));
        detailTextLabel_->setFrame(CGRectMake(span.right - detailWidth, centred(detail.height),
                                              detailWidth, detail.height));
        break;
    }
    case UITableViewCellStyleValue2: {
        // A fixed text column. With left 16 and right 304, the text is 91 wide and the detail
        // starts at 113 and is 191 wide. The clamp to span.right keeps the detail width from going
        // negative.
        constexpr CGFloat column = 91;
        constexpr CGFloat gap = 6;
        const CGFloat textWidth = std::min(column, available);
        const CGFloat detailLeft = std::min(span.left + textWidth + gap, span.right);
        textLabel_->setFrame(CGRectMake(span.left, centred(text.height), textWidth, text.height));
        detailTextLabel_->setFrame(
            CGRectMake(detailLeft, centred(detail.height), span.right - detailLeft, detail.height));
        break;
    }
    case UITableViewCellStyleSubtitle: {
        // The two lines are centred together as one block, with the detail directly under the
        // text.
        const CGFloat top = centred(text.height + detail.height);
        textLabel_->setFrame(
            CGRectMake(span.left, top, std::min(text.width, available), text.height));
        detailTextLabel_->setFrame(CGRectMake(span.left, top + text.height,
                                              std::min(detail.width, available), detail.height));
        break;
    }
    default:
        // The default style has only the text label, which gets the full available width.
        textLabel_->setFrame(CGRectMake(span.left, centred(text.height), available, text.height));
        break;
    }
    // The painter starts the bottom separator here, so the line lines up with the text rather than
    // the image.
    separatorLeft_ = span.left;
}

CGSize UITableViewCell::sizeThatFitsImpl(CGSize size) const {
    // A width of 0 or less falls back to the cell's current width.
    const CGFloat width = size.width > 0 ? size.width : bounds().size.width;
    const TextSpan span = textSpan(width);
    const CGFloat available = span.right - span.left;
    CGFloat needed = 0;
    // Subtitle rows need both text heights plus padding above and below.
    if (style_ == UITableViewCellStyleSubtitle) {
        needed = textSizeOf(textLabel_, available).height +
                 textSizeOf(detailTextLabel_, available).height + 2 * table::subtitleRowPadding;
    } else if (textLabel_->numberOfLines() != 1) {
        // Wrapped text keeps the padding a single line has in a plain row.
        const CGFloat line = textSizeOf(textLabel_, 0).height;
        const CGFloat wrapped = textSizeOf(textLabel_, available).height;
        needed = table::rowHeight + wrapped - line;
    }
    // The height is rounded up and never drops below rowHeight.
    return CGSize{width, std::max(table::rowHeight, std::ceil(needed))};
}

// ---- drawing ---------------------------------------------------------------------

namespace {

using lumin::uikit::PaintCanvas;
using lumin::uikit::rgbaOf;
using lumin::uikit::setSource;

void fillRect(const PaintCanvas& canvas, const Ref<UIColor>& color, CGRect rect) {
    const auto colour = rgbaOf(color);
    // Skips colours that have no RGBA value and empty rects; the negated test also rejects NaN
    // sizes. The canvas alpha is applied on top of the colour.
    if (!colour || !(rect.size.width > 0 && rect.size.height > 0)) {
        return;
    }
    setSource(canvas.cairo, *colour, canvas.alpha);
    cairo_rectangle(canvas.cairo, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(canvas.cairo);
}

// One device pixel, in points: separators are hairlines at any scale.
CGFloat hairline(cairo_t* cairo) {
    double x = 0;
    double y = 1;
    // Converts one device pixel down the y axis into user units, so at a scale of 2 the line is
    // 0.5 points. A zero result falls back to 1.
    cairo_device_to_user_distance(cairo, &x, &y);
    return std::abs(y) > 0 ? std::abs(y) : 1;
}

// The row's fill, its highlight and its separators, under its content.
void paintCell(const UIView& view, const PaintCanvas& canvas) {
    const auto* cell = dynamic_cast<const UITableViewCell*>(&view);
    const CGSize size = canvas.size;
    if (!cell || !(size.width > 0 && size.height > 0)) {
        return;
    }
    const UIUserInterfaceStyle style = cell->traitCollection()->userInterfaceStyle();
    const CGRect whole{CGPointZero, size};
    // The default row fill is painted only when the cell has no background colour of its own.
    if (!cell->backgroundColor()) {
        fillRect(canvas, table::cellBackgroundColor(style), whole);
    }
    // The selection fill covers the whole row while the cell is highlighted or selected, unless
    // the selection style is None.
    if ((cell->isHighlighted() || cell->isSelected()) &&
        cell->selectionStyle() != UITableViewCellSelectionStyleNone) {
        fillRect(canvas, table::selectedCellBackgroundColor(style), whole);
    }
    if (!cell->drawsSeparators()) {
        return;
    }
    const CGFloat line = hairline(canvas.cairo);
    const Ref<UIColor> separator = table::separatorColor(style);
    if (cell->isFirstInGroup()) {
        fillRect(canvas, separator, CGRectMake(0, 0, size.width, line));
    }
    // The bottom separator is always drawn once separators are on. The last row's line spans the
    // full width, while other rows start it at the inset recorded by layout.
    const CGFloat left = cell->isLastInGroup() ? 0 : cell->separatorLeft();
    fillRect(canvas, separator,
             CGRectMake(left, size.height - line, std::max<CGFloat>(0, size.width - left), line));
}

void strokeChevron(cairo_t* cairo, CGFloat left, CGFloat top) {
    constexpr CGSize size = TableAccessoryGlyph::chevronSize;
    // The 1.5 inset keeps the round caps of the 2-point line inside the 8×13 box.
    constexpr CGFloat inset = 1.5;
    cairo_move_to(cairo, left + inset, top + inset);
    cairo_line_to(cairo, left + size.width - inset, top + size.height / 2);
    cairo_line_to(cairo, left + inset, top + size.height - inset);
    cairo_stroke(cairo);
}

void strokeInfo(cairo_t* cairo) {
    constexpr CGFloat centre = TableAccessoryGlyph::infoSide / 2;
    // The ring's radius is reduced by half its 1.2 line width so the stroke stays inside the
    // infoSide square. The dot and the stem are filled and stroked separately.
    cairo_set_line_width(cairo, 1.2);
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, centre, centre, centre - 0.6, 0, 2 * std::numbers::pi);
    cairo_stroke(cairo);
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, centre, 7, 1.3, 0, 2 * std::numbers::pi);
    cairo_fill(cairo);
    cairo_set_line_width(cairo, 2);
    cairo_move_to(cairo, centre, 10);
    cairo_line_to(cairo, centre, 16.5);
    cairo_stroke(cairo);
}

// The chevron in its grey, the checkmark and the info button in the tint.
void paintAccessoryGlyph(const UIView& view, const PaintCanvas& canvas) {
    const auto* glyph = dynamic_cast<const TableAccessoryGlyph*>(&view);
    if (!glyph) {
        return;
    }
    const UIUserInterfaceStyle style = glyph->traitCollection()->userInterfaceStyle();
    const auto chevron = rgbaOf(table::chevronColor(style));
    const auto tint = rgbaOf(glyph->tintColor());
    cairo_t* cairo = canvas.cairo;
    // Saving and restoring keeps the line cap, join and width set here from leaking into later
    // painting.
    cairo_save(cairo);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cairo, 2);
    switch (glyph->type()) {
    case UITableViewCellAccessoryDisclosureIndicator:
        // Each part is drawn only when its colour resolves, so a null tint leaves the checkmark or
        // circle undrawn.
        if (chevron) {
            setSource(cairo, *chevron, canvas.alpha);
            strokeChevron(cairo, 0, 0);
        }
        break;
    case UITableViewCellAccessoryCheckmark:
        if (tint) {
            constexpr CGSize size = TableAccessoryGlyph::checkmarkSize;
            setSource(cairo, *tint, canvas.alpha);
            cairo_move_to(cairo, 1, size.height * 0.55);
            cairo_line_to(cairo, size.width * 0.36, size.height - 1);
            cairo_line_to(cairo, size.width - 1, 1);
            cairo_stroke(cairo);
        }
        break;
    case UITableViewCellAccessoryDetailButton:
    case UITableViewCellAccessoryDetailDisclosureButton:
        if (tint) {
            setSource(cairo, *tint, canvas.alpha);
            strokeInfo(cairo);
        }
        if (glyph->type() == UITableViewCellAccessoryDetailDisclosureButton && chevron) {
            setSource(cairo, *chevron, canvas.alpha);
            // strokeInfo changes the line width, so it is set again before the chevron.
            cairo_set_line_width(cairo, 2);
            // Places the chevron right of the circle and the gap, centred vertically within the
            // infoSide height.
            strokeChevron(
                cairo, TableAccessoryGlyph::infoSide + TableAccessoryGlyph::infoChevronGap,
                (TableAccessoryGlyph::infoSide - TableAccessoryGlyph::chevronSize.height) / 2);
        }
        break;
    default:
        break;
    }
    cairo_restore(cairo);
}

} // namespace

// Binds each painter to its class. Both painters cast the view back with dynamic_cast and draw
// nothing if the cast fails.
LUMIN_REGISTER_PAINTER(UITableViewCell, &paintCell)
LUMIN_REGISTER_PAINTER(TableAccessoryGlyph, &paintAccessoryGlyph)
