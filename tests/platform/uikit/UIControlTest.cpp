/*
 * Tests UIControl in four groups: the target-action table (adding, merging, removing, sending,
 * weak targets, targets that lack the action), sending up the responder chain when the target is
 * null, turning a finger's phases into touch control events and highlight state, and the runtime
 * registration of the control classes with their method signatures. Actions land in a Log of Heard
 * records made by the ActionRecorder and ListeningView helpers; the touch helper feeds phases to a
 * window. Every fixture builds a fresh control per test, so no table carries over between tests.
 */
#include "platform/uikit/UIControl.h"

#include "ControlTesting.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Runtime.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIWindow.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lumin::uikit_test::ActionRecorder;
using lumin::uikit_test::Finger;
using lumin::uikit_test::Heard;
using lumin::uikit_test::ListeningView;
using lumin::uikit_test::Log;

// ---- target-action ---------------------------------------------------------------

// a: `tapped` on touch up inside, `changed:` on value changed and (added
// again, so merged) editing changed; b: `changed:forEvent:` on value
// changed and touch down.
class TargetAction : public ::testing::Test {
protected:
    // Four additions but three pairs: the last re-adds a's changed: with another event, which
    // merges into the existing pair, so the send order is a tapped, a changed:, b
    // changed:forEvent:.
    void SetUp() override {
        control->addTarget(a, sel_registerName("tapped"), UIControlEventTouchUpInside);
        control->addTarget(a, sel_registerName("changed:"), UIControlEventValueChanged);
        control->addTarget(b, sel_registerName("changed:forEvent:"),
                           UIControlEventValueChanged | UIControlEventTouchDown);
        control->addTarget(a, sel_registerName("changed:"), UIControlEventEditingChanged);
    }

    Heard fromA(const char* action) const {
        // tapped takes no argument, so its expected record carries no control; the others expect
        // the control in that field.
        return {"a", action, std::string(action) == "tapped" ? nullptr : control.get(), false, 0};
    }
    Heard fromB() const { return {"b", "changed:forEvent:", control.get(), false, 0}; }

    Log log;
    Ref<UIControl> control = objc::make<UIControl>();
    Ref<ActionRecorder> a = ActionRecorder::make("a", log);
    Ref<ActionRecorder> b = ActionRecorder::make("b", log);
};

TEST_F(TargetAction, EachPairRegisteredForAnyOfTheEventsIsSentOnceInTheOrderAdded) {
    struct Case {
        const char* name;
        UIControlEvents events;
        Log expected;
    };
    // The "two events of one pair" case fires two events a's changed: is registered for, yet it is
    // sent only once; TouchCancel reaches no pair and sends nothing.
    const Case cases[] = {
        {"touch up inside", UIControlEventTouchUpInside, {fromA("tapped")}},
        {"value changed", UIControlEventValueChanged, {fromA("changed:"), fromB()}},
        {"an event added to a pair later", UIControlEventEditingChanged, {fromA("changed:")}},
        {"two events of one pair",
         UIControlEventValueChanged | UIControlEventEditingChanged,
         {fromA("changed:"), fromB()}},
        {"touch down", UIControlEventTouchDown, {fromB()}},
        {"nobody's event", UIControlEventTouchCancel, {}},
        {"all events", UIControlEventAllEvents, {fromA("tapped"), fromA("changed:"), fromB()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control and log are shared by all cases, so the log is emptied before each send.
        log.clear();
        control->sendActionsForControlEvents(c.events);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(TargetAction, RemovingTakesTheEventsFromEveryMatchingPair) {
    struct Case {
        const char* name;
        const char* target; // "a", "b", "c" (never added) or none for every target
        const char* action; // none for every action
        UIControlEvents events;
        UIControlEvents left;
        std::vector<std::string> heard; // for all events
    };
    // The union of every event the fixture registers.
    const UIControlEvents everything = UIControlEventTouchUpInside | UIControlEventValueChanged |
                                       UIControlEventEditingChanged | UIControlEventTouchDown;
    // In "an event of everything", removing ValueChanged everywhere still leaves each pair one
    // event (a's EditingChanged, b's TouchDown), so AllEvents still reaches all three. Removing
    // changed: from every target spares b, whose selector is changed:forEvent:.
    const Case cases[] = {
        {"one event of a pair",
         "a",
         "changed:",
         UIControlEventValueChanged,
         everything,
         {"a tapped", "a changed:", "b changed:forEvent:"}},
        {"every event of a pair",
         "a",
         "changed:",
         UIControlEventAllEvents,
         UIControlEventTouchUpInside | UIControlEventValueChanged | UIControlEventTouchDown,
         {"a tapped", "b changed:forEvent:"}},
        {"every action of a target",
         "a",
         nullptr,
         UIControlEventAllEvents,
         UIControlEventValueChanged | UIControlEventTouchDown,
         {"b changed:forEvent:"}},
        {"an action of every target",
         nullptr,
         "changed:",
         UIControlEventAllEvents,
         UIControlEventTouchUpInside | UIControlEventValueChanged | UIControlEventTouchDown,
         {"a tapped", "b changed:forEvent:"}},
        {"an event of everything",
         nullptr,
         nullptr,
         UIControlEventValueChanged,
         UIControlEventTouchUpInside | UIControlEventEditingChanged | UIControlEventTouchDown,
         {"a tapped", "a changed:", "b changed:forEvent:"}},
        {"everything", nullptr, nullptr, UIControlEventAllEvents, 0, {}},
        {"a target that was never added",
         "c",
         nullptr,
         UIControlEventAllEvents,
         everything,
         {"a tapped", "a changed:", "b changed:forEvent:"}},
    };
    const Ref<ActionRecorder> c = ActionRecorder::make("c", log);
    for (const Case& kase : cases) {
        SCOPED_TRACE(kase.name);
        // A new control, re-registered by calling SetUp again, makes every case start from the
        // same four additions; a and b are reused.
        control = objc::make<UIControl>();
        SetUp();
        const std::string target = kase.target ? kase.target : "";
        // No name means every target, passed as null; "c" is a live object never added to the
        // control.
        NSObject* const removed = target == "a"   ? a.get()
                                  : target == "b" ? b.get()
                                  : target == "c" ? c.get()
                                                  : nullptr;
        // A null selector removes every action of the matched targets.
        control->removeTarget(removed, kase.action ? sel_registerName(kase.action) : nullptr,
                              kase.events);
        // allControlEvents is the union over the pairs left; removing everything leaves 0.
        EXPECT_EQ(control->allControlEvents(), kase.left);
        log.clear();
        control->sendActionsForControlEvents(UIControlEventAllEvents);
        std::vector<std::string> heard;
        // Only the recipient and action are compared here, not the sender or event.
        for (const Heard& h : log) {
            heard.push_back(h.who + " " + h.what);
        }
        EXPECT_EQ(heard, kase.heard);
    }
}

TEST_F(TargetAction, ATargetIsHeldWeaklyAndSkippedOnceGone) {
    WeakRef<ActionRecorder> probe(a);
    // Dropping the fixture's only strong reference must free a; if the control held it strongly
    // the probe would still lock.
    a = nullptr;
    EXPECT_FALSE(probe.lock()) << "the control kept its target alive";
    control->sendActionsForControlEvents(UIControlEventAllEvents);
    // The gone target's pairs are skipped, and their events (TouchUpInside, EditingChanged) drop
    // out of allControlEvents.
    EXPECT_EQ(log, (Log{fromB()}));
    EXPECT_EQ(control->allControlEvents(), UIControlEventValueChanged | UIControlEventTouchDown);
}

TEST_F(TargetAction, ATargetThatDoesNotAnswerTheActionIsSkipped) {
    const Ref<UIView> deaf = objc::make<UIView>();
    // A plain UIView answers neither selector, so both pairs are passed over without disturbing
    // the log.
    control->addTarget(deaf, sel_registerName("changed:"), UIControlEventValueChanged);
    control->addTarget(deaf, sel_registerName("tapped"), UIControlEventValueChanged);
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(log, (Log{fromA("changed:"), fromB()}));
}

TEST(TargetActionChain, ANoneTargetSendsUpTheResponderChainToTheFirstThatAnswers) {
    Log log;
    const Ref<UIView> root = objc::make<UIView>();
    // The chain runs control, plain, inner, outer, root; plain is a UIView that does not answer
    // changed:, so inner is the first that does and outer is never reached.
    const Ref<ListeningView> outer = ListeningView::make("outer", log, {{0, 0}, {100, 100}}, root);
    const Ref<ListeningView> inner = ListeningView::make("inner", log, {{0, 0}, {50, 50}}, outer);
    const Ref<UIView> plain = objc::make<UIView>();
    inner->addSubview(plain);
    const Ref<UIControl> control = objc::make<UIControl>();
    plain->addSubview(control);
    control->addTarget(nullptr, sel_registerName("changed:"), UIControlEventValueChanged);
    // Nobody in the chain answers unanswered:, so this pair sends nothing.
    control->addTarget(nullptr, sel_registerName("unanswered:"), UIControlEventValueChanged);

    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(log, (Log{{"inner", "changed:", control.get(), false, 0}}));

    // Out of the tree, nobody answers: nothing is sent, nothing breaks.
    control->removeFromSuperview();
    log.clear();
    control->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_TRUE(log.empty());
}

// ---- touches ------------------------------------------------------------------------

// window 320 × 200 > row (0,0 320×100) > control (10,10 100×40); the row
// hears the touches the control passes up.
class ControlTouches : public ::testing::Test {
protected:
    // The control's frame is in the row's coordinates, which match the window's since the row sits
    // at the origin, so it covers x 10 to 110 and y 10 to 50.
    void SetUp() override {
        window->setFrame({{0, 0}, {320, 200}});
        control->setFrame({{10, 10}, {100, 40}});
        row->addSubview(control);
        // Each touch event is mapped to an action named after it, all heard by the recorder named
        // control.
        recorder->listenTo(control, {{"down:", UIControlEventTouchDown},
                                     {"upInside:", UIControlEventTouchUpInside},
                                     {"upOutside:", UIControlEventTouchUpOutside},
                                     {"cancel:", UIControlEventTouchCancel},
                                     {"dragInside:", UIControlEventTouchDragInside},
                                     {"dragOutside:", UIControlEventTouchDragOutside},
                                     {"enter:", UIControlEventTouchDragEnter},
                                     {"exit:", UIControlEventTouchDragExit}});
    }

    // The actions heard, by name.
    std::vector<std::string> actions() const {
        std::vector<std::string> names;
        for (const Heard& heard : log) {
            names.push_back(heard.who + " " + heard.what);
        }
        return names;
    }

    Log log;
    Ref<UIWindow> window = objc::make<UIWindow>();
    Ref<ListeningView> row = ListeningView::make("row", log, {{0, 0}, {320, 100}}, window);
    Ref<UIControl> control = objc::make<UIControl>();
    Ref<ActionRecorder> recorder = ActionRecorder::make("control", log);
};

// Both points fall in x 10..110, y 10..50; outside is below the row, whose height is 100, and
// (200, 50) used below lies on the row but beside the control.
constexpr CGPoint inside{20, 20};
constexpr CGPoint alsoInside{100, 45};
constexpr CGPoint outside{200, 150}; // on the window, outside the row

TEST_F(ControlTouches, TheFingerBecomesTouchEventsInOrder) {
    struct Case {
        const char* name;
        std::vector<Finger> finger;
        std::vector<std::string> expected;
    };
    // Exit comes before the first dragOutside of the move that leaves, and enter before dragInside
    // on re-entry. A second finger landing elsewhere cancels the first, and the row then hears the
    // second finger; a touch that begins beside the control stays with the row even when it ends
    // inside the control.
    const Case cases[] = {
        {"a tap",
         {{UITouchPhaseBegan, inside}, {UITouchPhaseEnded, inside}},
         {"control down:", "control upInside:"}},
        {"a drag inside",
         {{UITouchPhaseBegan, inside},
          {UITouchPhaseMoved, alsoInside},
          {UITouchPhaseEnded, alsoInside}},
         {"control down:", "control dragInside:", "control upInside:"}},
        {"out and back in",
         {{UITouchPhaseBegan, inside},
          {UITouchPhaseMoved, outside},
          {UITouchPhaseMoved, outside},
          {UITouchPhaseMoved, inside},
          {UITouchPhaseEnded, inside}},
         {"control down:", "control exit:", "control dragOutside:", "control dragOutside:",
          "control enter:", "control dragInside:", "control upInside:"}},
        {"lifted outside",
         {{UITouchPhaseBegan, inside}, {UITouchPhaseMoved, outside}, {UITouchPhaseEnded, outside}},
         {"control down:", "control exit:", "control dragOutside:", "control upOutside:"}},
        {"cancelled by a second finger",
         {{UITouchPhaseBegan, inside},
          {UITouchPhaseBegan, {200, 50}},
          {UITouchPhaseEnded, {200, 50}}},
         {"control down:", "control cancel:", "row began", "row ended"}},
        {"a touch that lands beside it",
         {{UITouchPhaseBegan, {200, 50}}, {UITouchPhaseEnded, inside}},
         {"row began", "row ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        for (const Finger& finger : c.finger) {
            // Each phase goes to the window as its own one-finger event.
            lumin::uikit_test::touch(window, {finger});
        }
        EXPECT_EQ(actions(), c.expected);
        // Every case must finish with the control neither highlighted nor tracking, so no state
        // leaks into the next case.
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(control->isTracking());
    }
}

TEST_F(ControlTouches, ItIsHighlightedWhileTheFingerIsInside) {
    struct Step {
        Finger finger;
        bool highlighted;
        bool tracking;
        bool touchInside;
    };
    // Tracking lasts from began to ended even while the finger is outside; highlight and
    // isTouchInside follow whether the finger is over the control, and all three are false after
    // the lift.
    const Step steps[] = {
        {{UITouchPhaseBegan, inside}, true, true, true},
        {{UITouchPhaseMoved, outside}, false, true, false},
        {{UITouchPhaseMoved, alsoInside}, true, true, true},
        {{UITouchPhaseEnded, alsoInside}, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.finger.phase);
        lumin::uikit_test::touch(window, {step.finger});
        EXPECT_EQ(control->isHighlighted(), step.highlighted);
        EXPECT_EQ(control->isTracking(), step.tracking);
        EXPECT_EQ(control->isTouchInside(), step.touchInside);
        EXPECT_EQ(control->state(),
                  step.highlighted ? UIControlStateHighlighted : UIControlStateNormal);
    }
}

TEST_F(ControlTouches, ADisabledControlPassesTouchesUpAndSendsNothing) {
    control->setEnabled(false);
    EXPECT_EQ(control->state(), UIControlStateDisabled);
    // The disabled control sends no action; both phases go to the row, whose records carry the
    // control.
    lumin::uikit_test::touch(window, {{UITouchPhaseBegan, inside}, {UITouchPhaseEnded, inside}});
    EXPECT_EQ(log, (Log{{"row", "began", control.get(), true, 0},
                        {"row", "ended", control.get(), true, 0}}));
    EXPECT_FALSE(control->isHighlighted());
}

TEST_F(ControlTouches, DisablingItUnderAFingerEndsThatFingerSilently) {
    lumin::uikit_test::touch(window, {{UITouchPhaseBegan, inside}});
    control->setEnabled(false);
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isTracking());
    // The rest of that finger sends nothing: no cancel, no drag, no up, and the row hears nothing
    // either.
    lumin::uikit_test::touch(window, {{UITouchPhaseMoved, outside}, {UITouchPhaseEnded, inside}});
    EXPECT_EQ(actions(), (std::vector<std::string>{"control down:"}));

    // The next finger on the re-enabled control is followed afresh.
    control->setEnabled(true);
    log.clear();
    lumin::uikit_test::touch(window, {{UITouchPhaseBegan, inside}, {UITouchPhaseEnded, inside}});
    EXPECT_EQ(actions(), (std::vector<std::string>{"control down:", "control upInside:"}));
}

TEST_F(ControlTouches, TouchActionsCarryTheEventAndTheSender) {
    // These pairs are added after SetUp's, so each touch first sends the listener's action and
    // then these.
    control->addTarget(recorder, sel_registerName("changed:forEvent:"), UIControlEventTouchDown);
    control->addTarget(recorder, sel_registerName("tapped"), UIControlEventTouchUpInside);
    lumin::uikit_test::touch(window, {{UITouchPhaseBegan, inside}, {UITouchPhaseEnded, inside}});
    // changed:forEvent: is the only action here whose record has the event flag set, and tapped,
    // taking no argument, carries no sender.
    EXPECT_EQ(log, (Log{{"control", "down:", control.get(), false, 0},
                        {"control", "changed:forEvent:", control.get(), true, 0},
                        {"control", "upInside:", control.get(), false, 0},
                        {"control", "tapped", nullptr, false, 0}}));
}

} // namespace

// ---- by name ---------------------------------------------------------------------------

namespace {

// Returns a predicate rather than a result, so cases with different type lists fit one
// std::function field and are checked only once the method is found.
template <class R, class... A>
std::function<bool(const IMP&)> signature() {
    return [](const IMP& imp) {
        return imp.hasSignature<R, A...>();
    };
}

TEST(ControlClasses, AreFoundByNameAndAnswerWithThePlatformsSignatures) {
    // Code that finds these classes by name sends with the platform's types:
    // a drift here would stop it at run time with a signature mismatch.
    const struct {
        const char* className;
        const char* superclassName;
        const char* selector;
        std::function<bool(const IMP&)> hasSignature;
    } cases[] = {
        {"UIControl", "UIView",
         "addTarget:action:forControlEvents:", signature<void, NSObject*, SEL, unsigned long>()},
        {"UIControl", "UIView", "sendActionsForControlEvents:", signature<void, unsigned long>()},
        {"UIControl", "UIView",
         "sendAction:to:forEvent:", signature<void, SEL, NSObject*, UIEvent*>()},
        {"UIControl", "UIView", "setEnabled:", signature<void, bool>()},
        {"UISwitch", "UIControl", "isOn", signature<bool>()},
        {"UISwitch", "UIControl", "setOn:animated:", signature<void, bool, bool>()},
        {"UISwitch", "UIControl", "setOnTintColor:", signature<void, UIColor*>()},
        {"UISlider", "UIControl", "value", signature<float>()},
        {"UISlider", "UIControl", "setValue:animated:", signature<void, float, bool>()},
        {"UISlider", "UIControl", "setMinimumTrackTintColor:", signature<void, UIColor*>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.selector);
        Class cls = objc_getClass(c.className);
        ASSERT_TRUE(cls);
        EXPECT_STREQ(class_getName(class_getSuperclass(cls)), c.superclassName);
        const IMP imp = class_getMethodImplementation(cls, sel_registerName(c.selector));
        ASSERT_TRUE(imp);
        // On failure, the method's own type string is printed for comparison.
        EXPECT_TRUE(c.hasSignature(imp)) << "answers with type " << imp.types();
    }
}

} // namespace
