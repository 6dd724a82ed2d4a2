/*
 * Tests UISlider. The value is kept between the minimum and maximum, and setting it from code
 * sends no action and animates only when asked. sizeToFit fixes the height but keeps the width. A
 * finger's drag is turned into a value and into value-changed actions, and the track tint is
 * worked out from the view tree. ActionRecorder writes each action it hears into a Log, with the
 * sender and value, for the tests to compare. SliderTouches puts a 0 to 100 slider in a window and
 * plays finger steps into it with touch().
 */
#include "platform/uikit/UISlider.h"

#include "ControlTesting.h"
#include "GeometryPrinting.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIWindow.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using lumin::uikit::AnimationLog;
using lumin::uikit_test::ActionRecorder;
using lumin::uikit_test::Finger;
using lumin::uikit_test::Heard;
using lumin::uikit_test::Log;

// Gives rangeOf results == and a readable gtest printout, so a failed case shows all three
// numbers.
struct Range {
    float minimum;
    float maximum;
    float value;
    friend bool operator==(const Range&, const Range&) = default;
    friend void PrintTo(const Range& range, std::ostream* os) {
        *os << "[" << range.minimum << ", " << range.maximum << "] at " << range.value;
    }
};

Range rangeOf(const UISlider& slider) {
    return {slider.minimumValue(), slider.maximumValue(), slider.value()};
}

// Worked cases: NaN is ignored and the value stays 0.5. Raising the minimum to 5 past the maximum
// of 1 makes all three 5. A maximum of −3 below the minimum of 0 pulls the minimum and the value
// to −3 as well. Widening the range leaves 0.5 alone.
TEST(SliderValue, StaysBetweenTheBounds) {
    struct Case {
        const char* name;
        std::function<void(UISlider&)> steps;
        Range expected;
    };
    const Case cases[] = {
        {"the defaults", [](UISlider&) {}, {0, 1, 0}},
        {"a value inside", [](UISlider& s) { s.setValue(0.25f); }, {0, 1, 0.25f}},
        {"a value above", [](UISlider& s) { s.setValue(7); }, {0, 1, 1}},
        {"a value below", [](UISlider& s) { s.setValue(-7); }, {0, 1, 0}},
        {"an infinite value", [](UISlider& s) { s.setValue(INFINITY); }, {0, 1, 1}},
        {"not a number",
         [](UISlider& s) {
             s.setValue(0.5f);
             s.setValue(std::numeric_limits<float>::quiet_NaN());
         },
         {0, 1, 0.5f}},
        {"the minimum raised past the value",
         [](UISlider& s) {
             s.setValue(0.5f);
             s.setMinimumValue(0.8f);
         },
         {0.8f, 1, 0.8f}},
        {"the maximum lowered past the value",
         [](UISlider& s) {
             s.setValue(0.5f);
             s.setMaximumValue(0.2f);
         },
         {0, 0.2f, 0.2f}},
        {"the minimum raised past the maximum",
         [](UISlider& s) {
             s.setValue(0.5f);
             s.setMinimumValue(5);
         },
         {5, 5, 5}},
        {"the maximum lowered past the minimum",
         [](UISlider& s) {
             s.setMaximumValue(-3);
             s.setValue(1);
         },
         {-3, -3, -3}},
        {"a wider range keeps the value",
         [](UISlider& s) {
             s.setValue(0.5f);
             s.setMaximumValue(100);
             s.setMinimumValue(-100);
         },
         {-100, 100, 0.5f}},
        {"animated, clamped too", [](UISlider& s) { s.setValueAnimated(2, true); }, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh slider for each case, so earlier steps cannot carry over.
        const Ref<UISlider> slider = UISlider::create({{0, 0}, {200, 31}});
        c.steps(*slider.get());
        EXPECT_EQ(rangeOf(*slider.get()), c.expected);
    }
}

TEST(SliderValue, SettingItFromCodeSendsNothingAndAnimatesOnlyWhenAsked) {
    Log log;
    const Ref<UISlider> slider = UISlider::create({{0, 0}, {200, 31}});
    // The recorder listens to all events, so any action at all would show up in log.
    ActionRecorder::make("slider", log)->listenTo(slider, {{"changed:", UIControlEventAllEvents}});
    // Cleared so latest() shows only this test's animations.
    AnimationLog::main().clear();

    slider->setValue(0.5f);
    // A plain setValue records no animation.
    EXPECT_EQ(AnimationLog::main().latest(), nullptr);
    slider->setValueAnimated(0.75f, true);
    ASSERT_NE(AnimationLog::main().latest(), nullptr);
    std::vector<std::string> properties;
    // The animation changes only the slider's "value" property.
    for (const auto& change : AnimationLog::main().latest()->changes) {
        EXPECT_EQ(change.view, slider.get());
        properties.push_back(change.property);
    }
    EXPECT_EQ(properties, std::vector<std::string>{"value"});
    EXPECT_EQ(slider->value(), 0.75f);
    EXPECT_TRUE(log.empty());
}

TEST(SliderSize, ItFitsItsHeightAndKeepsItsWidth) {
    const Ref<UISlider> slider = UISlider::create({{3, 4}, {180, 50}});
    // A 50-point height becomes 31, and the origin and the 180 width stay.
    slider->sizeToFit();
    EXPECT_EQ(slider->frame(), (CGRect{{3, 4}, {180, 31}}));
}

// window 320 × 200 > slider (10,50 228×31) from 0 to 100: its thumb's centre
// travels 200 points, from x 14 to x 214 in the slider (24 to 224 in the
// window), half a point a unit.
class SliderTouches : public ::testing::Test {
protected:
    void SetUp() override {
        window->setFrame({{0, 0}, {320, 200}});
        window->addSubview(slider);
        slider->setMaximumValue(100);
        // Only value-changed actions are recorded.
        recorder->listenTo(slider, {{"changed:", UIControlEventValueChanged}});
    }

    // A finger at x in the slider, on its middle line.
    static CGPoint at(CGFloat x) { return {10 + x, 65}; }

    Log log;
    Ref<UIWindow> window = objc::make<UIWindow>();
    Ref<UISlider> slider = UISlider::create({{10, 50}, {228, 31}});
    Ref<ActionRecorder> recorder = ActionRecorder::make("slider", log);
};

TEST_F(SliderTouches, TheThumbFollowsTheFingerAndSaysSo) {
    struct Case {
        const char* name;
        bool continuous;
        float startsAt;
        std::vector<Finger> finger;
        float endsAt;
        std::vector<double> sent; // the value at each value-changed action
    };
    // Value = (x − 14) / 2: x 64 gives 25, x 114 gives 50 and x 164 gives 75.
    const std::vector<Finger> across{{UITouchPhaseBegan, at(64)},
                                     {UITouchPhaseMoved, at(114)},
                                     {UITouchPhaseMoved, at(114)}, // no change: no action
                                     {UITouchPhaseEnded, at(164)}};
    // A continuous slider sends at each change; otherwise only once, when the finger lifts.
    // Dragging past either end is clamped to 0 or 100. A touch and lift at the current value still
    // sends one action, with 50. A cancel keeps the value at the finger's last point.
    const Case cases[] = {
        {"continuous", true, 0, across, 75, {25, 50, 75}},
        {"not continuous", false, 0, across, 75, {75}},
        {"dragged past both ends",
         true,
         0,
         {{UITouchPhaseBegan, at(64)}, {UITouchPhaseMoved, at(300)}, {UITouchPhaseEnded, at(-60)}},
         0,
         {25, 100, 0}},
        {"the ends of the thumb's travel",
         true,
         50,
         {{UITouchPhaseBegan, at(14)}, {UITouchPhaseMoved, at(214)}, {UITouchPhaseEnded, at(14)}},
         0,
         {0, 100, 0}},
        {"a touch where the value is, lifted there",
         true,
         50,
         {{UITouchPhaseBegan, at(114)}, {UITouchPhaseEnded, at(114)}},
         50,
         {50}},
        {"cancelled: the value stays where the finger left it",
         true,
         0,
         {{UITouchPhaseBegan, at(64)}, {UITouchPhaseCancelled, at(64)}},
         25,
         {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same slider is reused, so every case resets its continuity, its value and the log.
        // setValue sends no action, as the test above shows.
        slider->setContinuous(c.continuous);
        slider->setValue(c.startsAt);
        log.clear();
        for (const Finger& finger : c.finger) {
            // Each finger step is sent as its own touch event through the window.
            lumin::uikit_test::touch(window, {finger});
        }
        // A float comparison with a tolerance, since the value is worked out from point positions.
        EXPECT_FLOAT_EQ(slider->value(), c.endsAt);
        std::vector<double> sent;
        for (const Heard& heard : log) {
            EXPECT_EQ(heard.sender, slider.get());
            sent.push_back(heard.value);
        }
        EXPECT_EQ(sent, c.sent);
    }
}

// With nothing set, the track uses system blue. It then takes the page's tint through row, then
// its own tint, and its own track tint wins over both. Clearing either falls back to the inherited
// orange. Once removed from the page, it is back to blue.
TEST(SliderTint, TheMinimumTrackFollowsTheInheritedTintUntilItHasItsOwn) {
    const Ref<UIView> page = objc::make<UIView>();
    const Ref<UIView> row = objc::make<UIView>();
    const Ref<UISlider> slider = UISlider::create({{0, 0}, {200, 31}});
    page->addSubview(row);
    row->addSubview(slider);
    const Ref<UIColor> red = UIColor::colorWithRed(1, 0, 0, 1);

    struct Step {
        const char* name;
        std::function<void()> change;
        Ref<UIColor> expected;
    };
    const Step steps[] = {
        {"nothing set", [] {}, UIColor::systemBlueColor()},
        {"a page's tint", [&] { page->setTintColor(UIColor::systemOrangeColor()); },
         UIColor::systemOrangeColor()},
        {"its own tint", [&] { slider->setTintColor(red); }, red},
        {"its own tint cleared", [&] { slider->setTintColor(nullptr); },
         UIColor::systemOrangeColor()},
        {"a track tint of its own",
         [&] { slider->setMinimumTrackTintColor(UIColor::blackColor()); }, UIColor::blackColor()},
        {"the track tint cleared", [&] { slider->setMinimumTrackTintColor(nullptr); },
         UIColor::systemOrangeColor()},
        {"moved out of the page", [&] { slider->removeFromSuperview(); },
         UIColor::systemBlueColor()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // isEqual compares the colours, not the objects.
        EXPECT_TRUE(slider->currentMinimumTrackTintColor()->isEqual(step.expected));
    }
    // After the clears, both track tint properties are null, and the thumb's resolved colour is
    // white.
    EXPECT_FALSE(slider->minimumTrackTintColor());
    EXPECT_FALSE(slider->maximumTrackTintColor());
    EXPECT_TRUE(slider->currentThumbTintColor()->isEqual(UIColor::whiteColor()));
}

} // namespace
