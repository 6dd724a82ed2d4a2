/*
 * Tests a switch: its fixed 51 × 31 size however it is made or framed, its default and set
 * colours, and its response to touches sent through a window. The SwitchTaps fixture puts the
 * switch in a window and records its control events in a Log through an ActionRecorder. It also
 * clears the animation log, so each test sees only its own actions and animations. Cases inside
 * one test share the fixture's switch, so each case resets enabled, on and the log before its
 * touches.
 */
#include "platform/uikit/UISwitch.h"

#include "ControlTesting.h"
#include "GeometryPrinting.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using lumin::uikit::AnimationLog;
using lumin::uikit_test::ActionRecorder;
using lumin::uikit_test::Finger;
using lumin::uikit_test::Heard;
using lumin::uikit_test::Log;

TEST(SwitchSize, ItKeepsItsOwnSizeHoweverItIsFramed) {
    struct Case {
        const char* name;
        std::function<Ref<UISwitch>()> make;
        CGRect expected;
    };
    // Every case expects the 51 × 31 size, while the requested origin survives. The 200 × 100 and
    // 10 × 10 requests are overridden, and a switch made without create gets the size from
    // sizeToFit.
    const Case cases[] = {
        {"made with a frame",
         [] {
             return UISwitch::create({{5, 6}, {200, 100}});
         },
         {{5, 6}, {51, 31}}},
        {"made with no frame", [] { return UISwitch::create(); }, {{0, 0}, {51, 31}}},
        {"framed later",
         [] {
             auto toggle = UISwitch::create();
             toggle->setFrame({{7, 8}, {10, 10}});
             return toggle;
         },
         {{7, 8}, {51, 31}}},
        {"made bare, sized to fit",
         [] {
             auto toggle = objc::make<UISwitch>();
             toggle->sizeToFit();
             return toggle;
         },
         {{0, 0}, {51, 31}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make()->frame(), c.expected);
    }
    // The offered 300 × 300 makes no difference.
    EXPECT_EQ(UISwitch::create()->sizeThatFits({300, 300}), (CGSize{51, 31}));
}

TEST(SwitchColours, NoneMeansTheSystemGreenTrackAndAWhiteThumb) {
    const Ref<UISwitch> toggle = UISwitch::create();
    // Unset tints read as null, while the current accessors report the effective colours: the
    // green below for the track and white for the thumb.
    EXPECT_FALSE(toggle->onTintColor());
    EXPECT_FALSE(toggle->thumbTintColor());
    EXPECT_TRUE(
        toggle->currentOnTintColor()->isEqual(UIColor::colorWithRed(0.204, 0.780, 0.349, 1)));
    EXPECT_TRUE(toggle->currentThumbTintColor()->isEqual(UIColor::whiteColor()));

    // Once set, the current accessors return exactly the set colours.
    toggle->setOnTintColor(UIColor::systemOrangeColor());
    toggle->setThumbTintColor(UIColor::blackColor());
    EXPECT_TRUE(toggle->currentOnTintColor()->isEqual(UIColor::systemOrangeColor()));
    EXPECT_TRUE(toggle->currentThumbTintColor()->isEqual(UIColor::blackColor()));
}

// window 320 × 200 > switch at (20, 20).
class SwitchTaps : public ::testing::Test {
protected:
    void SetUp() override {
        // The switch at (20, 20), sized 51 × 31, covers x 20–71 and y 20–51 in the window. The
        // points below are chosen inside and outside that area.
        window->setFrame({{0, 0}, {320, 200}});
        window->addSubview(toggle);
        // Each event is logged under its selector name, in the order the switch sends it.
        recorder->listenTo(toggle, {{"down:", UIControlEventTouchDown},
                                    {"changed:", UIControlEventValueChanged},
                                    {"upInside:", UIControlEventTouchUpInside},
                                    {"upOutside:", UIControlEventTouchUpOutside}});
        // Cleared, so latest() can only be an animation made during this test.
        AnimationLog::main().clear();
    }

    // What the latest animation changed, as (view, property) pairs.
    static std::vector<std::pair<const UIView*, std::string>> animated() {
        std::vector<std::pair<const UIView*, std::string>> changes;
        // latest() is null when nothing has been animated since the clear, which gives an empty
        // list.
        if (const auto* latest = AnimationLog::main().latest()) {
            for (const auto& change : latest->changes) {
                changes.emplace_back(change.view, change.property);
            }
        }
        return changes;
    }

    Heard heard(const char* action, bool on) const {
        // The value is 1.0 for on and 0.0 for off. Cases give the state when each event is heard:
        // down: carries the state before the tap, while changed: and upInside: carry the state
        // after it.
        return {"switch", action, toggle.get(), false, on ? 1.0 : 0.0};
    }

    Log log;
    Ref<UIWindow> window = objc::make<UIWindow>();
    // The zero size is requested, yet the switch still takes 51 × 31, as SwitchSize shows.
    Ref<UISwitch> toggle = UISwitch::create({{20, 20}, {0, 0}});
    Ref<ActionRecorder> recorder = ActionRecorder::make("switch", log);
};

constexpr CGPoint onTheSwitch{30, 30};
constexpr CGPoint alsoOnTheSwitch{65, 45};
constexpr CGPoint offTheSwitch{200, 150};

TEST_F(SwitchTaps, ATapTurnsItOverAndSaysSoBeforeTheTouchUp) {
    struct Case {
        const char* name;
        bool enabled;
        bool startsOn;
        std::vector<Finger> finger;
        bool endsOn;
        Log expected;
    };
    // A tap sends changed: between down: and upInside:. A finger lifted outside sends upOutside:
    // and leaves the state unchanged. A cancel sends only down:, and a disabled switch sends
    // nothing.
    const Case cases[] = {
        {"off, tapped",
         true,
         false,
         {{UITouchPhaseBegan, onTheSwitch}, {UITouchPhaseEnded, onTheSwitch}},
         true,
         {heard("down:", false), heard("changed:", true), heard("upInside:", true)}},
        {"on, tapped",
         true,
         true,
         {{UITouchPhaseBegan, onTheSwitch}, {UITouchPhaseEnded, onTheSwitch}},
         false,
         {heard("down:", true), heard("changed:", false), heard("upInside:", false)}},
        {"a finger that moves but lifts on it",
         true,
         false,
         {{UITouchPhaseBegan, onTheSwitch},
          {UITouchPhaseMoved, alsoOnTheSwitch},
          {UITouchPhaseEnded, alsoOnTheSwitch}},
         true,
         {heard("down:", false), heard("changed:", true), heard("upInside:", true)}},
        {"lifted off it",
         true,
         false,
         {{UITouchPhaseBegan, onTheSwitch},
          {UITouchPhaseMoved, offTheSwitch},
          {UITouchPhaseEnded, offTheSwitch}},
         false,
         {heard("down:", false), heard("upOutside:", false)}},
        {"cancelled",
         true,
         false,
         {{UITouchPhaseBegan, onTheSwitch}, {UITouchPhaseCancelled, onTheSwitch}},
         false,
         {heard("down:", false)}},
        {"disabled",
         false,
         false,
         {{UITouchPhaseBegan, onTheSwitch}, {UITouchPhaseEnded, onTheSwitch}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toggle->setEnabled(c.enabled);
        toggle->setOn(c.startsOn);
        log.clear();
        for (const Finger& finger : c.finger) {
            // Each finger step goes in a separate touch call, so a moved step arrives apart from
            // the began and ended steps.
            lumin::uikit_test::touch(window, {finger});
        }
        EXPECT_EQ(toggle->isOn(), c.endsOn);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(SwitchTaps, TurningItFromCodeSendsNothingAndAnimatesOnlyWhenAsked) {
    toggle->setOn(true);
    EXPECT_TRUE(toggle->isOn());
    // A plain setOn records no animation, since SetUp cleared the log.
    EXPECT_EQ(AnimationLog::main().latest(), nullptr);

    toggle->setOnAnimated(false, true);
    EXPECT_FALSE(toggle->isOn());
    // The second argument asks for animation. The animation changes only the switch's "on"
    // property.
    EXPECT_EQ(animated(), (decltype(animated()){{toggle.get(), "on"}}));

    toggle->setOnAnimated(true, false);
    EXPECT_TRUE(toggle->isOn());
    // None of the calls from code produced a control event.
    EXPECT_TRUE(log.empty());
}

TEST_F(SwitchTaps, ATapAnimatesTheThumb) {
    lumin::uikit_test::touch(window,
                             {{UITouchPhaseBegan, onTheSwitch}, {UITouchPhaseEnded, onTheSwitch}});
    EXPECT_TRUE(toggle->isOn());
    // A tap records the same single "on" change as an animated setOnAnimated.
    EXPECT_EQ(animated(), (decltype(animated()){{toggle.get(), "on"}}));
}

} // namespace
