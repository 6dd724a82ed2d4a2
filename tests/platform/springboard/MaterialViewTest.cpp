#include "SpringBoardTesting.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using Rgba = lumin::uikit::ColorComponents::Rgba;

namespace {

TEST(MaterialLook, IsTranslucentAndFollowsTheStyleForEveryPlatterRecipe) {
    for (MTMaterialRecipe recipe : {MTMaterialRecipeNotifications, MTMaterialRecipeWidgetHosts,
                                    MTMaterialRecipeWidgetHeader, MTMaterialRecipeControls}) {
        SCOPED_TRACE(recipe);
        const auto light = MTMaterialView::defaultLook(recipe, UIUserInterfaceStyleLight);
        const auto dark = MTMaterialView::defaultLook(recipe, UIUserInterfaceStyleDark);
        ASSERT_TRUE(light.backdrop && dark.backdrop);
        EXPECT_GT(light.backdrop->alpha, 0);
        EXPECT_LT(light.backdrop->alpha, 1);
        EXPECT_GT(light.backdrop->red, 0.5); // a light fill
        EXPECT_LT(dark.backdrop->red, 0.5);  // a dark one
        EXPECT_EQ(light.cornerRadius, dark.cornerRadius);
        EXPECT_EQ(light.blurRadius, dark.blurRadius);
        // Unspecified is light, as the display's default is.
        EXPECT_EQ(MTMaterialView::defaultLook(recipe, UIUserInterfaceStyleUnspecified).backdrop,
                  light.backdrop);
    }
    EXPECT_FALSE(
        MTMaterialView::defaultLook(MTMaterialRecipeNone, UIUserInterfaceStyleDark).backdrop);
}

TEST(MaterialLook, RoundsPlattersAndLeavesTheWidgetHeaderToItsPlatter) {
    const struct {
        MTMaterialRecipe recipe;
        CGFloat radius;
    } cases[] = {
        {MTMaterialRecipeNone, 0},         {MTMaterialRecipeNotifications, 13},
        {MTMaterialRecipeWidgetHosts, 13}, {MTMaterialRecipeWidgetHeader, 0},
        {MTMaterialRecipeControls, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        EXPECT_EQ(MTMaterialView::materialViewWithRecipe(c.recipe)->layer()->cornerRadius(),
                  c.radius);
    }
}

TEST(MaterialLook, BlursBehindPlattersButNotOverThem) {
    const struct {
        MTMaterialRecipe recipe;
        bool blurs;
    } cases[] = {
        {MTMaterialRecipeNone, false},
        {MTMaterialRecipeNotifications, true},
        {MTMaterialRecipeWidgetHosts, true},
        {MTMaterialRecipeControls, true},
        // Inside its widget's platter, whose material is blurred already.
        {MTMaterialRecipeWidgetHeader, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        const CGFloat radius =
            MTMaterialView::materialViewWithRecipe(c.recipe)->layer()->backdropBlurRadius();
        EXPECT_EQ(radius > 0, c.blurs);
        EXPECT_EQ(radius,
                  MTMaterialView::defaultLook(c.recipe, UIUserInterfaceStyleDark).blurRadius);
    }
    // A new recipe brings its own blur.
    const auto material = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeNotifications);
    material->setRecipe(MTMaterialRecipeWidgetHeader);
    EXPECT_EQ(material->layer()->backdropBlurRadius(), 0);
}

TEST(MaterialLook, IsTheLayersBackdropAndSwitchesWithTheStyle) {
    const auto material = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeNotifications);
    EXPECT_EQ(material->layer()->backdropColor(),
              MTMaterialView::defaultLook(MTMaterialRecipeNotifications, UIUserInterfaceStyleLight)
                  .backdrop);

    // Through the view's own traits: an override on a parent, then the display.
    const auto parent = objc::make<UIView>();
    parent->addSubview(material);
    parent->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_EQ(material->layer()->backdropColor(),
              MTMaterialView::defaultLook(MTMaterialRecipeNotifications, UIUserInterfaceStyleDark)
                  .backdrop);
    parent->setOverrideUserInterfaceStyle(UIUserInterfaceStyleUnspecified);
    EXPECT_EQ(material->layer()->backdropColor(),
              MTMaterialView::defaultLook(MTMaterialRecipeNotifications, UIUserInterfaceStyleLight)
                  .backdrop);

    // A new recipe brings its own look.
    material->setRecipe(MTMaterialRecipeWidgetHeader);
    EXPECT_EQ(material->layer()->backdropColor(),
              MTMaterialView::defaultLook(MTMaterialRecipeWidgetHeader, UIUserInterfaceStyleLight)
                  .backdrop);
    EXPECT_EQ(material->layer()->cornerRadius(), 0);
}

TEST(MaterialLook, LeavesTheBackgroundColourToWhoeverTintsIt) {
    const auto material = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeNotifications);
    EXPECT_FALSE(material->backgroundColor());
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_FALSE(material->backgroundColor());
}

} // namespace
