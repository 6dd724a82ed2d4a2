#include "GeometryPrinting.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIView.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::dispatch::RunLoop;

namespace {

void settle() {
    RunLoop::main().runUntilIdle();
}

Ref<NSArray> arrayOf(std::initializer_list<Ref<NSLayoutConstraint>> constraints) {
    return NSArray::from(std::vector<Ref<NSObject>>(constraints.begin(), constraints.end()));
}

Ref<UIView> viewWithFrame(CGRect frame) {
    Ref<UIView> view = objc::make<UIView>();
    view->setFrame(frame);
    return view;
}

// A root of 200 × 100 holding a sibling (translating its mask) at
// (10, 20, 30, 40) and a container at (30, 40, 100, 50); the view under test
// starts 12 × 8 at the origin and is placed by constraints only.
struct Scene {
    Ref<UIView> root = viewWithFrame(CGRectMake(0, 0, 200, 100));
    Ref<UIView> sibling = viewWithFrame(CGRectMake(10, 20, 30, 40));
    Ref<UIView> container = viewWithFrame(CGRectMake(30, 40, 100, 50));
    Ref<UIView> placed = viewWithFrame(CGRectMake(0, 0, 12, 8));

    explicit Scene(bool inContainer) {
        root->addSubview(sibling);
        root->addSubview(container);
        (inContainer ? container : root)->addSubview(placed);
        placed->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
};

using Build = std::function<std::vector<Ref<NSLayoutConstraint>>(const Scene&)>;

struct ConstraintCase {
    std::string name;
    bool inContainer;
    Build build;
    CGRect expected;
};

TEST(ConstraintLayout, PlacesAViewByItsActiveConstraints) {
    const ConstraintCase cases[] = {
        {"pins on four sides take the bounds less the insets", false,
         [](const Scene& s) {
             const auto& v = s.placed;
             const auto& r = s.root;
             return std::vector{
                 v->leadingAnchor()->constraintEqualToAnchor(r->leadingAnchor(), 10),
                 v->trailingAnchor()->constraintEqualToAnchor(r->trailingAnchor(), -10),
                 v->topAnchor()->constraintEqualToAnchor(r->topAnchor(), 5),
                 v->bottomAnchor()->constraintEqualToAnchor(r->bottomAnchor(), -5)};
         },
         CGRectMake(10, 5, 180, 90)},
        {"centres with constant lengths", false,
         [](const Scene& s) {
             const auto& v = s.placed;
             return std::vector{
                 v->centerXAnchor()->constraintEqualToAnchor(s.root->centerXAnchor()),
                 v->centerYAnchor()->constraintEqualToAnchor(s.root->centerYAnchor(), 10),
                 v->widthAnchor()->constraintEqualToConstant(40),
                 v->heightAnchor()->constraintEqualToConstant(20)};
         },
         CGRectMake(80, 50, 40, 20)},
        {"trailing and bottom pins keep the size that fits", false,
         [](const Scene& s) {
             return std::vector{
                 s.placed->trailingAnchor()->constraintEqualToAnchor(s.root->trailingAnchor()),
                 s.placed->bottomAnchor()->constraintEqualToAnchor(s.root->bottomAnchor())};
         },
         CGRectMake(188, 92, 12, 8)},
        {"no pin on an axis keeps the origin on it", false,
         [](const Scene& s) {
             return std::vector{
                 s.placed->widthAnchor()->constraintEqualToConstant(20),
                 s.placed->topAnchor()->constraintEqualToAnchor(s.root->topAnchor(), 3)};
         },
         CGRectMake(0, 3, 20, 8)},
        {"pinned to a sibling, its length another's", false,
         [](const Scene& s) {
             const auto& v = s.placed;
             const auto& b = s.sibling;
             return std::vector{v->leadingAnchor()->constraintEqualToAnchor(b->trailingAnchor(), 5),
                                v->topAnchor()->constraintEqualToAnchor(b->topAnchor()),
                                v->heightAnchor()->constraintEqualToAnchor(b->heightAnchor()),
                                v->widthAnchor()->constraintEqualToAnchor(b->heightAnchor(), 1)};
         },
         CGRectMake(45, 20, 41, 40)},
        {"an edge and the centre give the length", false,
         [](const Scene& s) {
             return std::vector{
                 s.placed->leadingAnchor()->constraintEqualToAnchor(s.root->leadingAnchor(), 20),
                 s.placed->centerXAnchor()->constraintEqualToAnchor(s.root->centerXAnchor())};
         },
         CGRectMake(20, 0, 160, 8)},
        {"written the other way round, the view that does not translate is placed", false,
         [](const Scene& s) {
             return std::vector{
                 s.root->trailingAnchor()->constraintEqualToAnchor(s.placed->trailingAnchor(), 10),
                 s.sibling->bottomAnchor()->constraintEqualToAnchor(s.placed->topAnchor())};
         },
         CGRectMake(178, 60, 12, 8)},
        {"anchors in another branch are read through the common ancestor", true,
         [](const Scene& s) {
             const auto& v = s.placed;
             const auto& r = s.root;
             return std::vector{v->leadingAnchor()->constraintEqualToAnchor(r->leadingAnchor()),
                                v->trailingAnchor()->constraintEqualToAnchor(r->trailingAnchor()),
                                v->topAnchor()->constraintEqualToAnchor(s.sibling->bottomAnchor()),
                                v->bottomAnchor()->constraintEqualToAnchor(r->bottomAnchor())};
         },
         CGRectMake(-30, 20, 200, 40)},
        {"a later length that disagrees loses", false,
         [](const Scene& s) {
             return std::vector{s.placed->widthAnchor()->constraintEqualToConstant(50),
                                s.placed->widthAnchor()->constraintEqualToConstant(70)};
         },
         CGRectMake(0, 0, 50, 8)},
        {"a later length that agrees is no conflict", false,
         [](const Scene& s) {
             return std::vector{
                 s.placed->leadingAnchor()->constraintEqualToAnchor(s.root->leadingAnchor()),
                 s.placed->trailingAnchor()->constraintEqualToAnchor(s.root->centerXAnchor()),
                 s.placed->widthAnchor()->constraintEqualToConstant(100)};
         },
         CGRectMake(0, 0, 100, 8)},
        {"a pin that needs another length loses", false,
         [](const Scene& s) {
             return std::vector{
                 s.placed->widthAnchor()->constraintEqualToConstant(50),
                 s.placed->leadingAnchor()->constraintEqualToAnchor(s.root->leadingAnchor(), 1),
                 s.placed->trailingAnchor()->constraintEqualToAnchor(s.root->trailingAnchor())};
         },
         CGRectMake(1, 0, 50, 8)},
        {"a pin that would make the length negative loses", false,
         [](const Scene& s) {
             return std::vector{
                 s.placed->leadingAnchor()->constraintEqualToAnchor(s.root->leadingAnchor(), 100),
                 s.placed->trailingAnchor()->constraintEqualToAnchor(s.root->leadingAnchor(), 50)};
         },
         CGRectMake(100, 0, 12, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.inContainer);
        std::vector<Ref<NSLayoutConstraint>> constraints = c.build(scene);
        NSLayoutConstraint::activateConstraints(
            NSArray::from(std::vector<Ref<NSObject>>(constraints.begin(), constraints.end())));
        testing::internal::CaptureStderr();
        settle();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(scene.placed->frame(), c.expected);
        // Views that translate their masks keep their frames.
        EXPECT_EQ(scene.sibling->frame(), CGRectMake(10, 20, 30, 40));
        EXPECT_EQ(scene.root->frame(), CGRectMake(0, 0, 200, 100));
    }
}

TEST(ConstraintLayout, AViewThatTranslatesItsMaskIsNotPlaced) {
    Scene scene(false);
    scene.placed->setTranslatesAutoresizingMaskIntoConstraints(true);
    NSLayoutConstraint::activateConstraints(arrayOf(
        {scene.placed->leadingAnchor()->constraintEqualToAnchor(scene.root->leadingAnchor(), 9),
         scene.placed->widthAnchor()->constraintEqualToConstant(90)}));
    settle();
    EXPECT_EQ(scene.placed->frame(), CGRectMake(0, 0, 12, 8));
    // Turning translation off hands the view to its constraints.
    scene.placed->setTranslatesAutoresizingMaskIntoConstraints(false);
    settle();
    EXPECT_EQ(scene.placed->frame(), CGRectMake(9, 0, 90, 8));
}

// Each change that moves a constrained view is followed at the next pass.
TEST(ConstraintLayout, FollowsChangesOfConstantsFramesAndActivation) {
    Scene scene(true);
    const auto& v = scene.placed;
    auto leading = v->leadingAnchor()->constraintEqualToAnchor(scene.sibling->trailingAnchor());
    auto width = v->widthAnchor()->constraintEqualToConstant(10);
    auto bottom = v->bottomAnchor()->constraintEqualToAnchor(scene.root->bottomAnchor());
    EXPECT_FALSE(leading->isActive());
    NSLayoutConstraint::activateConstraints(arrayOf({leading, width, bottom}));
    EXPECT_TRUE(leading->isActive());
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(10, 52, 10, 8));

    width->setConstant(25);
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(10, 52, 25, 8));

    scene.sibling->setFrame(CGRectMake(50, 20, 30, 40)); // moved, not resized
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(50, 52, 25, 8));

    scene.root->setFrame(CGRectMake(0, 0, 200, 300));
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(50, 252, 25, 8));

    scene.container->setFrame(CGRectMake(0, 0, 100, 50)); // the view's own superview
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(80, 292, 25, 8));

    NSLayoutConstraint::deactivateConstraints(arrayOf({width}));
    EXPECT_FALSE(width->isActive());
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(80, 292, 25, 8)); // it fits its own size
    v->setFrame(CGRectMake(0, 0, 5, 5));
    settle();
    EXPECT_EQ(v->frame(), CGRectMake(80, 295, 5, 5));
}

TEST(ConstraintLayout, TheItemsAndAttributesAreThoseTheAnchorsNamed) {
    auto a = objc::make<UIView>();
    auto b = objc::make<UIView>();
    auto between = a->topAnchor()->constraintEqualToAnchor(b->bottomAnchor(), 4);
    EXPECT_EQ(between->firstItem(), a);
    EXPECT_EQ(between->secondItem(), b);
    EXPECT_EQ(between->firstAttribute(), NSLayoutAttributeTop);
    EXPECT_EQ(between->secondAttribute(), NSLayoutAttributeBottom);
    EXPECT_EQ(between->constant(), 4);
    auto length = b->heightAnchor()->constraintEqualToConstant(7);
    EXPECT_EQ(length->firstItem(), b);
    EXPECT_EQ(length->secondItem(), nullptr);
    EXPECT_EQ(length->secondAttribute(), NSLayoutAttributeNotAnAttribute);
}

// The views hold their active constraints, the constraints hold the views
// weakly: releasing the views releases everything.
TEST(ConstraintLayout, ViewsAndTheirConstraintsHoldNoCycle) {
    WeakRef<UIView> parentGone;
    WeakRef<UIView> childGone;
    WeakRef<NSLayoutConstraint> constraintGone;
    Ref<NSLayoutConstraint> kept;
    {
        auto parent = objc::make<UIView>();
        auto child = objc::make<UIView>();
        parent->addSubview(child);
        auto pin = child->topAnchor()->constraintEqualToAnchor(parent->topAnchor());
        kept = child->widthAnchor()->constraintEqualToAnchor(parent->widthAnchor());
        NSLayoutConstraint::activateConstraints(arrayOf({pin, kept}));
        parentGone = parent;
        childGone = child;
        constraintGone = pin;
        settle();
    }
    EXPECT_EQ(parentGone.lock(), nullptr);
    EXPECT_EQ(childGone.lock(), nullptr);
    EXPECT_EQ(constraintGone.lock(), nullptr);
    EXPECT_EQ(kept->firstItem(), nullptr);
    kept->setConstant(3); // inert, harmless
    settle();
}

TEST(ConstraintLayout, DeactivatedConstraintsAreLetGoAndMayComeBack) {
    auto parent = viewWithFrame(CGRectMake(0, 0, 100, 100));
    auto child = viewWithFrame(CGRectMake(0, 0, 3, 3));
    child->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(child);
    Ref<NSLayoutConstraint> width = child->widthAnchor()->constraintEqualToConstant(10);
    std::vector<WeakRef<NSLayoutConstraint>> others;
    {
        auto all =
            arrayOf({child->topAnchor()->constraintEqualToAnchor(parent->topAnchor(), 1),
                     child->leadingAnchor()->constraintEqualToAnchor(parent->leadingAnchor()),
                     width, child->heightAnchor()->constraintEqualToConstant(10),
                     child->centerXAnchor()->constraintEqualToAnchor(parent->leadingAnchor(), 5)});
        NSLayoutConstraint::activateConstraints(all);
        settle();
        ASSERT_EQ(child->frame(), CGRectMake(0, 1, 10, 10));
        for (const Ref<NSObject>& object : all->objects()) {
            if (object != width) {
                others.emplace_back(objc::cast<NSLayoutConstraint>(object.get()));
            }
        }
        NSLayoutConstraint::deactivateConstraints(all);
    }
    for (const auto& other : others) {
        EXPECT_EQ(other.lock(), nullptr);
    }
    child->setFrame(CGRectMake(0, 0, 3, 3));
    settle();
    EXPECT_EQ(child->frame(), CGRectMake(0, 0, 3, 3));
    for (int round = 0; round < 2; ++round) {
        width->setActive(true);
        settle();
        EXPECT_EQ(child->frame(), CGRectMake(0, 0, 10, 3));
        width->setActive(false);
        child->setFrame(CGRectMake(0, 0, 3, 3));
    }
}

TEST(ConstraintLayout, ALeftOutConstraintIsSaidOnceAndNothingElseSuffers) {
    Scene scene(false);
    auto stranger = objc::make<UIView>(); // in no tree of the scene
    auto lost = scene.placed->leadingAnchor()->constraintEqualToAnchor(stranger->leadingAnchor());
    auto conflicting = scene.placed->heightAnchor()->constraintEqualToConstant(9);
    NSLayoutConstraint::activateConstraints(
        arrayOf({scene.placed->heightAnchor()->constraintEqualToConstant(30), lost, conflicting,
                 scene.placed->topAnchor()->constraintEqualToAnchor(scene.root->topAnchor(), 2)}));
    testing::internal::CaptureStderr();
    settle();
    scene.root->setFrame(CGRectMake(0, 0, 300, 300));
    settle();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scene.placed->frame(), CGRectMake(0, 2, 12, 30));
    const auto occurrences = [&said](const std::string& what) {
        std::size_t count = 0;
        for (auto at = said.find(what); at != std::string::npos; at = said.find(what, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(occurrences("share no ancestor"), 1u) << said;
    EXPECT_EQ(occurrences("conflicts"), 1u) << said;
}

TEST(ConstraintLayoutDeathTest, AnXAxisAnchorWithAYAxisAnchorIsAProgrammingError) {
    auto view = objc::make<UIView>();
    EXPECT_DEATH(view->leadingAnchor()->constraintEqualToAnchor(view->topAnchor()),
                 "x-axis anchor to a y-axis anchor");
    EXPECT_DEATH(view->widthAnchor()->constraintEqualToAnchor(view->centerXAnchor()),
                 "dimension to an x-axis anchor");
}

} // namespace
