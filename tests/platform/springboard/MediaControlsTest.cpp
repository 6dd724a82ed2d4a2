// The media item's controls under its header: the time scrubber, the
// transport buttons and the volume slider, laid out inside the platter, fed
// by MediaRemote's now-playing information and coloured for the style.

#include "SpringBoardTesting.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/springboard/MediaControlsHeaderView.h"
#include "platform/springboard/MediaControlsTimeControl.h"
#include "platform/springboard/MediaControlsTransportStackView.h"
#include "platform/springboard/MediaControlsVolumeContainerView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/render/UILabel.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using lumin::mediaremote::NowPlaying;
using lumin::mediaremote::PlaybackTimes;
using lumin::mediaremote::Track;
using lumin::springboard::platterPrimaryTextColor;
using lumin::springboard::platterSecondaryTextColor;
using lumin::springboard_test::settle;

namespace {

constexpr double unknown = -1;

std::string textOf(const Ref<UILabel>& label) {
    return label->text() ? label->text()->utf8() : "(none)";
}

bool contains(CGRect outer, CGRect inner) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           CGRectGetMaxX(inner) <= CGRectGetMaxX(outer) &&
           CGRectGetMaxY(inner) <= CGRectGetMaxY(outer);
}

CGFloat midX(CGRect rect) {
    return rect.origin.x + rect.size.width / 2;
}

// An item at the height it asks for, inside a window so that it follows the
// display's style, showing what plays.
struct ShownItem {
    Ref<UIWindow> window = objc::make<UIWindow>();
    Ref<CSAdjunctItemView> item;

    explicit ShownItem(CGFloat width) {
        item = CSAdjunctItemView::create();
        window->addSubview(item);
        settle();
        item->setFrame(CGRectMake(0, 0, width, item->sizeThatFits(CGSizeMake(width, 0)).height));
        settle();
    }
};

Track playingTrack() {
    return {"Night Drive", "The Generated Band",
            lumin::graphics::testing::uniformRgbPng(8, 8, {200, 30, 60})};
}

// The item's widths on the phones' screens of 320, 375 and 414 points: the
// screen less the item's side insets.
class MediaControlsLayout : public ::testing::TestWithParam<CGFloat> {};

TEST_P(MediaControlsLayout, StackUnderTheHeaderInOrderWithinThePlattersInsets) {
    NowPlaying::setTrack(playingTrack(), {.duration = 225, .elapsed = 83});
    const CGFloat width = GetParam() - 16;
    ShownItem shown(width);
    const auto& item = shown.item;
    const Ref<UIView> content = item->platterView()->customContentView();
    const CGRect header = item->headerView()->frame();
    const std::pair<const char*, Ref<UIView>> controls[] = {
        {"time", item->timeControl()},
        {"transport", item->transportStackView()},
        {"volume", item->volumeContainerView()},
    };

    CGFloat top = CGRectGetMaxY(header);
    for (const auto& [name, control] : controls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(control->superview(), content);
        const CGRect frame = control->frame();
        // Each right under the one before, at the platter's text inset.
        EXPECT_EQ(frame.origin.y, top);
        EXPECT_EQ(frame.origin.x, CSAdjunctItemView::controlsInset);
        EXPECT_EQ(CGRectGetMaxX(frame), width - CSAdjunctItemView::controlsInset);
        EXPECT_GT(frame.size.height, 0);
        // Every part drawn inside its control.
        const Ref<NSArray> parts = control->subviews();
        ASSERT_GT(parts->count(), 0u);
        for (std::size_t i = 0; i < parts->count(); ++i) {
            const CGRect part = objc::cast<UIView>(parts->objectAtIndex(i))->frame();
            EXPECT_TRUE(contains(control->bounds(), part))
                << "part " << i << " " << testing::PrintToString(part);
        }
        top = CGRectGetMaxY(frame);
    }
    // The item is as tall as its content and a margin under the last control.
    EXPECT_EQ(item->frame().size.height, top + CSAdjunctItemView::bottomInset);
    EXPECT_EQ(content->frame(), item->bounds());

    // The transport's buttons centred in a row, the middle one the largest.
    const auto& transport = item->transportStackView();
    const CGRect left = transport->leftButton()->frame();
    const CGRect middle = transport->middleButton()->frame();
    const CGRect right = transport->rightButton()->frame();
    EXPECT_DOUBLE_EQ(midX(middle), transport->bounds().size.width / 2);
    EXPECT_DOUBLE_EQ(midX(middle) - midX(left), midX(right) - midX(middle));
    EXPECT_LT(CGRectGetMaxX(left), middle.origin.x);
    EXPECT_LT(CGRectGetMaxX(middle), right.origin.x);
    EXPECT_GT(middle.size.height, left.size.height);

    // The volume: the quiet speaker, the track, the loud speaker, left to right.
    const auto& volume = item->volumeContainerView();
    EXPECT_LT(CGRectGetMaxX(volume->minimumSpeaker()->frame()),
              volume->trackView()->frame().origin.x);
    EXPECT_LT(CGRectGetMaxX(volume->trackView()->frame()),
              volume->maximumSpeaker()->frame().origin.x);
    EXPECT_EQ(volume->minimumSpeaker()->glyph(), CSGlyphView::Glyph::speakerLow);
    EXPECT_EQ(volume->maximumSpeaker()->glyph(), CSGlyphView::Glyph::speakerHigh);

    // The scrubber: the elapsed time under the track's left end, the
    // remaining under its right end, the filled part as far as playback.
    const auto& time = item->timeControl();
    const CGRect track = time->trackView()->frame();
    EXPECT_EQ(time->elapsedLabel()->frame().origin.x, track.origin.x);
    EXPECT_EQ(CGRectGetMaxX(time->remainingLabel()->frame()), CGRectGetMaxX(track));
    EXPECT_GE(time->elapsedLabel()->frame().origin.y, CGRectGetMaxY(track));
    EXPECT_NEAR(time->elapsedTrackView()->frame().size.width, track.size.width * 83 / 225, 1e-9);
    EXPECT_NEAR(midX(time->knobView()->frame()), track.origin.x + track.size.width * 83 / 225,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(ScreenWidths, MediaControlsLayout, ::testing::Values(320, 375, 414));

TEST(MediaControlsItem, GrowsByTheControlsUnderTheHeader) {
    const auto item = CSAdjunctItemView::create();
    const CGFloat header = item->headerView()->sizeThatFits(CGSizeMake(359, 0)).height;
    const CGFloat controls = MediaControlsTimeControl::height +
                             MediaControlsTransportStackView::height +
                             MediaControlsVolumeContainerView::height;
    EXPECT_EQ(item->sizeThatFits(CGSizeMake(359, 0)),
              CGSizeMake(359, header + controls + CSAdjunctItemView::bottomInset));
}

TEST(MediaControlsItem, ShowsTheTimesAndPauseWhileATrackPlays) {
    struct Case {
        const char* name;
        std::optional<Track> track;
        PlaybackTimes times;
        const char* elapsed;
        const char* remaining;
        CSGlyphView::Glyph middle;
    } cases[] = {
        {"playing, times given",
         playingTrack(),
         {.duration = 225, .elapsed = 83},
         "1:23",
         "-2:22",
         CSGlyphView::Glyph::pause},
        {"playing, no times", playingTrack(), {}, "--:--", "--:--", CSGlyphView::Glyph::pause},
        {"playing, only a duration",
         playingTrack(),
         {.duration = 225, .elapsed = std::nullopt},
         "0:00",
         "-3:45",
         CSGlyphView::Glyph::pause},
        {"nothing plays", std::nullopt, {}, "--:--", "--:--", CSGlyphView::Glyph::play},
    };
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 224));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NowPlaying::setTrack(c.track, c.times);
        settle();
        EXPECT_EQ(textOf(item->timeControl()->elapsedLabel()), c.elapsed);
        EXPECT_EQ(textOf(item->timeControl()->remainingLabel()), c.remaining);
        EXPECT_EQ(item->transportStackView()->middleButton()->glyph(), c.middle);
        EXPECT_EQ(item->transportStackView()->isPlaying(), c.track.has_value());
    }
    NowPlaying::setTrack(std::nullopt);
    settle();
}

TEST(MediaControlsTimeControl, TextsForElapsedAndDuration) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double elapsed, duration;
        const char* elapsedText;
        const char* remainingText;
    } cases[] = {
        {unknown, unknown, "--:--", "--:--"},
        {nan, infinity, "--:--", "--:--"},
        {83, unknown, "1:23", "--:--"},
        {unknown, 225, "0:00", "-3:45"},
        {0, 0, "0:00", "-0:00"},
        {0, 59, "0:00", "-0:59"},
        {59, 60, "0:59", "-0:01"},
        {60, 225, "1:00", "-2:45"},
        {59.9, 60, "0:59", "-0:01"}, // whole seconds: what has fully played
        {0.5, 60.2, "0:00", "-1:01"},
        {3599, 3600, "59:59", "-0:01"},
        {3600, 7325, "1:00:00", "-1:02:05"},
        {36000, 36000, "10:00:00", "-0:00"},
        {300, 225, "3:45", "-0:00"},        // past the end: held at the end
        {-5, 225, "0:00", "-3:45"},         // before the start: unknown, the start
        {1e300, unknown, "--:--", "--:--"}, // no track's: unknown, never a wrapped number
        {83, 1e300, "1:23", "--:--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elapsed << " of " << c.duration);
        EXPECT_EQ(MediaControlsTimeControl::elapsedText(c.elapsed, c.duration), c.elapsedText);
        EXPECT_EQ(MediaControlsTimeControl::remainingText(c.elapsed, c.duration), c.remainingText);
    }

    // What the control shows is what these say, and the track is empty while
    // the duration is unknown.
    const auto control = MediaControlsTimeControl::create(CGRectMake(0, 0, 327, 34));
    control->setDuration(7325);
    control->setElapsedTime(3600);
    settle();
    EXPECT_EQ(textOf(control->elapsedLabel()), "1:00:00");
    EXPECT_EQ(textOf(control->remainingLabel()), "-1:02:05");
    EXPECT_FALSE(control->elapsedTrackView()->isHidden());
    control->setDuration(unknown);
    settle();
    EXPECT_EQ(textOf(control->remainingLabel()), "--:--");
    EXPECT_TRUE(control->elapsedTrackView()->isHidden());
    EXPECT_TRUE(control->knobView()->isHidden());
}

TEST(MediaControlsVolume, TheKnobSitsAtTheVolumeWithinTheTrack) {
    struct Case {
        float asked, kept;
    } cases[] = {{0, 0}, {0.25F, 0.25F}, {1, 1}, {-0.5F, 0}, {3, 1}};
    const auto volume = MediaControlsVolumeContainerView::create(CGRectMake(0, 0, 327, 34));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        volume->setVolume(c.asked);
        settle();
        EXPECT_EQ(volume->volume(), c.kept);
        const CGRect track = volume->trackView()->frame();
        EXPECT_NEAR(volume->filledTrackView()->frame().size.width, track.size.width * c.kept, 1e-4);
        const CGRect knob = volume->knobView()->frame();
        EXPECT_GE(knob.origin.x, track.origin.x);
        EXPECT_LE(CGRectGetMaxX(knob), CGRectGetMaxX(track));
    }
}

class MediaControlsColours : public ::testing::TestWithParam<UIUserInterfaceStyle> {};

TEST_P(MediaControlsColours, FollowTheStyle) {
    const UIUserInterfaceStyle other = GetParam() == UIUserInterfaceStyleDark
                                           ? UIUserInterfaceStyleLight
                                           : UIUserInterfaceStyleDark;
    // Made in the other style, then the display changes: the colours follow.
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(other);
    ShownItem shown(359);
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(GetParam());
    settle();
    const Ref<UIColor> primary = platterPrimaryTextColor(GetParam());
    const Ref<UIColor> secondary = platterSecondaryTextColor(GetParam());
    ASSERT_FALSE(primary->isEqual(platterPrimaryTextColor(other)));

    const auto& time = shown.item->timeControl();
    EXPECT_TRUE(time->elapsedLabel()->textColor()->isEqual(primary));
    EXPECT_TRUE(time->remainingLabel()->textColor()->isEqual(primary));
    EXPECT_TRUE(time->elapsedTrackView()->backgroundColor()->isEqual(primary));
    EXPECT_TRUE(time->knobView()->backgroundColor()->isEqual(primary));
    EXPECT_TRUE(time->trackView()->backgroundColor()->isEqual(secondary));
    const auto& transport = shown.item->transportStackView();
    for (const auto& button :
         {transport->leftButton(), transport->middleButton(), transport->rightButton()}) {
        EXPECT_TRUE(button->color()->isEqual(primary));
    }
    const auto& volume = shown.item->volumeContainerView();
    EXPECT_TRUE(volume->minimumSpeaker()->color()->isEqual(primary));
    EXPECT_TRUE(volume->maximumSpeaker()->color()->isEqual(primary));
    EXPECT_TRUE(volume->filledTrackView()->backgroundColor()->isEqual(primary));
    EXPECT_TRUE(volume->trackView()->backgroundColor()->isEqual(secondary));
}

INSTANTIATE_TEST_SUITE_P(Styles, MediaControlsColours,
                         ::testing::Values(UIUserInterfaceStyleLight, UIUserInterfaceStyleDark),
                         [](const auto& info) {
                             return info.param == UIUserInterfaceStyleDark ? "Dark" : "Light";
                         });

} // namespace
