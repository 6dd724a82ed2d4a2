// The lock screen as a person sees it: the views drawn by the renderer, which
// knows none of SpringBoard's classes, only what the views hold.

#include "SpringBoardTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/MediaControlsHeaderView.h"
#include "platform/springboard/NCNotificationContentView.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationListCellActionButton.h"
#include "platform/springboard/NCNotificationListCellActionButtonsView.h"
#include "platform/springboard/NCNotificationShortLookView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/springboard/SBTodayView.h"
#include "platform/springboard/WGWidgetPlatterView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/platform/uikit/render/RenderTesting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using lumin::render_test::drawsIn;
using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::springboard::LockScreen;
using lumin::springboard_test::objectsOf;
using lumin::springboard_test::settle;
using lumin::springboard_test::solidIcon;
using lumin::uikit::ViewRenderer;
using Rgba = lumin::uikit::ColorComponents::Rgba;

namespace {

constexpr double scale = 3;
// The wallpaper, opaque, so that every pixel of the page is too.
constexpr Rgba wallpaperColour{0.0, 0.2, 0.4, 1.0};

// Where a view's rectangle lies in the points of the page it is on (the
// cover sheet or the Today view), which the tests draw as the root.
CGRect rectInRoot(const Ref<UIView>& view, CGRect rect) {
    for (Ref<UIView> at = view;
         at && at->superview() && !objc::cast<CSCoverSheetView>(at) && !objc::cast<SBTodayView>(at);
         at = at->superview()) {
        rect.origin.x += at->frame().origin.x;
        rect.origin.y += at->frame().origin.y;
    }
    return rect;
}

// The pixel under a point of the root, at the scale.
Pixel pixelUnder(const lumin::graphics::Bitmap& bitmap, CGPoint point) {
    return pixelAt(bitmap, static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
}

// Whether anything other than `around` is drawn inside a view's rectangle.
bool drawsInside(const lumin::graphics::Bitmap& bitmap, const Ref<UIView>& view, Pixel around) {
    const CGRect rect = rectInRoot(view, view->bounds());
    return drawsIn(bitmap, static_cast<int>(rect.origin.x * scale),
                   static_cast<int>(rect.origin.y * scale),
                   static_cast<int>((rect.origin.x + rect.size.width) * scale),
                   static_cast<int>((rect.origin.y + rect.size.height) * scale), around);
}

// a over b, each straight RGBA, in 0..1; the result is opaque when b is.
Rgba over(const Rgba& a, const Rgba& b) {
    const double alpha = a.alpha + b.alpha * (1 - a.alpha);
    auto channel = [&](double top, double bottom) {
        return (top * a.alpha + bottom * b.alpha * (1 - a.alpha)) / alpha;
    };
    return {channel(a.red, b.red), channel(a.green, b.green), channel(a.blue, b.blue), alpha};
}

void expectNear(const Pixel& actual, const Rgba& expected) {
    // Each compositing step rounds to 8 bits.
    const int tolerance = 2;
    EXPECT_NEAR(actual.red, expected.red * 255, tolerance);
    EXPECT_NEAR(actual.green, expected.green * 255, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue * 255, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha * 255, tolerance);
}

const Pixel wallpaperPixel{0, 51, 102, 255};

class RenderedLockScreen : public lumin::render_test::TemporaryFolder {
protected:
    LockScreen screen{CGRectMake(0, 0, 375, 812)};

    RenderedLockScreen() {
        screen.setWallpaper(UIImage::fromBitmap(lumin::graphics::testing::uniformBitmap(
            125, 270,
            {static_cast<std::uint8_t>(wallpaperPixel.red),
             static_cast<std::uint8_t>(wallpaperPixel.green),
             static_cast<std::uint8_t>(wallpaperPixel.blue), 255})));
    }

    // Written as a PNG and read back, as a person would look at it.
    lumin::graphics::Bitmap pictureOfThePage() {
        const auto file = folder() / "lockscreen.png";
        const auto written = ViewRenderer(scale).writePng(screen.coverSheet(), file);
        EXPECT_TRUE(written.ok()) << (written.ok() ? "" : written.error().message);
        auto decoded = lumin::graphics::loadImageFile(file);
        EXPECT_TRUE(decoded.ok()) << (decoded.ok() ? "" : decoded.error().message);
        return std::move(decoded).value();
    }
};

TEST_F(RenderedLockScreen, ShowsATintedPlattersTintOverTheMaterialsLook) {
    const struct {
        std::string name;
        UIUserInterfaceStyle style;
    } cases[] = {{"light", UIUserInterfaceStyleLight}, {"dark", UIUserInterfaceStyleDark}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIScreen::mainScreen()->setDisplayUserInterfaceStyle(c.style);
        screen.notificationList()->recycleVisibleViews();
        screen.addNotification({.appIdentifier = "com.apple.MobileSMS",
                                .icon = solidIcon(52, 199, 89),
                                .title = "Anna",
                                .message = "Lunch?"});
        settle();
        const auto platter = screen.notificationPlatters().front();
        const Rgba tint{1.0, 0.5, 0.0, 0.6};
        platter->backgroundMaterialView()->setBackgroundColor(
            UIColor::fromComponents(lumin::uikit::ColorComponents::fromRgba(tint)));

        // Below the message and clear of the rounded corners: only the
        // material and what lies under it.
        const CGRect material = rectInRoot(platter, platter->bounds());
        const CGPoint probe{material.origin.x + material.size.width / 2,
                            material.origin.y + material.size.height - 6};
        const lumin::graphics::Bitmap picture = pictureOfThePage();

        const auto backdrop =
            MTMaterialView::defaultLook(MTMaterialRecipeNotifications, c.style).backdrop;
        ASSERT_TRUE(backdrop);
        expectNear(pixelUnder(picture, probe), over(tint, over(*backdrop, wallpaperColour)));

        // Untinted, the material's look alone.
        platter->backgroundMaterialView()->setBackgroundColor(nullptr);
        expectNear(pixelUnder(pictureOfThePage(), probe), over(*backdrop, wallpaperColour));
    }
}

TEST_F(RenderedLockScreen, ShowsEachPlattersIconNameTitleAndMessage) {
    screen.addNotification({.appIdentifier = "com.apple.MobileSMS",
                            .icon = solidIcon(52, 199, 89),
                            .title = "Anna",
                            .message = "Lunch?"});
    settle();
    const auto platter = screen.notificationPlatters().front();
    const lumin::graphics::Bitmap picture = ViewRenderer(scale).render(screen.coverSheet()).value();

    const auto header = platter->headerContentView();
    ASSERT_TRUE(header->iconView());
    const CGRect icon = rectInRoot(header->iconView(), header->iconView()->bounds());
    EXPECT_EQ(pixelUnder(picture, CGPoint{icon.origin.x + icon.size.width / 2,
                                          icon.origin.y + icon.size.height / 2}),
              (Pixel{52, 199, 89, 255}));

    const auto background =
        pixelUnder(picture, rectInRoot(platter, CGRectMake(200, 86, 0, 0)).origin);
    const auto body = platter->notificationContentView();
    for (const Ref<UIView>& label :
         {Ref<UIView>(header->titleLabel()), Ref<UIView>(header->dateLabel()),
          Ref<UIView>(body->primaryLabel()), Ref<UIView>(body->secondaryLabel())}) {
        EXPECT_TRUE(drawsInside(picture, label, background));
    }
    // The app's name in capitals; undated, it came at the clock's time.
    EXPECT_EQ(header->titleLabel()->text()->utf8(), "MOBILESMS");
    EXPECT_EQ(header->dateLabel()->text()->utf8(), "now");
    EXPECT_EQ(body->primaryLabel()->text()->utf8(), "Anna");
    EXPECT_EQ(body->secondaryLabel()->text()->utf8(), "Lunch?");
}

TEST_F(RenderedLockScreen, ShowsTheActionButtonsTitlesOnceRevealed) {
    const auto cell = screen.addNotification({.appIdentifier = "com.apple.MobileSMS",
                                              .title = "Anna",
                                              .actionTitles = {"Reply", "Clear"}});
    cell->setActionsRevealed(true);
    settle();
    const auto buttons = objectsOf<NCNotificationListCellActionButton>(
        objc::cast<UIStackView>(cell->actionButtonsView()->buttonsStackView())->arrangedSubviews());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->titleLabel()->text()->utf8(), "Reply");
    EXPECT_EQ(buttons[1]->titleLabel()->text()->utf8(), "Clear");
    const lumin::graphics::Bitmap picture = ViewRenderer(scale).render(screen.coverSheet()).value();
    for (const auto& button : buttons) {
        const CGRect rect = rectInRoot(button, button->bounds());
        const Pixel material =
            pixelUnder(picture, {rect.origin.x + 4, rect.origin.y + rect.size.height / 2});
        EXPECT_NE(material, wallpaperPixel); // the button's material shows
        EXPECT_TRUE(drawsInside(picture, button->titleLabel(), material));
    }
}

TEST_F(RenderedLockScreen, ShowsTheWidgetsHeaderInCapitalsInRoundedPlattersOnTheTodayView) {
    const auto widget = screen.addWidget({.name = "Weather", .icon = solidIcon(255, 149, 0)});
    settle();
    const lumin::graphics::Bitmap picture = ViewRenderer(scale).render(screen.todayView()).value();
    const auto header = objc::cast<MTPlatterHeaderContentView>(
        objc::cast<UIView>(widget->subviews()->lastObject()));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->titleLabel()->text()->utf8(), "WEATHER");
    EXPECT_EQ(widget->title()->utf8(), "Weather") << "the name stays as given";
    const CGRect icon = rectInRoot(header->iconView(), header->iconView()->bounds());
    EXPECT_EQ(pixelUnder(picture, CGPoint{icon.origin.x + 10, icon.origin.y + 10}),
              (Pixel{255, 149, 0, 255}));
    const CGRect platter = rectInRoot(widget, widget->bounds());
    EXPECT_TRUE(drawsInside(picture, header->titleLabel(),
                            pixelUnder(picture, {platter.origin.x + 200, platter.origin.y + 3})));
    // The platter's top corner shows the Today view's dimmed wallpaper, its
    // rounded edge beside it.
    const Rgba dimmed = over(Rgba{0, 0, 0, SBTodayView::dimming}, wallpaperColour);
    expectNear(pixelUnder(picture, platter.origin), dimmed);
    EXPECT_NE(pixelUnder(picture, {platter.origin.x + 20, platter.origin.y + 1}),
              pixelUnder(picture, platter.origin));
}

TEST_F(RenderedLockScreen, ShowsTheMediaItemsArtworkTitleAndArtistOnItsMaterial) {
    lumin::mediaremote::NowPlaying::setTrack(
        lumin::mediaremote::Track{"Blue in Green", "Miles Davis",
                                  lumin::graphics::testing::uniformRgbPng(8, 8, {200, 30, 60})});
    const auto item = screen.showMediaItem();
    settle();
    const auto header = item->headerView();
    ASSERT_TRUE(header->artworkView());
    EXPECT_EQ(header->titleLabel()->text()->utf8(), "Blue in Green");
    EXPECT_EQ(header->artistLabel()->text()->utf8(), "Miles Davis");
    const lumin::graphics::Bitmap picture = pictureOfThePage();

    const CGRect artwork = rectInRoot(header->artworkView(), header->artworkView()->bounds());
    EXPECT_EQ(pixelUnder(picture, {artwork.origin.x + artwork.size.width / 2,
                                   artwork.origin.y + artwork.size.height / 2}),
              (Pixel{200, 30, 60, 255}));
    // Rounded: its corner shows the platter's material instead.
    EXPECT_NE(pixelUnder(picture, artwork.origin), (Pixel{200, 30, 60, 255}));

    const CGRect platter = rectInRoot(item, item->bounds());
    const CGPoint probe{platter.origin.x + platter.size.width - 20,
                        platter.origin.y + platter.size.height - 6};
    const auto backdrop =
        MTMaterialView::defaultLook(MTMaterialRecipeControls, UIUserInterfaceStyleLight).backdrop;
    ASSERT_TRUE(backdrop);
    const Pixel material = pixelUnder(picture, probe);
    expectNear(material, over(*backdrop, wallpaperColour));
    EXPECT_TRUE(drawsInside(picture, header->titleLabel(), material));
    EXPECT_TRUE(drawsInside(picture, header->artistLabel(), material));
}

TEST_F(RenderedLockScreen, ShowsTheClockAndDateTheHostSets) {
    settle();
    const auto& sheet = screen.coverSheet();
    EXPECT_EQ(sheet->timeLabel()->text()->utf8(), CSCoverSheetView::defaultTime);
    EXPECT_EQ(sheet->dateLabel()->text()->utf8(), CSCoverSheetView::defaultDate);
    lumin::graphics::Bitmap picture = ViewRenderer(scale).render(sheet).value();
    EXPECT_TRUE(drawsInside(picture, sheet->timeLabel(), wallpaperPixel));
    EXPECT_TRUE(drawsInside(picture, sheet->dateLabel(), wallpaperPixel));
    // The time first, the date under it, and the list below both.
    EXPECT_LT(CGRectGetMidY(sheet->timeLabel()->frame()), sheet->dateLabel()->frame().origin.y);
    EXPECT_LE(CGRectGetMaxY(sheet->dateLabel()->frame()),
              sheet->notificationListView()->frame().origin.y);

    // A wider time gets a wider line of ink, on the same layout pass.
    const CGFloat narrow = sheet->timeLabel()->sizeThatFits(CGSizeZero).width;
    screen.setClock("12:30", "Friday, June 29");
    settle();
    EXPECT_GT(sheet->timeLabel()->sizeThatFits(CGSizeZero).width, narrow);
    EXPECT_EQ(sheet->dateLabel()->text()->utf8(), "Friday, June 29");
}

TEST_F(RenderedLockScreen, FillsThePageWithTheWallpaper) {
    settle();
    const lumin::graphics::Bitmap picture = pictureOfThePage();
    EXPECT_EQ(picture.width(), 1125);
    EXPECT_EQ(picture.height(), 2436);
    EXPECT_EQ(pixelAt(picture, 0, 0), wallpaperPixel);
    EXPECT_EQ(pixelAt(picture, 1124, 2435), wallpaperPixel);
}

// Stripes of black and white, each two points wide at the wallpaper's own
// size (one pixel a point), so that a blur shows as their mean.
Ref<UIImage> stripedWallpaper() {
    const int width = 375;
    const int height = 812;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t level = (x / 2) % 2 == 0 ? 0 : 255;
            rgba.insert(rgba.end(), {level, level, level, 255});
        }
    }
    return UIImage::fromBitmap(lumin::graphics::testing::bitmapOf(width, height, rgba));
}

TEST(TodayView, BlursAndDimsTheWallpaperWhileTheLockScreenShowsItSharp) {
    LockScreen screen{CGRectMake(0, 0, 375, 812)};
    screen.setWallpaper(stripedWallpaper());
    settle();
    const lumin::graphics::Bitmap today = ViewRenderer(scale).render(screen.todayView()).value();
    const lumin::graphics::Bitmap lock = ViewRenderer(scale).render(screen.coverSheet()).value();
    // A row of the page's lower half, where neither page draws anything
    // over its wallpaper, edge to edge: no seam at either side.
    const int y = static_cast<int>(700 * scale);
    int todayLowest = 255, todayHighest = 0, lockLowest = 255, lockHighest = 0;
    for (int x = 0; x < today.width(); ++x) {
        const int todayLevel = pixelAt(today, x, y).green;
        const int lockLevel = pixelAt(lock, x, y).green;
        todayLowest = std::min(todayLowest, todayLevel);
        todayHighest = std::max(todayHighest, todayLevel);
        lockLowest = std::min(lockLowest, lockLevel);
        lockHighest = std::max(lockHighest, lockLevel);
    }
    EXPECT_LT(lockLowest, 10);
    EXPECT_GT(lockHighest, 245);
    // Blurred to the stripes' mean, then dimmed by the page's black.
    const double expected = 255 * 0.5 * (1 - SBTodayView::dimming);
    EXPECT_NEAR(todayLowest, expected, 6);
    EXPECT_NEAR(todayHighest, expected, 6);
}

// ---- texts follow the interface style --------------------------------------------------

TEST(PlatterTexts, AreBlackInLightStyleAndWhiteInDarkStyle) {
    LockScreen screen{CGRectMake(0, 0, 375, 812)};
    const auto cell = screen.addNotification(
        {.appIdentifier = "a.b", .title = "T", .message = "M", .actionTitles = {"Reply"}});
    const auto widget = screen.addWidget({.name = "W"});
    settle();
    const auto platter = screen.notificationPlatters().front();
    const auto button = objectsOf<NCNotificationListCellActionButton>(
        objc::cast<UIStackView>(cell->actionButtonsView()->buttonsStackView())
            ->arrangedSubviews())[0];
    auto inks = [&] {
        return std::vector<Ref<UIColor>>{
            platter->notificationContentView()->primaryLabel()->textColor(),
            platter->notificationContentView()->secondaryLabel()->textColor(),
            button->titleLabel()->textColor(),
        };
    };
    auto greyOf = [](const Ref<UIColor>& color) {
        double white = -1;
        double alpha = -1;
        color->getWhite(&white, &alpha);
        return std::pair{white, alpha};
    };
    for (const auto& ink : inks()) {
        EXPECT_EQ(greyOf(ink), (std::pair{0.0, 1.0}));
    }
    EXPECT_EQ(greyOf(platter->headerContentView()->titleLabel()->textColor()).first, 0.0);
    screen.pagesView()->setOverrideUserInterfaceStyle(UIUserInterfaceStyleDark);
    for (const auto& ink : inks()) {
        EXPECT_EQ(greyOf(ink), (std::pair{1.0, 1.0}));
    }
    EXPECT_EQ(greyOf(platter->headerContentView()->titleLabel()->textColor()).first, 1.0);
    const auto widgetHeader = objc::cast<MTPlatterHeaderContentView>(
        objc::cast<UIView>(widget->subviews()->lastObject()));
    EXPECT_EQ(greyOf(widgetHeader->titleLabel()->textColor()).first, 1.0);
}

} // namespace
