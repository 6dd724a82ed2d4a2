// Views laid out by anchors, stacks and autoresizing as a settings pane builds
// them: with real labels, which measure their text, and a real table cell.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/UITableViewCell.h"
#include "tests/platform/uikit/GeometryPrinting.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

void settle() {
    lumin::dispatch::RunLoop::main().runUntilIdle();
}

Ref<NSArray> arrayOf(std::vector<Ref<NSObject>> objects) {
    return NSArray::from(std::move(objects));
}

Ref<UILabel> labelWith(const char* text, CGFloat size) {
    auto label = UILabel::create();
    label->setText(NSString::from(text));
    label->setFont(UIFont::systemFontOfSize(size, UIFontWeightRegular));
    label->sizeToFit();
    return label;
}

// The avatar header: an image and a name side by side, centred at the bottom
// of a header that the table sizes later.
struct AvatarHeader {
    Ref<UIView> header = objc::make<UIView>();
    Ref<UIImageView> avatar =
        UIImageView::imageViewWithImage(UIImage::withoutBitmapForTesting(CGSizeMake(512, 300)));
    Ref<UILabel> name = labelWith("Norvale", 20);
    Ref<UIStackView> stack;

    AvatarHeader() {
        avatar->setClipsToBounds(true);
        avatar->layer()->setCornerRadius(40);
        avatar->setFrame(CGRectZero);
        avatar->setAutoresizingMask(5);
        name->setAutoresizingMask(5);
        stack = UIStackView::stackWithArrangedSubviews(arrayOf({avatar, name}));
        stack->setAlignment(UIStackViewAlignmentCenter);
        stack->setAxis(UILayoutConstraintAxisHorizontal);
        stack->setDistribution(UIStackViewDistributionEqualSpacing);
        stack->setSpacing(30);
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        header->addSubview(stack);
        NSLayoutConstraint::activateConstraints(arrayOf({
            stack->centerXAnchor()->constraintEqualToAnchor(header->centerXAnchor()),
            stack->bottomAnchor()->constraintEqualToAnchor(header->bottomAnchor()),
            avatar->heightAnchor()->constraintEqualToConstant(80),
            avatar->widthAnchor()->constraintEqualToConstant(80),
        }));
    }
};

TEST(AnchoredLayout, TheAvatarHeaderCentresItsStackOnTheBottomEdge) {
    for (const CGFloat width : {375.0, 320.0}) {
        SCOPED_TRACE(width);
        AvatarHeader scene;
        const CGSize text = scene.name->frame().size;
        ASSERT_GT(text.width, 0);
        ASSERT_LT(text.height, 80);
        settle(); // laid out before the table gives the header its size
        scene.header->setFrame(CGRectMake(0, 0, width, 115));
        settle();
        const CGFloat stackWidth = 80 + 30 + text.width;
        EXPECT_EQ(scene.stack->frame(),
                  CGRectMake((width - stackWidth) / 2, 115 - 80, stackWidth, 80));
        EXPECT_EQ(scene.avatar->frame(), CGRectMake(0, 0, 80, 80));
        EXPECT_EQ(scene.name->frame(),
                  CGRectMake(110, (80 - text.height) / 2, text.width, text.height));
        EXPECT_TRUE(scene.avatar->translatesAutoresizingMaskIntoConstraints());
    }
}

TEST(AnchoredLayout, TheAvatarHeaderFollowsALaterChangeOfWidth) {
    AvatarHeader scene;
    scene.header->setFrame(CGRectMake(0, 0, 375, 115));
    settle();
    scene.header->setFrame(CGRectMake(0, 0, 500, 140));
    settle();
    const CGRect stack = scene.stack->frame();
    EXPECT_EQ(stack.origin.x + stack.size.width / 2, 250);
    EXPECT_EQ(stack.origin.y + stack.size.height, 140);
}

// A longer name, measured again, widens the stack about the same centre.
TEST(AnchoredLayout, TheAvatarHeaderFollowsANewName) {
    AvatarHeader scene;
    scene.header->setFrame(CGRectMake(0, 0, 375, 115));
    settle();
    const CGFloat before = scene.name->frame().size.width;
    scene.name->setText(NSString::from("Norvale Lumineux"));
    scene.name->sizeToFit();
    settle();
    const CGFloat after = scene.name->frame().size.width;
    ASSERT_GT(after, before);
    EXPECT_EQ(scene.stack->frame(), CGRectMake((375 - (110 + after)) / 2, 35, 110 + after, 80));
    EXPECT_EQ(scene.name->frame().origin.x, 110);
}

// The style picker: a cell holding a row of tiles, each an image over a name
// over a badge, pinned to the cell itself from inside its content view.
struct StylePicker {
    struct Tile {
        Ref<UIView> tile = objc::make<UIView>();
        Ref<UIStackView> column;
        Ref<UIImageView> preview =
            UIImageView::imageViewWithImage(UIImage::withoutBitmapForTesting(CGSizeMake(60, 40)));
        Ref<UILabel> caption = labelWith("Dark", 13);
        Ref<UILabel> overlay = UILabel::create();
        Ref<UIView> badge = objc::make<UIView>();
        Ref<UIImageView> ring =
            UIImageView::imageViewWithImage(UIImage::withoutBitmapForTesting(CGSizeMake(22, 22)));
        Ref<UIImageView> check =
            UIImageView::imageViewWithImage(UIImage::withoutBitmapForTesting(CGSizeMake(10, 8)));
    };

    Ref<UITableViewCell> cell = UITableViewCell::create(UITableViewCellStyleDefault);
    Ref<UIStackView> row = UIStackView::stackWithArrangedSubviews(nullptr);
    std::vector<Tile> tiles = std::vector<Tile>(3);

    StylePicker() {
        row->setAxis(UILayoutConstraintAxisHorizontal);
        row->setAlignment(UIStackViewAlignmentCenter);
        row->setDistribution(UIStackViewDistributionFillEqually);
        row->setSpacing(0);
        row->setTranslatesAutoresizingMaskIntoConstraints(false);
        cell->contentView()->addSubview(row);
        std::vector<Ref<NSObject>> constraints = {
            row->topAnchor()->constraintEqualToAnchor(cell->topAnchor()),
            row->leadingAnchor()->constraintEqualToAnchor(cell->leadingAnchor()),
            row->trailingAnchor()->constraintEqualToAnchor(cell->trailingAnchor()),
            row->bottomAnchor()->constraintEqualToAnchor(cell->bottomAnchor()),
        };
        for (Tile& t : tiles) {
            t.tile->setTranslatesAutoresizingMaskIntoConstraints(false);
            t.preview->setContentMode(UIViewContentModeScaleAspectFit);
            t.preview->setClipsToBounds(true);
            t.preview->layer()->setCornerRadius(9);
            t.preview->setTranslatesAutoresizingMaskIntoConstraints(false);
            t.overlay->setTranslatesAutoresizingMaskIntoConstraints(false);
            t.preview->addSubview(t.overlay);
            t.badge->setTranslatesAutoresizingMaskIntoConstraints(false);
            for (const Ref<UIImageView>& mark : {t.ring, t.check}) {
                mark->setTranslatesAutoresizingMaskIntoConstraints(false);
                mark->sizeToFit();
                t.badge->addSubview(mark);
            }
            t.column =
                UIStackView::stackWithArrangedSubviews(arrayOf({t.preview, t.caption, t.badge}));
            t.column->setAxis(UILayoutConstraintAxisVertical);
            t.column->setAlignment(UIStackViewAlignmentCenter);
            t.column->setDistribution(UIStackViewDistributionEqualSpacing);
            t.column->setSpacing(8);
            t.column->setTranslatesAutoresizingMaskIntoConstraints(false);
            t.tile->addSubview(t.column);
            row->addArrangedSubview(t.tile);
            for (auto c : {
                     t.overlay->widthAnchor()->constraintEqualToConstant(60),
                     t.overlay->heightAnchor()->constraintEqualToConstant(40),
                     t.badge->heightAnchor()->constraintEqualToConstant(22),
                     t.badge->widthAnchor()->constraintEqualToConstant(22),
                     t.column->topAnchor()->constraintEqualToAnchor(t.tile->topAnchor()),
                     t.column->leadingAnchor()->constraintEqualToAnchor(t.tile->leadingAnchor()),
                     t.column->trailingAnchor()->constraintEqualToAnchor(t.tile->trailingAnchor()),
                     t.column->bottomAnchor()->constraintEqualToAnchor(t.tile->bottomAnchor()),
                 }) {
                constraints.push_back(c);
            }
        }
        NSLayoutConstraint::activateConstraints(arrayOf(std::move(constraints)));
    }
};

TEST(AnchoredLayout, TheStylePickerSharesTheCellAmongCentredTiles) {
    StylePicker picker;
    settle(); // first laid out at the cell's own size
    for (const CGFloat width : {375.0, 330.0}) {
        SCOPED_TRACE(width);
        picker.cell->setFrame(CGRectMake(0, 0, width, 150));
        settle();
        ASSERT_EQ(picker.cell->contentView()->frame(), CGRectMake(0, 0, width, 150));
        EXPECT_EQ(picker.row->frame(), CGRectMake(0, 0, width, 150));
        const CGFloat share = width / 3;
        for (std::size_t i = 0; i < picker.tiles.size(); ++i) {
            SCOPED_TRACE(i);
            const StylePicker::Tile& t = picker.tiles[i];
            const CGSize text = t.caption->frame().size;
            ASSERT_GT(text.height, 0);
            const CGFloat height = 40 + 8 + text.height + 8 + 22;
            EXPECT_EQ(t.tile->frame(), CGRectMake(share * static_cast<CGFloat>(i),
                                                  (150 - height) / 2, share, height));
            EXPECT_EQ(t.column->frame(), CGRectMake(0, 0, share, height));
            EXPECT_EQ(t.preview->frame(), CGRectMake((share - 60) / 2, 0, 60, 40));
            EXPECT_EQ(t.caption->frame(),
                      CGRectMake((share - text.width) / 2, 48, text.width, text.height));
            EXPECT_EQ(t.badge->frame(), CGRectMake((share - 22) / 2, 56 + text.height, 22, 22));
            EXPECT_EQ(t.overlay->frame(), CGRectMake(0, 0, 60, 40));
            EXPECT_EQ(t.ring->frame(), CGRectMake(0, 0, 22, 22));
            EXPECT_EQ(t.check->frame(), CGRectMake(0, 0, 10, 8));
        }
    }
}

} // namespace
