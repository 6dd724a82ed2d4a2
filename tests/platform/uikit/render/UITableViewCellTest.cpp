#include "platform/uikit/render/UITableViewCell.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/render/TableAppearance.h"
#include "platform/uikit/render/UILabel.h"
#include "tests/platform/uikit/GeometryPrinting.h"

#include <gtest/gtest.h>
#include <string>

namespace table = lumin::uikit::table;

namespace {

CGSize textSize(const std::string& text, CGFloat fontSize) {
    const auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(fontSize));
    label->setText(NSString::from(text));
    return label->sizeThatFits(CGSizeZero);
}

Ref<UIView> viewOfSize(CGFloat width, CGFloat height) {
    auto view = objc::make<UIView>();
    view->setFrame(CGRectMake(0, 0, width, height));
    return view;
}

Ref<UITableViewCell> laidOut(UITableViewCellStyle style, CGFloat width, const std::string& text,
                             const std::string& detail) {
    const auto cell = UITableViewCell::create(style, NSString::from("id"));
    cell->textLabel()->setText(NSString::from(text));
    cell->detailTextLabel()->setText(NSString::from(detail));
    cell->setFrame(CGRectMake(0, 0, width, table::rowHeight));
    return cell;
}

TEST(TableCells, HaveTheLabelsOfTheirStyle) {
    const struct {
        UITableViewCellStyle style;
        bool hasDetail;
        CGFloat textSize;
        CGFloat detailSize;
        NSTextAlignment detailAlignment;
    } cases[] = {
        {UITableViewCellStyleDefault, false, 17, 0, NSTextAlignmentNatural},
        {UITableViewCellStyleValue1, true, 17, 17, NSTextAlignmentRight},
        {UITableViewCellStyleValue2, true, 15, 15, NSTextAlignmentNatural},
        {UITableViewCellStyleSubtitle, true, 17, 12, NSTextAlignmentNatural},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const auto cell = UITableViewCell::create(c.style, NSString::from("reuse"));
        EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 320, 44));
        EXPECT_EQ(cell->reuseIdentifier()->utf8(), "reuse");
        EXPECT_EQ(cell->textLabel()->font()->pointSize(), c.textSize);
        EXPECT_EQ(cell->textLabel()->superview(), cell->contentView());
        EXPECT_EQ(cell->contentView()->superview(), cell);
        EXPECT_EQ(static_cast<bool>(cell->detailTextLabel()), c.hasDetail);
        if (c.hasDetail) {
            EXPECT_EQ(cell->detailTextLabel()->font()->pointSize(), c.detailSize);
            EXPECT_EQ(cell->detailTextLabel()->textAlignment(), c.detailAlignment);
        }
        EXPECT_TRUE(cell->imageView());
        EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyleDefault);
        EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryNone);
    }
    // `init` makes the default style, and so does a style the platform does not know.
    const auto plain = objc::cast<UITableViewCell>(objc::alloc<UITableViewCell>()->init());
    EXPECT_EQ(plain->cellStyle(), UITableViewCellStyleDefault);
    EXPECT_FALSE(plain->detailTextLabel());
    EXPECT_EQ(UITableViewCell::create(42)->cellStyle(), UITableViewCellStyleDefault);
}

TEST(TableCells, LayOutTextDetailImageAndAccessoryAtTheMargins) {
    const CGSize text = textSize("Wi-Fi", 17);
    const CGSize detail = textSize("Home", 17);
    const CGSize small = textSize("Home", 12);
    const Ref<UIImage> icon = UIImage::withoutBitmapForTesting(CGSizeMake(29, 29));
    enum class Accessory { none, chevron, checkmark, view };
    const struct {
        const char* name;
        UITableViewCellStyle style;
        CGFloat width;
        Accessory accessory;
        bool image;
        CGRect textFrame;
        CGRect detailFrame;
        CGRect accessoryFrame;
        CGFloat contentWidth;
    } cases[] = {
        {"plain", UITableViewCellStyleDefault, 375, Accessory::none, false,
         CGRectMake(16, (44 - text.height) / 2, 343, text.height), CGRectZero, CGRectZero, 375},
        {"wide phone", UITableViewCellStyleDefault, 414, Accessory::none, false,
         CGRectMake(20, (44 - text.height) / 2, 374, text.height), CGRectZero, CGRectZero, 414},
        {"chevron", UITableViewCellStyleDefault, 375, Accessory::chevron, false,
         CGRectMake(16, (44 - text.height) / 2, 341 - 16, text.height), CGRectZero,
         CGRectMake(351, 15.5, 8, 13), 341},
        {"value, no accessory", UITableViewCellStyleValue1, 375, Accessory::none, false,
         CGRectMake(16, (44 - text.height) / 2, text.width, text.height),
         CGRectMake(359 - detail.width, (44 - detail.height) / 2, detail.width, detail.height),
         CGRectZero, 375},
        {"value beside a chevron", UITableViewCellStyleValue1, 375, Accessory::chevron, false,
         CGRectMake(16, (44 - text.height) / 2, text.width, text.height),
         CGRectMake(341 - detail.width, (44 - detail.height) / 2, detail.width, detail.height),
         CGRectMake(351, 15.5, 8, 13), 341},
        {"checkmark", UITableViewCellStyleDefault, 375, Accessory::checkmark, false,
         CGRectMake(16, (44 - text.height) / 2, 335 - 16, text.height), CGRectZero,
         CGRectMake(345, 16.5, 14, 11), 335},
        {"switch", UITableViewCellStyleDefault, 375, Accessory::view, false,
         CGRectMake(16, (44 - text.height) / 2, 298 - 16, text.height), CGRectZero,
         CGRectMake(308, 6.5, 51, 31), 298},
        {"icon", UITableViewCellStyleDefault, 375, Accessory::none, true,
         CGRectMake(60, (44 - text.height) / 2, 299, text.height), CGRectZero, CGRectZero, 375},
        {"subtitle", UITableViewCellStyleSubtitle, 375, Accessory::none, false,
         CGRectMake(16, (44 - text.height - small.height) / 2, text.width, text.height),
         CGRectMake(16, (44 - text.height - small.height) / 2 + text.height, small.width,
                    small.height),
         CGRectZero, 375},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = laidOut(c.style, c.width, "Wi-Fi", "Home");
        switch (c.accessory) {
        case Accessory::none:
            break;
        case Accessory::chevron:
            cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
            break;
        case Accessory::checkmark:
            cell->setAccessoryType(UITableViewCellAccessoryCheckmark);
            break;
        case Accessory::view:
            // A view replaces the type's glyph.
            cell->setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
            cell->setAccessoryView(viewOfSize(51, 31));
            break;
        }
        if (c.image) {
            cell->imageView()->setImage(icon);
        }
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->textLabel()->frame(), c.textFrame);
        if (cell->detailTextLabel()) {
            EXPECT_EQ(cell->detailTextLabel()->frame(), c.detailFrame);
        }
        EXPECT_EQ(cell->shownAccessoryView()->frame(), c.accessoryFrame);
        EXPECT_EQ(cell->contentView()->frame(), CGRectMake(0, 0, c.contentWidth, 44));
        EXPECT_EQ(cell->separatorLeft(), c.textFrame.origin.x);
        EXPECT_EQ(cell->imageView()->isHidden(), !c.image);
        if (c.image) {
            EXPECT_EQ(cell->imageView()->frame(), CGRectMake(16, 7.5, 29, 29));
        }
    }
}

TEST(TableCells, GiveALongValueTheRoomTheTextLeaves) {
    const auto cell = laidOut(UITableViewCellStyleValue1, 375, "Name",
                              "A very long value that cannot possibly fit beside its title");
    cell->layoutIfNeeded();
    const CGRect text = cell->textLabel()->frame();
    const CGRect detail = cell->detailTextLabel()->frame();
    EXPECT_EQ(text.size.width, textSize("Name", 17).width);
    EXPECT_EQ(detail.origin.x, text.origin.x + text.size.width + table::textDetailGap);
    EXPECT_EQ(detail.origin.x + detail.size.width, 359);
}

TEST(TableCells, AskForMoreHeightOnlyWhenTheirTextNeedsIt) {
    const auto plain = laidOut(UITableViewCellStyleDefault, 375, "Wi-Fi", "");
    EXPECT_EQ(plain->sizeThatFits(CGSizeMake(375, 0)), CGSizeMake(375, 44));
    const auto subtitle = laidOut(UITableViewCellStyleSubtitle, 375, "Wi-Fi", "Home");
    EXPECT_GT(subtitle->sizeThatFits(CGSizeMake(375, 0)).height, 44);
    const auto wrapped = laidOut(UITableViewCellStyleDefault, 200,
                                 "A title long enough to wrap over several lines of the row", "");
    wrapped->textLabel()->setNumberOfLines(0);
    const CGFloat threeLines = wrapped->sizeThatFits(CGSizeMake(200, 0)).height;
    EXPECT_GT(threeLines, 44 + textSize("A", 17).height);
    // Wider, it wraps less.
    EXPECT_LT(wrapped->sizeThatFits(CGSizeMake(600, 0)).height, threeLines);
}

TEST(TableCells, ColourTheirLabelsByStyleKeepingColoursSetByHand) {
    const auto cell = laidOut(UITableViewCellStyleValue1, 375, "Wi-Fi", "Home");
    cell->setOverrideUserInterfaceStyle(UIUserInterfaceStyleLight);
    EXPECT_TRUE(
        cell->textLabel()->textColor()->isEqual(table::labelColor(UIUserInterfaceStyleLight)));
    EXPECT_TRUE(cell->detailTextLabel()->textColor()->isEqual(
        table::secondaryLabelColor(UIUserInterfaceStyleLight)));

    const Ref<UIColor> red = UIColor::colorWithRed(1, 0, 0, 1);
    cell->detailTextLabel()->setTextColor(red);
    cell->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_TRUE(cell->textLabel()->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(cell->detailTextLabel()->textColor()->isEqual(red));
}

TEST(TableCells, TintTheValue2TextWithTheInheritedTint) {
    const auto holder = viewOfSize(375, 44);
    const auto cell = laidOut(UITableViewCellStyleValue2, 375, "mobile", "555");
    holder->addSubview(cell);
    const Ref<UIColor> orange = UIColor::systemOrangeColor();
    holder->setTintColor(orange);
    EXPECT_TRUE(cell->tintColor()->isEqual(orange));
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->textLabel()->textColor()->isEqual(orange));
}

TEST(TableCells, HighlightAndSelectionReachTheLabels) {
    const auto cell = laidOut(UITableViewCellStyleValue1, 375, "Wi-Fi", "Home");
    const struct {
        bool selected, highlighted;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        cell->setSelected(c.selected);
        cell->setHighlighted(c.highlighted);
        EXPECT_EQ(cell->isSelected(), c.selected);
        EXPECT_EQ(cell->isHighlighted(), c.highlighted);
        EXPECT_EQ(cell->textLabel()->isHighlighted(), c.selected || c.highlighted);
        EXPECT_EQ(cell->detailTextLabel()->isHighlighted(), c.selected || c.highlighted);
    }
}

TEST(TableCells, AnswerTheirMessagesByName) {
    const Ref<NSObject> made = objc::send<Ref<NSObject>(long, NSString*)>(
        objc::alloc<UITableViewCell>().get(), objc::sel<"initWithStyle:reuseIdentifier:">(),
        UITableViewCellStyleSubtitle, NSString::from("r").get());
    objc::send<void(long)>(made.get(), objc::sel<"setAccessoryType:">(),
                           UITableViewCellAccessoryCheckmark);
    objc::send<void(bool, bool)>(made.get(), objc::sel<"setSelected:animated:">(), true, false);
    const auto cell = objc::cast<UITableViewCell>(made);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->cellStyle(), UITableViewCellStyleSubtitle);
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryCheckmark);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_STREQ(class_getName(class_getSuperclass(objc_getClass("UITableViewCell"))), "UIView");
}

} // namespace
