// The lock screen's chrome on each phone: the status bar, the padlock, the
// time above the date, the foot's controls for the kind of phone, and the
// Today view beside it with the widget platters.

#include "SpringBoardTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/springboard/CSCoverSheetView.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/springboard/CSQuickActionsButton.h"
#include "platform/springboard/CSStatusBarView.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/SBTodayView.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/DeviceModel.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/platform/uikit/render/RenderTesting.h"

#include <gtest/gtest.h>
#include <string>

using lumin::render_test::drawsIn;
using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::springboard::LockScreen;
using lumin::springboard_test::settle;
using lumin::uikit::DeviceModel;
using lumin::uikit::deviceModels;

namespace lumin::uikit {
// Test names and failures name the phone.
void PrintTo(const DeviceModel& model, std::ostream* os) {
    *os << model.name;
}
} // namespace lumin::uikit

namespace {

// Whether `outer` holds `inner` whole (both in one view's points).
bool contains(CGRect outer, CGRect inner) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) &&
           CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

// Each test runs on one phone and gives the display back as it found it.
class OnEachPhone : public testing::TestWithParam<DeviceModel> {
protected:
    ~OnEachPhone() override { UIScreen::mainScreen()->setDevice(lumin::uikit::defaultDeviceModel); }

    const DeviceModel& device = GetParam();
    // Set before the lock screen is made, which takes the screen's size.
    const bool deviceSet = (UIScreen::mainScreen()->setDevice(device), true);
    LockScreen screen;
};

TEST_P(OnEachPhone, FillsTheScreenWithTwoPagesTheTodayViewLeftOfTheLockScreen) {
    const CGSize size = device.size;
    EXPECT_EQ(UIScreen::mainScreen()->bounds().size, size);
    EXPECT_EQ(UIScreen::mainScreen()->scale(), device.scale);
    EXPECT_EQ(screen.window()->frame(), (CGRect{CGPointZero, size}));
    EXPECT_EQ(screen.todayView()->frame(), (CGRect{CGPointZero, size}));
    EXPECT_EQ(screen.coverSheet()->frame(), CGRectMake(size.width, 0, size.width, size.height));
    EXPECT_EQ(screen.pagesView()->bounds().size, CGSizeMake(2 * size.width, size.height));
    // A cell swiped open runs off the lock screen's edge, never onto the Today view.
    EXPECT_TRUE(screen.coverSheet()->clipsToBounds());
    EXPECT_TRUE(screen.todayView()->clipsToBounds());
}

TEST_P(OnEachPhone, PutsTheStatusBarThePadlockTheTimeThenTheDateDownTheTop) {
    settle();
    const auto& sheet = screen.coverSheet();
    const CGFloat width = device.size.width;
    const CGRect bar = sheet->statusBar()->frame();
    EXPECT_EQ(bar, CGRectMake(0, 0, width, device.faceID ? 44 : 20));

    // The time on the left, the glyphs on the right, all inside the bar.
    const auto& status = sheet->statusBar();
    const CGRect time = status->timeLabel()->frame();
    EXPECT_TRUE(contains(status->bounds(), time)) << testing::PrintToString(time);
    CGFloat left = CGRectGetMaxX(time);
    for (const Ref<CSGlyphView>& glyph :
         {status->signalView(), status->wifiView(), status->batteryView()}) {
        EXPECT_TRUE(contains(status->bounds(), glyph->frame()))
            << testing::PrintToString(glyph->frame());
        EXPECT_GT(glyph->frame().origin.x, left) << "left to right: time, signal, Wi-Fi, battery";
        left = CGRectGetMaxX(glyph->frame());
    }
    EXPECT_GT(status->batteryView()->frame().origin.x, width * 3 / 4);
    if (device.faceID) {
        // In the ears either side of the notch.
        const CGFloat ear = (width - device.notchWidth) / 2;
        EXPECT_LE(CGRectGetMaxX(time), ear);
        EXPECT_GE(status->signalView()->frame().origin.x, width - ear);
    }

    // The padlock centred under the bar, the time under it, the date under
    // the time, the list under the date.
    const CGRect padlock = sheet->padlockView()->frame();
    EXPECT_EQ(CGRectGetMidX(padlock), width / 2);
    EXPECT_GE(padlock.origin.y, CGRectGetMaxY(bar));
    const CGRect clock = sheet->timeLabel()->frame();
    const CGRect date = sheet->dateLabel()->frame();
    EXPECT_GE(clock.origin.y, CGRectGetMaxY(padlock));
    EXPECT_GT(date.origin.y, CGRectGetMidY(clock)) << "the date under the time";
    EXPECT_GE(sheet->notificationListView()->frame().origin.y, CGRectGetMaxY(date));
    EXPECT_GT(clock.size.height, 2.5 * date.size.height) << "a large time over a small date";
}

TEST_P(OnEachPhone, ShowsTheFootOfItsKindAtThePagesBottomHoweverTall) {
    const auto& sheet = screen.coverSheet();
    for (const CGFloat height : {device.size.height, 2 * device.size.height}) {
        SCOPED_TRACE(height);
        screen.setPageHeight(height);
        settle();
        const CGFloat width = device.size.width;
        EXPECT_EQ(sheet->torchButton()->isHidden(), !device.faceID);
        EXPECT_EQ(sheet->cameraButton()->isHidden(), !device.faceID);
        EXPECT_EQ(sheet->homeIndicator()->isHidden(), !device.faceID);
        EXPECT_EQ(sheet->unlockHintLabel()->isHidden(), device.faceID);
        if (device.faceID) {
            // Two 50-point circles in the bottom corners, the indicator
            // centred between them 8 points above the edge.
            const CGRect torch = sheet->torchButton()->frame();
            const CGRect camera = sheet->cameraButton()->frame();
            EXPECT_EQ(torch.size, CGSizeMake(50, 50));
            EXPECT_EQ(camera.size, CGSizeMake(50, 50));
            EXPECT_LT(CGRectGetMaxX(torch), width / 3);
            EXPECT_EQ(torch.origin.x, width - CGRectGetMaxX(camera)) << "mirrored";
            EXPECT_EQ(torch.origin.y, camera.origin.y);
            EXPECT_GT(torch.origin.y, height - 120);
            EXPECT_EQ(sheet->torchButton()->layer()->cornerRadius(), 25);
            EXPECT_EQ(sheet->homeIndicator()->frame(),
                      CGRectMake((width - 134) / 2, height - 8 - 5, 134, 5));
            EXPECT_GT(sheet->homeIndicator()->frame().origin.y, CGRectGetMaxY(torch));
        } else {
            const CGRect hint = sheet->unlockHintLabel()->frame();
            EXPECT_EQ(sheet->unlockHintLabel()->text()->utf8(), "Press home to open");
            EXPECT_EQ(CGRectGetMidX(hint), width / 2);
            EXPECT_LE(CGRectGetMaxY(hint), height);
            EXPECT_GT(hint.origin.y, height - 50);
        }
    }
}

TEST_P(OnEachPhone, AsksForAPageTallEnoughThatTheFootCoversNoPlatter) {
    for (int i = 0; i < 9; ++i) {
        screen.addNotification({.appIdentifier = "com.example.app", .title = std::to_string(i)});
    }
    screen.showMediaItem();
    settle();
    const CGFloat height = screen.heightForContent();
    EXPECT_GT(height, device.size.height) << "nine platters run past one screen";
    screen.setPageHeight(height);
    settle();
    const auto& sheet = screen.coverSheet();
    const CGFloat lastPlatter = CGRectGetMaxY(sheet->notificationListView()->frame());
    const Ref<UIView> firstOfTheFoot =
        device.faceID ? Ref<UIView>(sheet->torchButton()) : Ref<UIView>(sheet->unlockHintLabel());
    EXPECT_GE(firstOfTheFoot->frame().origin.y, lastPlatter);
}

TEST_P(OnEachPhone, KeepsTheWidgetPlattersInTheTodayViewUnderItsDateWithCapitalHeaders) {
    const auto weather = screen.addWidget({.name = "Weather"});
    const auto calendar = screen.addWidget({.name = "Calendar"});
    screen.setClock("10:09", "Friday, June 29");
    settle();
    const auto& today = screen.todayView();
    EXPECT_EQ(today->widgetStackView()->arrangedSubviews()->count(), 2u);
    EXPECT_EQ(weather->superview(), today->widgetStackView());
    EXPECT_EQ(calendar->superview(), today->widgetStackView());
    EXPECT_EQ(today->dateLabel()->text()->utf8(), "Friday, June 29");
    EXPECT_EQ(today->statusBar()->timeLabel()->text()->utf8(), "10:09");
    EXPECT_EQ(screen.coverSheet()->statusBar()->timeLabel()->text()->utf8(), "10:09");
    EXPECT_GE(today->widgetStackView()->frame().origin.y,
              CGRectGetMaxY(today->dateLabel()->frame()));
    EXPECT_GE(today->dateLabel()->frame().origin.y, CGRectGetMaxY(today->statusBar()->frame()));
    EXPECT_EQ(today->widgetStackView()->frame().size.width, device.size.width - 16);
    const struct {
        Ref<WGWidgetPlatterView> platter;
        std::string header;
    } cases[] = {{weather, "WEATHER"}, {calendar, "CALENDAR"}};
    for (const auto& c : cases) {
        const auto header = objc::cast<MTPlatterHeaderContentView>(
            objc::cast<UIView>(c.platter->subviews()->lastObject()));
        ASSERT_TRUE(header);
        EXPECT_EQ(header->titleLabel()->text()->utf8(), c.header);
    }
    EXPECT_EQ(screen.widgetPlatters(), (std::vector{weather, calendar}));
}

INSTANTIATE_TEST_SUITE_P(Phones, OnEachPhone, testing::ValuesIn(deviceModels),
                         [](const testing::TestParamInfo<DeviceModel>& info) {
                             return "iPhone" + std::string(info.param.name);
                         });

// The chrome as drawn: each glyph puts white ink where it stands, on the
// wallpaper, in the picture of both pages.
TEST(LockScreenChrome, DrawsEveryGlyphInWhiteOnTheWallpaper) {
    LockScreen screen;
    const Pixel wallpaper{0, 0, 0, 255};
    screen.setWallpaper(
        UIImage::fromBitmap(lumin::graphics::testing::uniformBitmap(10, 20, {0, 0, 0, 255})));
    settle();
    const double scale = 2;
    const lumin::graphics::Bitmap picture =
        lumin::uikit::ViewRenderer(scale).render(screen.pagesView()).value();
    const CGSize size = UIScreen::mainScreen()->bounds().size;
    EXPECT_EQ(picture.width(), 2 * size.width * scale);

    const auto& sheet = screen.coverSheet();
    const auto& status = sheet->statusBar();
    const struct {
        std::string name;
        Ref<UIView> view;
    } cases[] = {
        {"signal", status->signalView()},
        {"Wi-Fi", status->wifiView()},
        {"battery", status->batteryView()},
        {"padlock", sheet->padlockView()},
        {"torch", sheet->torchButton()->glyphView()},
        {"camera", sheet->cameraButton()->glyphView()},
        {"home indicator", sheet->homeIndicator()},
        {"Today view's battery", screen.todayView()->statusBar()->batteryView()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGRect rect = c.view->bounds();
        for (Ref<UIView> at = c.view; at && at != screen.pagesView(); at = at->superview()) {
            rect.origin.x += at->frame().origin.x;
            rect.origin.y += at->frame().origin.y;
        }
        const int x0 = static_cast<int>(rect.origin.x * scale);
        const int y0 = static_cast<int>(rect.origin.y * scale);
        const int x1 = static_cast<int>(CGRectGetMaxX(rect) * scale);
        const int y1 = static_cast<int>(CGRectGetMaxY(rect) * scale);
        EXPECT_TRUE(drawsIn(picture, x0, y0, x1, y1, wallpaper));
        // Its brightest pixel is white: the glyph itself, not only the button's circle.
        bool white = false;
        for (int y = y0; y < y1 && !white; ++y) {
            for (int x = x0; x < x1 && !white; ++x) {
                white = pixelAt(picture, x, y) == Pixel{255, 255, 255, 255};
            }
        }
        EXPECT_TRUE(white);
    }
}

} // namespace
