#include "platform/uikit/UIWindow.h"

#include "GeometryPrinting.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UITouch.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using lumin::dispatch::RunLoop;

struct Heard {
    std::string view;
    UITouchPhase phase;
    CGPoint location; // in the view that heard it
    double timestamp;
    bool operator==(const Heard&) const = default;
};
std::vector<Heard> heard;

// A view that handles touches when it is told to, and passes them up otherwise.
class TouchView : public UIView {
    LUMIN_OBJECT(TouchView, UIView)
public:
    static Ref<TouchView> make(std::string label, CGRect frame, Borrowed<UIView> parent,
                               bool handles = true) {
        Ref<TouchView> view = objc::make<TouchView>();
        view->label = std::move(label);
        view->handles = handles;
        view->setFrame(frame);
        parent->addSubview(view);
        return view;
    }

    std::string label;
    bool handles = true;

private:
    void record(NSArray* touches, UIEvent* event,
                void (UIResponder::*passOn)(Borrowed<NSArray>, Borrowed<UIEvent>)) {
        if (!handles) {
            (nextResponder().get()->*passOn)(touches, event);
            return;
        }
        auto touch = objc::cast<UITouch>(Ref<NSArray>::retaining(touches)->firstObject());
        heard.push_back({label, touch->phase(), touch->locationInView(this), event->timestamp()});
    }
    void began(NSArray* touches, UIEvent* event) {
        record(touches, event, &UIResponder::touchesBegan);
    }
    void moved(NSArray* touches, UIEvent* event) {
        record(touches, event, &UIResponder::touchesMoved);
    }
    void ended(NSArray* touches, UIEvent* event) {
        record(touches, event, &UIResponder::touchesEnded);
    }
    void cancelled(NSArray* touches, UIEvent* event) {
        record(touches, event, &UIResponder::touchesCancelled);
    }

public:
    using Began = objc::Override<UIResponder::TouchesBegan, &TouchView::began>;
    using Moved = objc::Override<UIResponder::TouchesMoved, &TouchView::moved>;
    using Ended = objc::Override<UIResponder::TouchesEnded, &TouchView::ended>;
    using Cancelled = objc::Override<UIResponder::TouchesCancelled, &TouchView::cancelled>;
};
LUMIN_DEFINE_CLASS_NAMED(TouchView, "TestTouchView", Began, Moved, Ended, Cancelled)

// window 300 × 300 > back (0,0 200×200) > inner (50,50 100×100); front (100,100 150×150)
// overlaps both, drawn on top.
class WindowTouches : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        window->setFrame(CGRectMake(0, 0, 300, 300));
    }
    static void settle() { RunLoop::main().runUntilIdle(); }

    Ref<UIWindow> window = objc::make<UIWindow>();
    Ref<TouchView> back = TouchView::make("back", CGRectMake(0, 0, 200, 200), window);
    Ref<TouchView> inner = TouchView::make("inner", CGRectMake(50, 50, 100, 100), back);
    Ref<TouchView> front = TouchView::make("front", CGRectMake(100, 100, 150, 150), window);
};

std::string labelOf(const Ref<UIView>& view) {
    auto touchView = objc::cast<TouchView>(view);
    return touchView ? touchView->label : view ? "window" : "none";
}

TEST_F(WindowTouches, HitTestingFindsTheFrontmostDeepestViewThatTakesTouches) {
    struct Case {
        CGPoint point;
        const char* expected;
    };
    const Case cases[] = {
        {{10, 10}, "back"},    {{60, 60}, "inner"},  {{120, 120}, "front"}, // front over inner
        {{280, 20}, "window"}, {{300, 300}, "none"}, {{-1, 5}, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelOf(window->hitTest(c.point, nullptr)), c.expected)
            << c.point.x << ", " << c.point.y;
    }
    // Hidden, transparent and non-interactive views are looked through.
    front->setHidden(true);
    EXPECT_EQ(labelOf(window->hitTest({120, 120}, nullptr)), "inner");
    inner->setAlpha(0.005);
    EXPECT_EQ(labelOf(window->hitTest({120, 120}, nullptr)), "back");
    back->setUserInteractionEnabled(false);
    EXPECT_EQ(labelOf(window->hitTest({120, 120}, nullptr)), "window");
}

TEST_F(WindowTouches, ATouchBelongsToTheViewItLandedOnUntilItLifts) {
    window->sendTouch(UITouchPhaseBegan, {60, 60}, 1.0);
    window->sendTouch(UITouchPhaseMoved, {250, 20}, 1.1); // outside inner, still inner's
    window->sendTouch(UITouchPhaseEnded, {250, 20}, 1.2);
    EXPECT_TRUE(heard.empty()); // delivered on the main loop, not on the spot
    settle();
    EXPECT_EQ(heard, (std::vector<Heard>{{"inner", UITouchPhaseBegan, {10, 10}, 1.0},
                                         {"inner", UITouchPhaseMoved, {200, -30}, 1.1},
                                         {"inner", UITouchPhaseEnded, {200, -30}, 1.2}}));
}

TEST_F(WindowTouches, AnUnhandledTouchGoesUpTheResponderChain) {
    inner->handles = false;
    window->sendTouch(UITouchPhaseBegan, {60, 60}, 2.0);
    window->sendTouch(UITouchPhaseEnded, {60, 60}, 2.5);
    settle();
    EXPECT_EQ(heard, (std::vector<Heard>{{"back", UITouchPhaseBegan, {60, 60}, 2.0},
                                         {"back", UITouchPhaseEnded, {60, 60}, 2.5}}));
}

TEST_F(WindowTouches, ASecondFingerCancelsTheFirstAndStraysAreIgnored) {
    window->sendTouch(UITouchPhaseMoved, {10, 10}, 0.5); // never landed
    window->sendTouch(UITouchPhaseBegan, {10, 10}, 1.0);
    window->sendTouch(UITouchPhaseBegan, {120, 120}, 2.0);
    window->sendTouch(UITouchPhaseEnded, {120, 120}, 3.0);
    window->sendTouch(UITouchPhaseBegan, {299.5, 350}, 4.0); // outside the window
    window->sendTouch(UITouchPhaseEnded, {299.5, 350}, 5.0);
    settle();
    EXPECT_EQ(heard, (std::vector<Heard>{{"back", UITouchPhaseBegan, {10, 10}, 1.0},
                                         {"back", UITouchPhaseCancelled, {10, 10}, 2.0},
                                         {"front", UITouchPhaseBegan, {20, 20}, 2.0},
                                         {"front", UITouchPhaseEnded, {20, 20}, 3.0}}));
}

TEST_F(WindowTouches, TouchesFromAnotherThreadArriveInOrderOnTheMainLoop) {
    std::thread host([&] {
        window->sendTouch(UITouchPhaseBegan, {10, 10}, 1.0);
        for (int i = 1; i <= 20; ++i) {
            window->sendTouch(UITouchPhaseMoved, {10.0 + i, 10}, 1.0 + i);
        }
        window->sendTouch(UITouchPhaseEnded, {30, 10}, 22.0);
    });
    host.join();
    settle();
    ASSERT_EQ(heard.size(), 22u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].timestamp, 1.0 + static_cast<double>(i));
    }
    EXPECT_EQ(heard.back().phase, UITouchPhaseEnded);
}

} // namespace
