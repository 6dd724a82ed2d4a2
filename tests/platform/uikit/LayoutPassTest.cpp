#include "platform/uikit/LayoutPass.h"

#include "RecordingView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using lumin::dispatch::RunLoop;
using lumin::uikit::LayoutPass;
using lumin::uikit_test::layouts;
using lumin::uikit_test::RecordingView;
using Log = std::vector<std::string>;

namespace {

// A tree root > middle > leaf, plus a second root, laid out once already so
// that the marks made when building it are spent.
class LayoutPassTest : public testing::Test {
protected:
    LayoutPassTest() {
        settle();
        layouts().clear();
    }

    static void settle() { RunLoop::main().runUntilIdle(); }

    Ref<RecordingView> root = RecordingView::make("root");
    Ref<RecordingView> middle = RecordingView::make("middle", root);
    Ref<RecordingView> leaf = RecordingView::make("leaf", middle);
    Ref<RecordingView> otherRoot = RecordingView::make("other root");
};

TEST_F(LayoutPassTest, LaysOutParentsBeforeChildrenWhateverTheOrderOfTheMarks) {
    leaf->setNeedsLayout();
    middle->setNeedsLayout();
    otherRoot->setNeedsLayout();
    root->setNeedsLayout();
    EXPECT_EQ(layouts(), Log{}); // nothing before the end of the turn
    settle();
    // Views of one depth keep the order they were marked in.
    EXPECT_EQ(layouts(), (Log{"other root", "root", "middle", "leaf"}));
}

TEST_F(LayoutPassTest, LaysOutAViewMarkedManyTimesOnce) {
    for (int i = 0; i < 3; ++i) {
        middle->setNeedsLayout();
    }
    settle();
    EXPECT_EQ(layouts(), Log{"middle"});
    settle(); // a later turn finds nothing marked
    EXPECT_EQ(layouts(), Log{"middle"});
}

TEST_F(LayoutPassTest, RunsAtTheEndOfTheTurnThatMarked) {
    RunLoop::main().post([&] {
        root->setNeedsLayout();
        layouts().push_back("task");
    });
    RunLoop::main().post([&] { layouts().push_back("task of the same turn"); });
    settle();
    EXPECT_EQ(layouts(), (Log{"task", "task of the same turn", "root"}));
}

struct MarkDuringLayoutCase {
    std::string name;
    std::string marker; // the view whose layout marks another
    std::string marked;
    Log expected;
};

TEST_F(LayoutPassTest, LaysOutViewsMarkedDuringThePassInTheSameEndOfTurn) {
    const MarkDuringLayoutCase cases[] = {
        {"a parent marks its child", "root", "leaf", {"root", "leaf", "next turn"}},
        {"a child marks its parent", "leaf", "root", {"leaf", "root", "next turn"}},
        {"a view marks an unrelated one",
         "middle",
         "other root",
         {"middle", "other root", "next turn"}},
    };
    const std::vector<Ref<RecordingView>> views{root, middle, leaf, otherRoot};
    auto named = [&](const std::string& label) {
        for (const auto& view : views) {
            if (view->label == label) {
                return view;
            }
        }
        return Ref<RecordingView>();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layouts().clear();
        Ref<RecordingView> marked = named(c.marked);
        named(c.marker)->duringLayout = [&](RecordingView&) {
            marked->setNeedsLayout();
            // Runs in the next turn: a mark left for that turn would come after it.
            RunLoop::main().post([] { layouts().push_back("next turn"); });
        };
        named(c.marker)->setNeedsLayout();
        settle();
        named(c.marker)->duringLayout = nullptr;
        EXPECT_EQ(layouts(), c.expected);
    }
}

TEST_F(LayoutPassTest, SkipsAViewReleasedWhileMarked) {
    otherRoot->setNeedsLayout();
    leaf->setNeedsLayout();
    leaf->removeFromSuperview(); // marks middle too
    leaf = nullptr;
    otherRoot = nullptr;
    root->setNeedsLayout();
    settle();
    EXPECT_EQ(layouts(), (Log{"root", "middle"}));
}

TEST_F(LayoutPassTest, LayoutIfNeededLaysOutTheMarkedSubtreeNowAndThePassSkipsIt) {
    leaf->setNeedsLayout();
    root->setNeedsLayout();
    otherRoot->setNeedsLayout();
    root->layoutIfNeeded();
    EXPECT_EQ(layouts(), (Log{"root", "leaf"}));
    settle();
    EXPECT_EQ(layouts(), (Log{"root", "leaf", "other root"}));
    middle->layoutIfNeeded(); // not marked: nothing to do
    EXPECT_EQ(layouts(), (Log{"root", "leaf", "other root"}));
}

struct FrameChangeCase {
    std::string name;
    CGRect frame;
    bool laidOut;
};

TEST_F(LayoutPassTest, AResizeMarksTheViewAndAMoveDoesNot) {
    middle->setFrame(CGRectMake(0, 0, 100, 50));
    settle();
    const FrameChangeCase cases[] = {
        {"moved", CGRectMake(10, 20, 100, 50), false},
        {"wider", CGRectMake(10, 20, 120, 50), true},
        {"taller and moved", CGRectMake(0, 0, 120, 60), true},
        {"same frame", CGRectMake(0, 0, 120, 60), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layouts().clear();
        middle->setFrame(c.frame);
        settle();
        EXPECT_EQ(layouts(), c.laidOut ? Log{"middle"} : Log{});
    }
}

TEST_F(LayoutPassTest, ChangesOfTheTreeMarkTheViewsWhoseSubviewsChanged) {
    auto newcomer = RecordingView::make("newcomer");
    settle();
    layouts().clear();
    middle->addSubview(newcomer);
    settle();
    EXPECT_EQ(layouts(), (Log{"middle", "newcomer"}));
    layouts().clear();
    root->addSubview(newcomer); // moved: both parents change
    settle();
    EXPECT_EQ(layouts(), (Log{"root", "middle", "newcomer"}));
    layouts().clear();
    newcomer->removeFromSuperview();
    settle();
    EXPECT_EQ(layouts(), Log{"root"});
}

TEST_F(LayoutPassTest, StopsAndReportsAViewThatKeepsAskingForLayout) {
    int laidOut = 0;
    middle->duringLayout = [&](RecordingView& self) {
        ++laidOut;
        self.setNeedsLayout();
    };
    middle->setNeedsLayout();
    leaf->setNeedsLayout();
    EXPECT_FALSE(LayoutPass::main().lastRunaway());
    settle(); // returns: the loop does not spin for ever
    EXPECT_EQ(laidOut, LayoutPass::maxRounds);
    ASSERT_TRUE(LayoutPass::main().lastRunaway());
    EXPECT_EQ(LayoutPass::main().lastRunaway()->classNames, Log{"TestRecordingView"});

    // The view was unmarked: later requests are served as usual.
    middle->duringLayout = nullptr;
    layouts().clear();
    middle->setNeedsLayout();
    settle();
    EXPECT_EQ(layouts(), Log{"middle"});
}

// ---- overrides and hooks --------------------------------------------------------

std::vector<std::string> hookCalls;
void (*originalViewLayout)(id, SEL) = nullptr;
void (*originalRecordingLayout)(id, SEL) = nullptr;

void hookedViewLayout(id self, SEL cmd) {
    hookCalls.push_back(std::string("UIView hook on ") + class_getName(object_getClass(self)));
    originalViewLayout(self, cmd);
}
void hookedRecordingLayout(id self, SEL cmd) {
    hookCalls.push_back("subclass hook");
    originalRecordingLayout(self, cmd);
}

TEST_F(LayoutPassTest, RunsHooksOnLayoutSubviewsAndOverridesThatReachThem) {
    MSHookMessageEx(UIView::staticClass(), objc::sel<"layoutSubviews">(), &hookedViewLayout,
                    &originalViewLayout);
    MSHookMessageEx(RecordingView::staticClass(), objc::sel<"layoutSubviews">(),
                    &hookedRecordingLayout, &originalRecordingLayout);
    Ref<UIView> plain = objc::make<UIView>();
    root->addSubview(plain);
    settle();
    // The subclass's hook runs, then its override, whose call to super reaches
    // the hook on UIView; a plain view runs the UIView hook alone.
    EXPECT_EQ(hookCalls,
              (Log{"subclass hook", "UIView hook on TestRecordingView", "UIView hook on UIView"}));
    EXPECT_EQ(layouts(), Log{"root"});
}

TEST(LayoutPassDeathTest, RefusesMarksOffTheMainThread) {
    Ref<UIView> view = objc::make<UIView>();
    EXPECT_DEATH(std::thread([&] { view->setNeedsLayout(); }).join(),
                 "setNeedsLayout called off the main thread");
}

} // namespace
