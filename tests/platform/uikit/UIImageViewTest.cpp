/*
 * Tests UIImageView. A view made from an image takes the image's point size as its frame. Later
 * images change only what sizeThatFits reports. A null image gives an empty view. The accessors
 * can also be reached through selector messages, and the default content mode is scale-to-fill.
 */
#include "platform/uikit/UIImageView.h"

#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIImage.h"
#include "tests/platform/graphics/TestImages.h"
#include "tests/platform/uikit/GeometryPrinting.h"

#include <gtest/gtest.h>

using objc::sel;
using objc::send;

namespace {

// A uniform image of the given pixels and scale: 60 × 30 at scale 3 is 20 × 10 points.
Ref<UIImage> imageOf(int width, int height, double scale) {
    return UIImage::fromBitmap(
        lumin::graphics::testing::uniformBitmap(width, height, {1, 2, 3, 255}), scale);
}

TEST(UIImageViewImage, GivesTheViewItsSizeInPointsAtInitOnly) {
    const auto view = UIImageView::imageViewWithImage(imageOf(60, 30, 3));
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 20, 10));
    // The size offered is ignored; the answer is the image's point size.
    EXPECT_EQ(view->sizeThatFits(CGSizeMake(100, 100)), CGSizeMake(20, 10));

    // A new image keeps the frame, and the size that fits follows the image.
    view->setImage(imageOf(10, 10, 1));
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 20, 10));
    // The 10 × 10 image at scale 1 is 10 points square, while the frame stays 20 × 10 until
    // sizeToFit applies that size.
    EXPECT_EQ(view->sizeThatFits(CGSizeZero), CGSizeMake(10, 10));
    view->sizeToFit();
    EXPECT_EQ(view->frame(), CGRectMake(0, 0, 10, 10));
}

TEST(UIImageViewImage, NoneGivesAnEmptyView) {
    const auto view = UIImageView::imageViewWithImage(nullptr);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->frame(), CGRectZero);
    EXPECT_FALSE(view->image());
    EXPECT_EQ(view->sizeThatFits(CGSizeMake(5, 5)), CGSizeZero);
}

TEST(UIImageViewImage, IsReachedByMessagesByName) {
    const auto view = UIImageView::imageViewWithImage(nullptr);
    const Ref<UIImage> image = imageOf(2, 2, 1);
    // send dispatches by selector name, and the result must match what the direct setters and
    // getters give.
    send<void(UIImage*)>(view.get(), sel<"setImage:">(), image.get());
    EXPECT_EQ(send<Ref<UIImage>()>(view.get(), sel<"image">()), image);
    send<void(UIViewContentMode)>(view.get(), sel<"setContentMode:">(),
                                  UIViewContentModeScaleAspectFit);
    EXPECT_EQ(view->contentMode(), UIViewContentModeScaleAspectFit);
}

TEST(UIImageViewContentMode, ScalesToFillByDefault) {
    EXPECT_EQ(UIImageView::imageViewWithImage(nullptr)->contentMode(),
              UIViewContentModeScaleToFill);
}

} // namespace
