#include "RecordingView.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIView.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using lumin::uikit_test::RecordingView;
using lumin::uikit_test::TraitChange;
using lumin::uikit_test::traitChanges;
using Changes = std::vector<TraitChange>;

namespace {

constexpr UIUserInterfaceStyle unspecified = UIUserInterfaceStyleUnspecified;
constexpr UIUserInterfaceStyle light = UIUserInterfaceStyleLight;
constexpr UIUserInterfaceStyle dark = UIUserInterfaceStyleDark;

UIUserInterfaceStyle styleOf(Borrowed<UIView> view) {
    return view->traitCollection()->userInterfaceStyle();
}

// On a light display: root > branch > (leaf, keeper), where keeper keeps
// its own light override and has a child of its own.
class ViewTraitsTest : public testing::Test {
protected:
    ViewTraitsTest() {
        keeper->setOverrideUserInterfaceStyle(light);
        traitChanges().clear();
    }

    Ref<RecordingView> root = RecordingView::make("root");
    Ref<RecordingView> branch = RecordingView::make("branch", root);
    Ref<RecordingView> leaf = RecordingView::make("leaf", branch);
    Ref<RecordingView> keeper = RecordingView::make("keeper", branch);
    Ref<RecordingView> kept = RecordingView::make("kept", keeper);
};

TEST_F(ViewTraitsTest, ANewViewFollowsTheDisplayUntilItJoinsATree) {
    EXPECT_EQ(styleOf(objc::make<UIView>()), light);
    branch->setOverrideUserInterfaceStyle(dark);
    traitChanges().clear();
    auto newcomer = RecordingView::make("newcomer", leaf);
    EXPECT_EQ(styleOf(newcomer), dark);
    EXPECT_EQ(traitChanges(), (Changes{{"newcomer", light, dark}}));
}

struct OverrideCase {
    std::string name;
    UIUserInterfaceStyle override;
    Changes expected;
};

TEST_F(ViewTraitsTest, AnOverrideReachesTheSubviewsThatFollowIt) {
    // Applied one after another to the branch.
    const OverrideCase cases[] = {
        {"dark", dark, {{"branch", light, dark}, {"leaf", light, dark}}},
        {"dark again changes nothing", dark, {}},
        {"back to following", unspecified, {{"branch", dark, light}, {"leaf", dark, light}}},
        {"light, the style it had anyway", light, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        traitChanges().clear();
        branch->setOverrideUserInterfaceStyle(c.override);
        EXPECT_EQ(branch->overrideUserInterfaceStyle(), c.override);
        EXPECT_EQ(traitChanges(), c.expected);
    }
    EXPECT_EQ(styleOf(kept), light);
}

TEST_F(ViewTraitsTest, MovingAViewGivesItAndItsFollowersTheNewParentsStyle) {
    auto darkParent = RecordingView::make("dark parent");
    darkParent->setOverrideUserInterfaceStyle(dark);
    auto otherDarkParent = RecordingView::make("other dark parent");
    otherDarkParent->setOverrideUserInterfaceStyle(dark);
    traitChanges().clear();

    darkParent->addSubview(branch);
    EXPECT_EQ(traitChanges(), (Changes{{"branch", light, dark}, {"leaf", light, dark}}));
    EXPECT_EQ(styleOf(kept), light);

    traitChanges().clear();
    otherDarkParent->insertSubviewAtIndex(branch, 0);
    EXPECT_EQ(traitChanges(), Changes{}); // dark to dark

    traitChanges().clear();
    branch->removeFromSuperview(); // now follows the light display
    EXPECT_EQ(traitChanges(), (Changes{{"branch", dark, light}, {"leaf", dark, light}}));
}

TEST_F(ViewTraitsTest, ASuperviewReleasedLeavesItsSubviewsFollowingTheDisplay) {
    root->setOverrideUserInterfaceStyle(dark);
    traitChanges().clear();
    Ref<RecordingView> survivor = branch;
    root = nullptr;
    branch = nullptr;
    EXPECT_FALSE(survivor->superview());
    EXPECT_EQ(styleOf(survivor), light);
    EXPECT_EQ(traitChanges(), (Changes{{"branch", dark, light}, {"leaf", dark, light}}));
}

TEST_F(ViewTraitsTest, AHandlerSeesTheNewStyleThroughoutTheSubtree) {
    UIUserInterfaceStyle leafStyleSeenByBranch = unspecified;
    branch->duringTraitChange = [&](RecordingView&) {
        leafStyleSeenByBranch = styleOf(leaf);
    };
    root->setOverrideUserInterfaceStyle(dark);
    branch->duringTraitChange = nullptr;
    EXPECT_EQ(leafStyleSeenByBranch, dark);
}

TEST_F(ViewTraitsTest, AHandlerThatChangesStylesAgainLeavesEveryViewToldOfItsLastChange) {
    // The branch, told it went dark, turns itself back to light and hears
    // that too; the leaf, not told yet, ends where it began and hears nothing.
    bool turnedBack = false;
    branch->duringTraitChange = [&](RecordingView& self) {
        if (!std::exchange(turnedBack, true)) {
            self.setOverrideUserInterfaceStyle(light);
        }
    };
    root->setOverrideUserInterfaceStyle(dark);
    branch->duringTraitChange = nullptr;
    EXPECT_EQ(traitChanges(),
              (Changes{{"root", light, dark}, {"branch", light, dark}, {"branch", dark, light}}));
    EXPECT_EQ(styleOf(leaf), light);
}

struct AppearanceCase {
    UIUserInterfaceStyle a;
    UIUserInterfaceStyle b;
    bool different;
};

TEST(TraitCollection, ComparesColourAppearanceAndEqualityByStyle) {
    const AppearanceCase cases[] = {
        {light, light, false},
        {light, dark, true},
        {unspecified, dark, true},
        {dark, dark, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " against " + std::to_string(c.b));
        auto a = UITraitCollection::traitCollectionWithUserInterfaceStyle(c.a);
        auto b = UITraitCollection::traitCollectionWithUserInterfaceStyle(c.b);
        EXPECT_EQ(a->hasDifferentColorAppearanceComparedToTraitCollection(b), c.different);
        EXPECT_EQ(a->isEqual(b), !c.different);
        if (!c.different) {
            EXPECT_EQ(a->hash(), b->hash());
        }
    }
    auto darkCollection = UITraitCollection::traitCollectionWithUserInterfaceStyle(dark);
    EXPECT_TRUE(darkCollection->hasDifferentColorAppearanceComparedToTraitCollection(nullptr));
}

} // namespace
