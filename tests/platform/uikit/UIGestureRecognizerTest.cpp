/*
 * Drives long-press and custom gesture recognisers through a window with simulated touches on a
 * virtual interaction clock. Every touch a view hears and every action a target receives goes into
 * one shared log, timed relative to a per-test base. The LongPress fixture builds window > pad >
 * inner and attaches a long press to the pad. Its play() sends finger phases, drains the main run
 * loop, then advances the clock so that pending timers fire. Tests compare the log with expected
 * sequences, and the last two check that a view keeps its recognisers while a recogniser loses its
 * view once that view is gone.
 */
#include "platform/uikit/UIGestureRecognizer.h"

#include "ControlTesting.h"
#include "GeometryPrinting.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/InteractionClock.h"
#include "platform/uikit/UIControl.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lumin::dispatch::RunLoop;
using lumin::uikit::InteractionClock;

// What the test heard, in order: touches reaching views and actions reaching
// targets, each with its time on the clock relative to the test's start.
std::vector<std::string> heard;
// The clock time the current test counts from; at() subtracts it so logged times start at 0.
double base = 0;

std::string at(double time) {
    char text[32];
    // Rounds to milliseconds so clock noise cannot show, and %g drops trailing zeros: base +
    // 0.5000001 prints "0.5" and base + 1.0 prints "1", as in "press ended 1".
    std::snprintf(text, sizeof text, "%g", std::round((time - base) * 1000) / 1000);
    return text;
}

const char* stateName(UIGestureRecognizerState state) {
    switch (state) {
    case UIGestureRecognizerStatePossible:
        return "possible";
    case UIGestureRecognizerStateBegan:
        return "began";
    case UIGestureRecognizerStateChanged:
        return "changed";
    case UIGestureRecognizerStateEnded:
        return "ended";
    case UIGestureRecognizerStateCancelled:
        return "cancelled";
    case UIGestureRecognizerStateFailed:
        return "failed";
    }
    return "?";
}

const char* phaseName(UITouchPhase phase) {
    switch (phase) {
    case UITouchPhaseBegan:
        return "began";
    case UITouchPhaseMoved:
    // Stationary is logged as moved, so the log cannot tell the two apart.
    case UITouchPhaseStationary:
        return "moved";
    case UITouchPhaseEnded:
        return "ended";
    case UITouchPhaseCancelled:
        return "cancelled";
    }
    return "?";
}

// A view that notes the touches it handles, with the event's timestamp.
class PadView : public UIView {
    LUMIN_OBJECT(PadView, UIView)
public:
    // Creates the view, labels and frames it, and adds it as a subview of parent before returning
    // it.
    static Ref<PadView> make(std::string label, CGRect frame, Borrowed<UIView> parent) {
        Ref<PadView> view = objc::make<PadView>();
        view->label = std::move(label);
        view->setFrame(frame);
        parent->addSubview(view);
        return view;
    }
    std::string label;

private:
    void touchImpl(NSArray* touches, UIEvent* event) {
        // Only the first touch of the delivered set is logged, giving one line per delivery even
        // when two fingers are down.
        auto touch = objc::cast<UITouch>(Ref<NSArray>::retaining(touches)->firstObject());
        // Uses the event's own timestamp, so a line shows when the phase was sent rather than when
        // it was handled.
        heard.push_back(label + " " + phaseName(touch->phase()) + " " + at(event->timestamp()));
    }

public:
    using TouchesBegan = objc::Override<UIResponder::TouchesBegan, &PadView::touchImpl>;
    using TouchesMoved = objc::Override<UIResponder::TouchesMoved, &PadView::touchImpl>;
    using TouchesEnded = objc::Override<UIResponder::TouchesEnded, &PadView::touchImpl>;
    using TouchesCancelled = objc::Override<UIResponder::TouchesCancelled, &PadView::touchImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(PadView, "TestPadView", TouchesBegan, TouchesMoved, TouchesEnded,
                         TouchesCancelled)

// A target that notes the state each `pressed:` found its recogniser in,
// and the clock's time then.
class PressTarget : public NSObject {
    LUMIN_OBJECT(PressTarget, NSObject)
public:
    static Ref<PressTarget> make(std::string label) {
        Ref<PressTarget> target = objc::make<PressTarget>();
        target->label = std::move(label);
        return target;
    }
    std::string label;
    // Overwritten by every action; tests read it after play() to see where the last action found
    // the finger.
    CGPoint lastLocation = CGPointZero; // in the recogniser's view

private:
    void pressedImpl(NSObject* sender) {
        auto recognizer = objc::cast<UIGestureRecognizer>(Ref<NSObject>::retaining(sender));
        lastLocation = recognizer->locationInView(recognizer->view());
        // An action carries only its sender and no event, so its time is read from the interaction
        // clock instead.
        heard.push_back(label + " " + stateName(recognizer->state()) + " " +
                        at(InteractionClock::main().now()));
    }

public:
    using Pressed = objc::Message<"pressed:", &PressTarget::pressedImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(PressTarget, "TestPressTarget", Pressed)

// A delegate whose answers the test sets.
class GestureDelegate : public NSObject {
    LUMIN_OBJECT(GestureDelegate, NSObject)
public:
    // These defaults let the first case set only one answer: begin is allowed and sharing the
    // finger is refused unless changed.
    bool shouldBegin = true;
    bool simultaneous = false;

private:
    bool shouldBeginImpl(UIGestureRecognizer*) { return shouldBegin; }
    bool simultaneousImpl(UIGestureRecognizer*, UIGestureRecognizer*) { return simultaneous; }

public:
    using ShouldBegin =
        objc::Message<"gestureRecognizerShouldBegin:", &GestureDelegate::shouldBeginImpl>;
    using Simultaneous =
        objc::Message<"gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:",
                      &GestureDelegate::simultaneousImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(GestureDelegate, "TestGestureDelegate", ShouldBegin, Simultaneous)

Ref<UILongPressGestureRecognizer> longPress(Borrowed<NSObject> target) {
    // Builds a long press that sends pressed: to target; the cast gives back the long-press type
    // from the init call.
    return objc::cast<UILongPressGestureRecognizer>(
        objc::alloc<UILongPressGestureRecognizer>()->initWithTargetAction(
            target, sel_registerName("pressed:")));
}

// A phase of the finger, `after` seconds from the test's start.
struct Step {
    UITouchPhase phase;
    CGPoint point;
    // Seconds relative to base; play() adds base to make the absolute timestamp.
    double after;
};

// window 300 × 300 > pad (0,0 200×200) > inner (50,50 100×100); the pad has a
// long press.
class LongPress : public ::testing::Test {
protected:
    // Table-driven tests call this again at the start of each case. The fixture's objects persist
    // across those calls, so this clears the log, rebases the clock and re-adds the press.
    // Re-adding an attached recogniser keeps it in place.
    void SetUp() override {
        heard.clear();
        // On virtual time, timers fire only as the clock is advanced, which keeps the logged times
        // exact.
        clock.followVirtualTime();
        // The clock is the process's: start from a whole second past where
        // earlier tests left it.
        base = std::floor(clock.now()) + 10;
        // Rebasing ten whole seconds past the current time keeps every new step later than
        // anything a previous test scheduled.
        clock.advanceTo(base);
        window->setFrame(CGRectMake(0, 0, 300, 300));
        pad->addGestureRecognizer(press);
    }

    // Sends the phases, lets the main loop deliver them, then lets a few
    // more seconds pass so that whatever was left pending shows.
    void play(const std::vector<Step>& steps) {
        // Holds the last step's offset so the final advance is measured from the end of the
        // finger's steps.
        double last = 0;
        for (const Step& step : steps) {
            window->sendTouch(step.phase, step.point, base + step.after);
            last = step.after;
        }
        // Lets the main loop deliver all the queued phases before the clock is moved on.
        RunLoop::main().runUntilIdle();
        // Five seconds past the last step lets any timer still pending, such as a minimum-duration
        // one, fire before the log is checked.
        clock.advanceTo(base + last + 5);
    }

    // Members are built in declaration order, and that order is needed: the window must exist
    // before the pad is added to it, the pad before inner, and the target before the press that
    // names it.
    InteractionClock& clock = InteractionClock::main();
    Ref<UIWindow> window = objc::make<UIWindow>();
    Ref<PadView> pad = PadView::make("pad", CGRectMake(0, 0, 200, 200), window);
    Ref<PadView> inner = PadView::make("inner", CGRectMake(50, 50, 100, 100), pad);
    Ref<PressTarget> target = PressTarget::make("press");
    Ref<UILongPressGestureRecognizer> press = longPress(target);
};

using Heard = std::vector<std::string>;

TEST_F(LongPress, HasThePlatformsDefaultsAndFollowsItsView) {
    EXPECT_EQ(press->minimumPressDuration(), 0.5);
    EXPECT_EQ(press->allowableMovement(), 10);
    EXPECT_EQ(press->numberOfTouchesRequired(), 1);
    EXPECT_EQ(press->state(), UIGestureRecognizerStatePossible);
    EXPECT_TRUE(press->isEnabled());
    EXPECT_TRUE(press->cancelsTouchesInView());
    // SetUp's addGestureRecognizer sets the press's view to the pad.
    EXPECT_EQ(press->view(), pad);
}

TEST_F(LongPress, TurnsAFingerIntoStatesAtTheirTimes) {
    struct Case {
        const char* name;
        CGFloat allowableMovement;
        std::vector<Step> steps;
        Heard expected;
    };
    // The movement cases are measured from here. Moving to (20.5, 20) is 0.5 away, which is too
    // far when 0 is allowed. Moving to (26, 28) is sqrt(36 + 64) = 10, exactly the allowance, so
    // the press still begins. Moving to (30.5, 20) is 10.5 away and fails it.
    const CGPoint down{20, 20};
    // Recognition comes 0.5 s after the finger lands, and the view then hears a cancel. In the two
    // after-failure cases, the first finger fails at 0.1, so its 0.5 timer must not fire. The
    // second finger is timed from its own start, 0.3 + 0.5 = 0.8. A second finger landing at 0.6
    // cancels the recognised press and is then delivered to the pad as a fresh touch.
    const Case cases[] = {
        {"held past the minimum, then lifted",
         10,
         {{UITouchPhaseBegan, down, 0}, {UITouchPhaseEnded, down, 0.8}},
         {"pad began 0", "pad cancelled 0.5", "press began 0.5", "press ended 0.8"}},
        {"lifted before the minimum",
         10,
         {{UITouchPhaseBegan, down, 0}, {UITouchPhaseEnded, down, 0.3}},
         {"pad began 0", "pad ended 0.3"}},
        {"cancelled before the minimum",
         10,
         {{UITouchPhaseBegan, down, 0}, {UITouchPhaseCancelled, down, 0.3}},
         {"pad began 0", "pad cancelled 0.3"}},
        {"the least move with no movement allowed",
         0,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseMoved, {20.5, 20}, 0.1},
          {UITouchPhaseEnded, {20.5, 20}, 0.8}},
         {"pad began 0", "pad moved 0.1", "pad ended 0.8"}},
        {"a move to the edge of the allowance",
         10,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseMoved, {26, 28}, 0.1},
          {UITouchPhaseEnded, {26, 28}, 0.8}},
         {"pad began 0", "pad moved 0.1", "pad cancelled 0.5", "press began 0.5",
          "press ended 0.8"}},
        {"a move past the allowance",
         10,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseMoved, {30.5, 20}, 0.1},
          {UITouchPhaseEnded, {30.5, 20}, 0.8}},
         {"pad began 0", "pad moved 0.1", "pad ended 0.8"}},
        {"moves after recognition, however far",
         0,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseMoved, {150, 20}, 0.6},
          {UITouchPhaseMoved, {250, 250}, 0.7},
          {UITouchPhaseEnded, {250, 250}, 0.9}},
         {"pad began 0", "pad cancelled 0.5", "press began 0.5", "press changed 0.6",
          "press changed 0.7", "press ended 0.9"}},
        {"cancelled after recognition",
         10,
         {{UITouchPhaseBegan, down, 0}, {UITouchPhaseCancelled, down, 0.7}},
         {"pad began 0", "pad cancelled 0.5", "press began 0.5", "press cancelled 0.7"}},
        // The first press's recognition would fall inside the second.
        {"a short press after a failed one",
         10,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseMoved, {100, 20}, 0.1},
          {UITouchPhaseEnded, {100, 20}, 0.2},
          {UITouchPhaseBegan, down, 0.3},
          {UITouchPhaseEnded, down, 0.7}},
         {"pad began 0", "pad moved 0.1", "pad ended 0.2", "pad began 0.3", "pad ended 0.7"}},
        {"a long press after a failed one, timed from its own start",
         10,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseMoved, {100, 20}, 0.1},
          {UITouchPhaseEnded, {100, 20}, 0.2},
          {UITouchPhaseBegan, down, 0.3},
          {UITouchPhaseEnded, down, 1.0}},
         {"pad began 0", "pad moved 0.1", "pad ended 0.2", "pad began 0.3", "pad cancelled 0.8",
          "press began 0.8", "press ended 1"}},
        {"a second finger landing cancels a recognised press",
         10,
         {{UITouchPhaseBegan, down, 0},
          {UITouchPhaseBegan, down, 0.6},
          {UITouchPhaseEnded, down, 0.7}},
         {"pad began 0", "pad cancelled 0.5", "press began 0.5", "press cancelled 0.6",
          "pad began 0.6", "pad ended 0.7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rerunning SetUp gives each case a fresh log and base. Each case then sets its own
        // allowance, so the previous case's setting never leaks through.
        SetUp();
        press->setAllowableMovement(c.allowableMovement);
        play(c.steps);
        EXPECT_EQ(heard, c.expected);
        // Whatever the ending, the press must be back in possible, ready for the next finger.
        EXPECT_EQ(press->state(), UIGestureRecognizerStatePossible);
    }
}

TEST_F(LongPress, OnAnAncestorOfTheViewTheFingerLandedOn) {
    // (60, 70) lies inside inner (50 to 150 on each axis), so inner is hit and hears the touches,
    // yet the press on its ancestor, the pad, still recognises.
    play({{UITouchPhaseBegan, {60, 70}, 0}, {UITouchPhaseEnded, {60, 70}, 0.6}});
    EXPECT_EQ(heard, (Heard{"inner began 0", "inner cancelled 0.5", "press began 0.5",
                            "press ended 0.6"}));
    // The pad sits at the window's origin, so the location in the pad equals the touch point.
    EXPECT_EQ(target->lastLocation, (CGPoint{60, 70}));
    // In inner the same point shifts by inner's origin (50, 50): (60, 70) becomes (10, 20).
    EXPECT_EQ(press->locationInView(inner), (CGPoint{10, 20}));
}

TEST_F(LongPress, DisabledItTakesNoPartAndDisablingItMidwayCancelsIt) {
    press->setEnabled(false);
    play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, 0.8}});
    // Disabled, the press never claims the finger, so the pad hears the whole press through to its
    // lift.
    EXPECT_EQ(heard, (Heard{"pad began 0", "pad ended 0.8"}));

    // The second half runs with a fresh base, so its times restart at 0.
    SetUp();
    press->setEnabled(true);
    window->sendTouch(UITouchPhaseBegan, {20, 20}, base);
    window->sendTouch(UITouchPhaseMoved, {20, 20}, base + 0.6);
    RunLoop::main().runUntilIdle();
    // Disabling while the press is active sends cancelled at once, at the clock's current 0.6. The
    // later move and lift reach neither the press nor the pad, whose touch was already cancelled
    // at 0.5.
    press->setEnabled(false);
    play({{UITouchPhaseMoved, {25, 20}, 0.7}, {UITouchPhaseEnded, {25, 20}, 0.8}});
    EXPECT_EQ(heard, (Heard{"pad began 0", "pad cancelled 0.5", "press began 0.5",
                            "press changed 0.6", "press cancelled 0.6"}));
    EXPECT_EQ(press->state(), UIGestureRecognizerStatePossible);
}

TEST_F(LongPress, WithoutCancellingTouchesTheViewHearsTheWholeFinger) {
    // With this off, the pad is never sent a cancel and hears the lift after the press has ended.
    press->setCancelsTouchesInView(false);
    play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, 0.8}});
    // The recognisers hear each phase first.
    EXPECT_EQ(heard, (Heard{"pad began 0", "press began 0.5", "press ended 0.8", "pad ended 0.8"}));
}

TEST_F(LongPress, ATargetThatDoesNotAnswerTheActionIsSkippedWithOneWarning) {
    const Ref<NSObject> deaf = objc::make<NSObject>();
    const Ref<PressTarget> second = PressTarget::make("second");
    // A plain object has no pressed:, so this target cannot answer the action.
    press->addTarget(deaf, sel_registerName("pressed:"));
    press->addTarget(second, sel_registerName("pressed:"));
    // The same target-action pair twice gives one entry, so "second" appears once per state.
    press->addTarget(second, sel_registerName("pressed:")); // kept once

    ::testing::internal::CaptureStderr();
    play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, 0.8}});
    const std::string warnings = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(heard, (Heard{"pad began 0", "pad cancelled 0.5", "press began 0.5",
                            "second began 0.5", "press ended 0.8", "second ended 0.8"}));
    const auto first = warnings.find("pressed:");
    ASSERT_NE(first, std::string::npos) << warnings;
    // The deaf target is skipped at both began and ended, yet the selector appears in the warnings
    // only once.
    EXPECT_EQ(warnings.find("pressed:", first + 1), std::string::npos) << warnings;
}

TEST_F(LongPress, ATargetThatHasGoneIsSkipped) {
    {
        // Released at the end of this block. The press does not keep it alive, so by play() the
        // target is gone.
        const Ref<PressTarget> gone = PressTarget::make("gone");
        press->addTarget(gone, sel_registerName("pressed:"));
    }
    // A null action removes every action of that target, leaving no live target. The press still
    // recognises, so the pad is still cancelled at 0.5, but no action is logged.
    press->removeTarget(target, nullptr);
    play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, 0.8}});
    EXPECT_EQ(heard, (Heard{"pad began 0", "pad cancelled 0.5"}));
}

TEST_F(LongPress, APressThatAsksForMoreFingersThanThePlatformHasNeverBegins) {
    // With only one finger ever down, two required fingers are never met, so the pad hears a plain
    // tap.
    press->setNumberOfTouchesRequired(2);
    play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, 0.8}});
    EXPECT_EQ(heard, (Heard{"pad began 0", "pad ended 0.8"}));
}

TEST_F(LongPress, HeldInRealTimeItBeginsWhileTheFingerIsStillDown) {
    // A short minimum keeps the wait in real time brief.
    press->setMinimumPressDuration(0.02);
    clock.followRealTime();
    // Exact times vary in real time, so base only needs to be near the start; the log's times are
    // not compared.
    base = clock.now();
    window->sendTouch(UITouchPhaseBegan, {20, 20}, clock.now());
    // Runs the loop until the press begins, giving up after 10 s; the lift is sent only after
    // that, so the press begins while the finger is still down.
    const bool began = RunLoop::main().runUntil(
        [&] { return press->state() == UIGestureRecognizerStateBegan; }, std::chrono::seconds(10));
    window->sendTouch(UITouchPhaseEnded, {20, 20}, clock.now());
    RunLoop::main().runUntilIdle();
    // Returns to virtual time so that later tests on the shared clock stay exact.
    clock.followVirtualTime();

    EXPECT_TRUE(began);
    ASSERT_EQ(heard.size(), 4u);
    // Only the line prefixes are checked, since the real times after them vary.
    EXPECT_EQ(heard[2].substr(0, 11), "press began");
    EXPECT_EQ(heard[3].substr(0, 11), "press ended");
    EXPECT_EQ(press->state(), UIGestureRecognizerStatePossible);
}

// A discrete recogniser of the test's: recognises when the finger lifts.
class LiftRecognizer : public UIGestureRecognizer {
    LUMIN_OBJECT(LiftRecognizer, UIGestureRecognizer)
private:
    // Becomes recognised as soon as a lift reaches it, which makes it a one-shot, discrete
    // recogniser.
    void endedImpl(NSArray*, UIEvent*) { setState(UIGestureRecognizerStateRecognized); }

public:
    using TouchesEnded =
        objc::Override<UIGestureRecognizer::TouchesEnded, &LiftRecognizer::endedImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(LiftRecognizer, "TestLiftRecognizer", TouchesEnded)

TEST_F(LongPress, ADiscreteRecogniserIsSentItsActionOnceWhenItRecognises) {
    struct Case {
        const char* name;
        double liftAfter;
        bool liftMayBegin;
        Heard expected;
    };
    // The lift recogniser is on the window, an ancestor of the pad, so it sees the pad's finger.
    // Recognising during the lift cancels the pad's touch and sends one action. A refused begin
    // leaves the pad with its plain lift. A long press that has already begun owns the finger, so
    // the lift recogniser never acts.
    const Case cases[] = {
        // Recognised while the lift is delivered: the view hears a cancel instead.
        {"recognised", 0.2, true, {"pad began 0", "pad cancelled 0.2", "lift ended 0.2"}},
        {"told not to begin", 0.2, false, {"pad began 0", "pad ended 0.2"}},
        // The long press has the finger already: the lift may not begin.
        {"after a long press",
         0.8,
         true,
         {"pad began 0", "pad cancelled 0.5", "press began 0.5", "press ended 0.8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Ref<PressTarget> liftTarget = PressTarget::make("lift");
        const Ref<LiftRecognizer> lift = objc::make<LiftRecognizer>();
        lift->addTarget(liftTarget, sel_registerName("pressed:"));
        const Ref<GestureDelegate> delegate = objc::make<GestureDelegate>();
        delegate->shouldBegin = c.liftMayBegin;
        lift->setDelegate(delegate);
        window->addGestureRecognizer(lift);

        play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, c.liftAfter}});
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(lift->state(), UIGestureRecognizerStatePossible);
        // The fixture's window outlives the case, so the recogniser is removed before the next
        // case adds a new one.
        window->removeGestureRecognizer(lift);
    }
}

// ---- several recognisers on one finger ---------------------------------------

// The window has a quicker long press of its own than the pad's.
TEST_F(LongPress, RecognisersOfOneFingerFailEachOtherUnlessADelegateSaysOtherwise) {
    struct Case {
        const char* name;
        bool simultaneous;
        bool windowMayBegin;
        Heard expected;
    };
    // The window's press fires at 0.3, before the pad's at 0.5. Unless the delegate allows
    // sharing, whichever begins first fails the other. A delegate that refuses the window's begin
    // makes it fail, so the pad's press proceeds as usual.
    const Case cases[] = {
        {"the first to begin fails the other",
         false,
         true,
         {"pad began 0", "pad cancelled 0.3", "window began 0.3", "window ended 0.8"}},
        {"allowed together, both begin",
         true,
         true,
         {"pad began 0", "pad cancelled 0.3", "window began 0.3", "press began 0.5",
          "press ended 0.8", "window ended 0.8"}},
        {"one told not to begin fails, leaving the other",
         false,
         false,
         {"pad began 0", "pad cancelled 0.5", "press began 0.5", "press ended 0.8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const Ref<PressTarget> windowTarget = PressTarget::make("window");
        const Ref<UILongPressGestureRecognizer> quick = longPress(windowTarget);
        quick->setMinimumPressDuration(0.3);
        const Ref<GestureDelegate> delegate = objc::make<GestureDelegate>();
        delegate->simultaneous = c.simultaneous;
        delegate->shouldBegin = c.windowMayBegin;
        quick->setDelegate(delegate);
        window->addGestureRecognizer(quick);

        play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, 0.8}});
        EXPECT_EQ(heard, c.expected);
        EXPECT_EQ(quick->state(), UIGestureRecognizerStatePossible);
        // Removed so that the next case starts with only the pad's press.
        window->removeGestureRecognizer(quick);
    }
}

// ---- controls --------------------------------------------------------------------

TEST_F(LongPress, AControlUnderARecognisedPressIsCancelledInsteadOfTapped) {
    using lumin::uikit_test::ActionRecorder;
    using lumin::uikit_test::Log;
    struct Case {
        const char* name;
        double liftAfter;
        bool cancelsTouches;
        std::vector<std::string> controlHeard;
        Heard pressHeard;
    };
    // A tap gives the control down and up-inside with no press action. A recognised long press
    // replaces the control's up-inside with cancel. With cancelsTouchesInView off, the control
    // keeps its whole sequence while the press still acts.
    const Case cases[] = {
        {"a tap", 0.2, true, {"down:", "upInside:"}, {}},
        {"a long press", 0.8, true, {"down:", "cancel:"}, {"press began 0.5", "press ended 0.8"}},
        {"a long press that leaves the touches",
         0.8,
         false,
         {"down:", "upInside:"},
         {"press began 0.5", "press ended 0.8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Log log;
        const Ref<UIControl> control = objc::make<UIControl>();
        // Inside the pad, this frame contains (20, 20), so the control is the hit view.
        control->setFrame(CGRectMake(10, 10, 40, 40));
        pad->addSubview(control);
        const Ref<ActionRecorder> recorder = ActionRecorder::make("control", log);
        recorder->listenTo(control, {{"down:", UIControlEventTouchDown},
                                     {"upInside:", UIControlEventTouchUpInside},
                                     {"cancel:", UIControlEventTouchCancel}});
        press->setCancelsTouchesInView(c.cancelsTouches);

        play({{UITouchPhaseBegan, {20, 20}, 0}, {UITouchPhaseEnded, {20, 20}, c.liftAfter}});
        std::vector<std::string> actions;
        for (const auto& one : log) {
            actions.push_back(one.what);
        }
        EXPECT_EQ(actions, c.controlHeard);
        EXPECT_EQ(heard, c.pressHeard);
        // Every path, whether tapped or cancelled, must leave the control unhighlighted.
        EXPECT_FALSE(control->isHighlighted());
        // Removed so the next case's pad has no control left over.
        control->removeFromSuperview();
    }
}

// ---- views own their recognisers -----------------------------------------------

TEST(GestureRecognizers, AViewOwnsItsRecognisersWhichKeepItWeakly) {
    const Ref<UIView> first = objc::make<UIView>();
    const Ref<UIView> second = objc::make<UIView>();
    // A view with no recognisers reports none at all, rather than an empty array.
    EXPECT_EQ(first->gestureRecognizers(), nullptr);

    WeakRef<UIGestureRecognizer> watched;
    {
        const Ref<UIGestureRecognizer> a = objc::make<UIGestureRecognizer>();
        const Ref<UIGestureRecognizer> b = objc::make<UIGestureRecognizer>();
        watched = a.get();
        first->addGestureRecognizer(a);
        first->addGestureRecognizer(b);
        // Re-adding a recogniser that is already present does not duplicate or reorder it: a stays
        // at index 0.
        first->addGestureRecognizer(a); // already there: stays in place
        ASSERT_EQ(first->gestureRecognizers()->count(), 2u);
        EXPECT_EQ(first->gestureRecognizers()->objectAtIndex(0).get(), a.get());

        // Adding a recogniser to another view takes it from its first view.
        second->addGestureRecognizer(b); // moves
        EXPECT_EQ(b->view(), second);
        EXPECT_EQ(first->gestureRecognizers()->count(), 1u);
        second->removeGestureRecognizer(b);
        EXPECT_EQ(b->view(), nullptr);
        // Once its last recogniser is removed, the view's list is back to none.
        EXPECT_EQ(second->gestureRecognizers(), nullptr);
    }
    const Ref<UIGestureRecognizer> kept = watched.lock();
    // a outlives its local Ref only through first's list, which shows the view holds it.
    ASSERT_TRUE(kept); // the view holds it
    EXPECT_EQ(kept->view(), first);
}

TEST(GestureRecognizers, ARecogniserOutlivingItsViewHasNone) {
    const Ref<UIGestureRecognizer> recognizer = objc::make<UIGestureRecognizer>();
    {
        const Ref<UIView> view = objc::make<UIView>();
        view->addGestureRecognizer(recognizer);
    }
    // After the view is destroyed, the recogniser reports no view instead of keeping it alive.
    EXPECT_EQ(recognizer->view(), nullptr);
}

} // namespace
