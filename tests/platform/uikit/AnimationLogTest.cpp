#include "platform/uikit/AnimationLog.h"

#include "platform/objc/Runtime.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::uikit::AnimationLog;
using lumin::uikit::AnimationRecord;

namespace {

// The properties a record noted, for one view.
std::vector<std::string> changesOf(const AnimationRecord& record, const UIView* view) {
    std::vector<std::string> properties;
    for (const auto& change : record.changes) {
        if (change.view == view) {
            properties.push_back(change.property);
        }
    }
    return properties;
}

TEST(Animations, ApplyAtOnceAndAreRecordedWithTheirDurationAndChanges) {
    auto& log = AnimationLog::main();
    auto view = objc::make<UIView>();
    auto other = objc::make<UIView>();
    view->setAlpha(0.5); // outside any animation: not recorded
    EXPECT_EQ(log.latest(), nullptr);

    UIView::animateWithDuration(0.5, [&] {
        view->setBackgroundColor(UIColor::systemOrangeColor());
        view->setFrame(CGRectMake(0, 0, 10, 10));
        other->setAlpha(0.0);
        view->setTag(3); // not animatable
    });
    EXPECT_TRUE(view->backgroundColor()->isEqual(UIColor::systemOrangeColor()));
    EXPECT_EQ(other->alpha(), 0.0);
    ASSERT_NE(log.latest(), nullptr);
    EXPECT_EQ(log.latest()->sequence, 1u);
    EXPECT_EQ(log.latest()->duration, 0.5);
    EXPECT_EQ(changesOf(*log.latest(), view.get()),
              (std::vector<std::string>{"backgroundColor", "frame"}));
    EXPECT_EQ(changesOf(*log.latest(), other.get()), std::vector<std::string>{"alpha"});
    EXPECT_FALSE(log.isAnimating());
}

TEST(Animations, NestedOnesAreRecordedInStartOrderWithTheirOwnChanges) {
    auto& log = AnimationLog::main();
    auto view = objc::make<UIView>();
    UIView::animateWithDuration(0.3, [&] {
        view->setAlpha(0.1);
        UIView::animateWithDuration(0.2, [&] { view->setAlpha(0.2); });
        view->setBackgroundColor(UIColor::blackColor());
    });
    ASSERT_EQ(log.records().size(), 2u);
    const AnimationRecord& outer = log.records()[0];
    const AnimationRecord& inner = log.records()[1];
    EXPECT_EQ(outer.duration, 0.3);
    EXPECT_EQ(inner.duration, 0.2);
    EXPECT_LT(outer.sequence, inner.sequence);
    EXPECT_EQ(changesOf(outer, view.get()), (std::vector<std::string>{"alpha", "backgroundColor"}));
    EXPECT_EQ(changesOf(inner, view.get()), std::vector<std::string>{"alpha"});
}

TEST(Animations, TheLogKeepsTheLatestRecordsAndCountsOn) {
    auto& log = AnimationLog::main();
    const std::size_t run = AnimationLog::capacity + 10;
    for (std::size_t i = 0; i < run; ++i) {
        UIView::animateWithDuration(0.1, nullptr);
    }
    EXPECT_EQ(log.records().size(), AnimationLog::capacity);
    EXPECT_EQ(log.records().front().sequence, 11u);
    EXPECT_EQ(log.latest()->sequence, run);
    log.clear();
    UIView::animateWithDuration(0.1, nullptr);
    EXPECT_EQ(log.latest()->sequence, run + 1);
}

// A hook on the class method sees every animation, as on the phone.
std::vector<double> hookedDurations;
void (*originalAnimate)(id, SEL, double, std::function<void()>) = nullptr;
void recordingAnimate(id self, SEL cmd, double duration, std::function<void()> animations) {
    hookedDurations.push_back(duration);
    originalAnimate(self, cmd, duration, std::move(animations));
}

TEST(Animations, AreMessagesThatAHookSees) {
    MSHookMessageEx(object_getClass(UIView::staticClass()),
                    objc::sel<"animateWithDuration:animations:">(), &recordingAnimate,
                    &originalAnimate);
    bool ran = false;
    UIView::animateWithDuration(0.5, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(hookedDurations, std::vector<double>{0.5});
    EXPECT_EQ(AnimationLog::main().latest()->duration, 0.5);
}

} // namespace
