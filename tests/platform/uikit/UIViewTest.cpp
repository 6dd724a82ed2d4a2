/*
 * Tests a view tree: subview order on insert and add, moves between parents, weak superview links,
 * the refusal to make a cycle, depth-first search by tag, plain properties and inherited tint. It
 * also shows how init, initWithFrame:, sizeThatFits and sizeToFit meet in a subclass. viewTagged
 * and tagsUnder build trees and read them back by tag. SizedView overrides two messages to show
 * which one the base class calls. The last test shows messages to a null view giving zero values.
 */
#include "platform/uikit/UIView.h"

#include "GeometryPrinting.h"
#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// With no parent, addSubview goes to a null view, which has no effect (as the last test shows), so
// the view is returned parentless.
Ref<UIView> viewTagged(long tag, Borrowed<UIView> parent = nullptr) {
    Ref<UIView> view = objc::make<UIView>();
    view->setTag(tag);
    parent->addSubview(view);
    return view;
}

// The subviews' tags, back to front.
std::vector<long> tagsUnder(Borrowed<UIView> view) {
    std::vector<long> tags;
    const Ref<NSArray> subviews = view->subviews();
    // Subviews come back to front, so the last tag is the topmost view.
    for (const Ref<NSObject>& subview : subviews->objects()) {
        tags.push_back(objc::cast<UIView>(subview)->tag());
    }
    return tags;
}

struct InsertCase {
    std::string name;
    std::size_t index;
    std::vector<long> expected;
};

TEST(ViewTree, InsertsAtTheIndexAndAddsOnTop) {
    // An index beyond the end appends, just as addSubview does, rather than failing.
    const InsertCase cases[] = {
        {"at the back", 0, {9, 1, 2, 3}},
        {"in the middle", 2, {1, 2, 9, 3}},
        {"at the end", 3, {1, 2, 3, 9}},
        {"beyond the end", 42, {1, 2, 3, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = objc::make<UIView>();
        for (long tag : {1, 2, 3}) {
            viewTagged(tag, parent);
        }
        // Made with no parent, so the insert is its first placement.
        auto inserted = viewTagged(9);
        parent->insertSubviewAtIndex(inserted, c.index);
        EXPECT_EQ(tagsUnder(parent), c.expected);
        EXPECT_EQ(inserted->superview(), parent);
    }
}

TEST(ViewTree, AddingAViewThatHasAParentMovesIt) {
    auto first = objc::make<UIView>();
    auto second = objc::make<UIView>();
    auto one = viewTagged(1, first);
    viewTagged(2, first);
    // One is already a subview, so it moves to the top instead of being duplicated: 1, 2 becomes
    // 2, 1.
    first->addSubview(one); // already there: brought to the top
    EXPECT_EQ(tagsUnder(first), (std::vector<long>{2, 1}));
    // Adding to a second parent takes the view out of the first.
    second->addSubview(one);
    EXPECT_EQ(tagsUnder(first), std::vector<long>{2});
    EXPECT_EQ(tagsUnder(second), std::vector<long>{1});
    EXPECT_EQ(one->superview(), second);
    // The next responder follows the superview.
    EXPECT_EQ(one->nextResponder(), second);
}

TEST(ViewTree, ASuperviewIsHeldWeakly) {
    auto child = objc::make<UIView>();
    {
        auto parent = objc::make<UIView>();
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent);
        child->removeFromSuperview();
        EXPECT_FALSE(child->superview());
        EXPECT_EQ(tagsUnder(parent), std::vector<long>{});
        // Added again, so only the end of the parent's life can clear the link at the end of the
        // scope.
        parent->addSubview(child);
    }
    // The parent went away with its last reference; the child did not.
    EXPECT_FALSE(child->superview());
    EXPECT_FALSE(child->nextResponder());
}

TEST(ViewTree, AViewOwnedOnlyByItsParentSurvivesItsOwnRemoval) {
    auto parent = objc::make<UIView>();
    // The Ref returned by viewTagged is a temporary that ends with this statement, so the parent
    // holds the only reference and child is a raw pointer.
    UIView* child = viewTagged(7, parent).get();
    WeakRef<UIView> watch(child);
    child->removeFromSuperview();
    EXPECT_FALSE(watch.lock()); // released once the removal was done
    EXPECT_EQ(tagsUnder(parent), std::vector<long>{});
}

TEST(ViewTreeDeathTest, RefusesToAddAViewIntoItsOwnSubtree) {
    auto root = objc::make<UIView>();
    auto middle = viewTagged(1, root);
    auto leaf = viewTagged(2, middle);
    // Both adding a view to itself and adding the root under its own leaf must abort with this
    // message.
    EXPECT_DEATH(root->addSubview(root), "cannot be added into itself or its own subtree");
    EXPECT_DEATH(leaf->addSubview(root), "cannot be added into itself or its own subtree");
}

struct TagCase {
    std::string name;
    long tag;
    std::string expected; // the label of the view found, "" for none
};

TEST(ViewTree, FindsTheFirstViewWithATagDepthFirst) {
    // root(0) > [a(1) > [deep(5)], b(5), c(1)]
    auto root = objc::make<UIView>();
    auto a = viewTagged(1, root);
    auto deep = viewTagged(5, a);
    auto b = viewTagged(5, root);
    viewTagged(1, root);
    // These names map a found view back to a label. The last child is left out: it shares tag 1
    // with a but comes later.
    const std::vector<std::pair<std::string, Ref<UIView>>> labels{
        {"root", root}, {"a", a}, {"deep", deep}, {"b", b}};
    // The search checks the view itself first (root has tag 0), then each subview's whole subtree
    // in order. So deep, inside a, is found before the later sibling b, which also has tag 5.
    const TagCase cases[] = {
        {"the view itself", 0, "root"},
        {"an earlier sibling before a later one", 1, "a"},
        {"down the first branch before the next sibling", 5, "deep"},
        {"none", 99, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<UIView> found = root->viewWithTag(c.tag);
        std::string label;
        for (const auto& [name, view] : labels) {
            if (view == found) {
                label = name;
            }
        }
        EXPECT_EQ(label, c.expected);
        // The result is null exactly when no label is expected.
        EXPECT_EQ(static_cast<bool>(found), !c.expected.empty());
    }
}

TEST(ViewProperties, StartAsThePlatformsAndKeepWhatIsSet) {
    auto view = objc::make<UIView>();
    // Fresh values: no background, alpha 1, shown, no clipping, tag 0.
    EXPECT_FALSE(view->backgroundColor()); // no background colour
    EXPECT_EQ(view->alpha(), 1.0);
    EXPECT_FALSE(view->isHidden());
    EXPECT_FALSE(view->clipsToBounds());
    EXPECT_EQ(view->tag(), 0);

    view->setBackgroundColor(UIColor::systemOrangeColor());
    view->setAlpha(0.25);
    view->setHidden(true);
    view->setClipsToBounds(true);
    EXPECT_TRUE(view->backgroundColor()->isEqual(UIColor::systemOrangeColor()));
    EXPECT_EQ(view->alpha(), 0.25);
    EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(view->clipsToBounds());

    // Setting null clears the background again.
    view->setBackgroundColor(nullptr);
    EXPECT_FALSE(view->backgroundColor());
}

TEST(ViewProperties, TintIsInheritedUntilAViewSetsItsOwn) {
    auto root = objc::make<UIView>();
    auto child = viewTagged(1, root);
    // With no tint set anywhere in the chain, the tint is system blue.
    EXPECT_TRUE(child->tintColor()->isEqual(UIColor::systemBlueColor()));
    root->setTintColor(UIColor::systemOrangeColor());
    EXPECT_TRUE(child->tintColor()->isEqual(UIColor::systemOrangeColor()));
    child->setTintColor(UIColor::whiteColor());
    EXPECT_TRUE(child->tintColor()->isEqual(UIColor::whiteColor()));
    child->setTintColor(nullptr);
    // Setting null on the child falls back to the tint it inherits from root.
    EXPECT_TRUE(child->tintColor()->isEqual(UIColor::systemOrangeColor()));
}

// ---- initialisers and sizing ------------------------------------------------------

std::vector<CGRect> framesInitialised;

// Overrides initWithFrame:, as a view subclass does, and fits a fixed size.
class SizedView : public UIView {
    LUMIN_OBJECT(SizedView, UIView)
public:
private:
    // Records each frame it receives, then forwards to UIView's initWithFrame: through sendSuper
    // and returns the result, so the cast in the test sees the initialised object.
    Ref<NSObject> initWithFrameImpl(CGRect frame) {
        framesInitialised.push_back(frame);
        return objc::sendSuper<Ref<NSObject>(CGRect)>(this, objc::sel<"initWithFrame:">(), frame);
    }
    // Ignores the offered size and always fits 40 × 20.
    CGSize sizeThatFitsImpl(CGSize) const { return CGSizeMake(40, 20); }

public:
    // Its messages and named fields.
    using InitWithFrame = objc::Override<UIView::InitWithFrame, &SizedView::initWithFrameImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &SizedView::sizeThatFitsImpl>;
};

// Lists both overrides with the class, so the runtime sees initWithFrame: and sizeThatFits as
// SizedView's.
LUMIN_IMPLEMENT_CLASS_NAMED(SizedView, "TestSizedView", InitWithFrame, SizeThatFits)

TEST(ViewInitialisers, InitIsInitWithFrameOfAZeroFrame) {
    // One object goes through initWithFrame: and one through init, so the recorder must catch both
    // paths.
    auto framed =
        objc::cast<SizedView>(objc::alloc<SizedView>()->initWithFrame(CGRectMake(10, 20, 30, 40)));
    auto plain = objc::cast<SizedView>(objc::alloc<SizedView>()->init());
    ASSERT_TRUE(framed);
    ASSERT_TRUE(plain);
    // The exact match shows init reached initWithFrame: with CGRectZero. The vector is global, so
    // this also needs no SizedView to have been initialised earlier in the process.
    EXPECT_EQ(framesInitialised, (std::vector<CGRect>{CGRectMake(10, 20, 30, 40), CGRectZero}));
    EXPECT_EQ(framed->frame(), CGRectMake(10, 20, 30, 40));
    // Bounds keep the frame's size but start at 0, 0.
    EXPECT_EQ(framed->bounds(), CGRectMake(0, 0, 30, 40));
    EXPECT_EQ(plain->frame(), CGRectZero);
}

TEST(ViewInitialisers, SizeToFitTakesTheSizeThatFitsAndKeepsTheOrigin) {
    auto plain = objc::make<UIView>();
    plain->setFrame(CGRectMake(5, 6, 70, 80));
    plain->sizeToFit(); // a plain view fits its own size
    EXPECT_EQ(plain->frame(), CGRectMake(5, 6, 70, 80));
    auto sized = objc::make<SizedView>();
    sized->setFrame(CGRectMake(5, 6, 70, 80));
    sized->sizeToFit();
    // The origin 5, 6 is kept, and the size becomes SizedView's fixed 40 × 20.
    EXPECT_EQ(sized->frame(), CGRectMake(5, 6, 40, 20));
}

TEST(ViewMessages, ToNoViewAnswerNone) {
    // A default Ref is null, and every message below goes to it.
    Ref<UIView> none;
    EXPECT_FALSE(none->superview());
    EXPECT_FALSE(none->subviews());
    EXPECT_FALSE(none->viewWithTag(0));
    EXPECT_FALSE(none->traitCollection());
    EXPECT_EQ(none->frame(), CGRectZero);
    none->addSubview(objc::make<UIView>()); // no effect, no crash
    none->setNeedsLayout();
}

} // namespace
