#include "platform/uikit/CALayer.h"

#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>
#include <limits>

using objc::sel;
using objc::send;

namespace {

TEST(ViewLayer, EveryViewHasItsOwnFromTheStart) {
    const auto first = objc::make<UIView>();
    const auto second = objc::cast<UIView>(objc::alloc<UIView>()->init());
    ASSERT_TRUE(first->layer());
    ASSERT_TRUE(second->layer());
    EXPECT_NE(first->layer(), second->layer());
    EXPECT_EQ(first->layer(), first->layer());
    // As the platform's code reaches it: a message by name.
    EXPECT_EQ(send<Ref<CALayer>()>(first.get(), sel<"layer">()), first->layer());
}

TEST(ViewLayer, MasksToBoundsIsTheViewsClipsToBounds) {
    const auto view = objc::make<UIView>();
    EXPECT_FALSE(view->clipsToBounds());
    view->setClipsToBounds(true);
    EXPECT_TRUE(view->layer()->masksToBounds());
    view->layer()->setMasksToBounds(false);
    EXPECT_FALSE(view->clipsToBounds());
}

TEST(LayerLengths, TakeNonNegativeFiniteValuesAndDropTheRest) {
    const struct {
        CGFloat given;
        CGFloat kept;
    } cases[] = {
        {12, 12},
        {0.5, 0.5},
        {0, 0},
        {-4, 0},
        {std::numeric_limits<CGFloat>::quiet_NaN(), 0},
        {std::numeric_limits<CGFloat>::infinity(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const auto layer = objc::make<UIView>()->layer();
        layer->setCornerRadius(c.given);
        layer->setBorderWidth(c.given);
        EXPECT_EQ(layer->cornerRadius(), c.kept);
        EXPECT_EQ(layer->borderWidth(), c.kept);
    }
}

TEST(LayerBorderColour, IsOpaqueBlackUntilSetAndNoneOnceCleared) {
    const auto layer = objc::make<UIView>()->layer();
    EXPECT_TRUE(layer->borderColor()->isEqual(UIColor::blackColor()));
    layer->setBorderColor(UIColor::systemOrangeColor());
    EXPECT_TRUE(layer->borderColor()->isEqual(UIColor::systemOrangeColor()));
    layer->setBorderColor(nullptr);
    EXPECT_FALSE(layer->borderColor());
}

TEST(LayerMessages, ToAnAbsentLayerAnswerZero) {
    Ref<CALayer> none;
    EXPECT_EQ(none->cornerRadius(), 0);
    EXPECT_FALSE(none->borderColor());
    none->setCornerRadius(4); // nothing happens
}

} // namespace
