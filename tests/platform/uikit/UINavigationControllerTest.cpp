/*
 * Tests view controller loading, the life-cycle messages, and navigation stacks, including one
 * navigation controller pushed inside another. Page writes "name.message" into the global journal
 * after each overridden life-cycle call has run its superclass version, so tests can compare the
 * exact order of messages. The Navigation fixture gives every test a 375 × 812 window and an empty
 * journal. show() installs a root and then clears the journal, so assertions see only the messages
 * from the test's own steps. NestedNavigation builds on that fixture to check the outer bar's
 * items, going back, taps on the bar, and tint.
 */
#include "platform/uikit/UINavigationController.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lumin::dispatch::RunLoop;

// Shared by every Page. It is cleared in SetUp, in show() and inside tests, so each comparison
// covers only the steps since the last clear.
std::vector<std::string> journal;

// Notes every life-cycle message it hears, with its name.
class Page : public UIViewController {
    LUMIN_OBJECT(Page, UIViewController)
public:
    static Ref<Page> named(const std::string& name) {
        // The name is stored before the title is set; the title is what the navigation bar shows.
        Ref<Page> page = objc::make<Page>();
        page->name = name;
        page->setTitle(NSString::from(name));
        return page;
    }
    std::string name;

private:
    // An entry looks like "a.viewDidLoad".
    void note(const std::string& what) { journal.push_back(name + "." + what); }
    void didLoad() {
        // The superclass version runs first, so the entry is written only once the base behaviour
        // for this message is done.
        UIViewController::ViewDidLoad::sendSuper(this);
        note("viewDidLoad");
    }
    void willAppear(bool animated) {
        UIViewController::ViewWillAppear::sendSuper(this, animated);
        note("viewWillAppear");
    }
    void didAppear(bool animated) {
        UIViewController::ViewDidAppear::sendSuper(this, animated);
        note("viewDidAppear");
    }
    void willDisappear(bool animated) {
        UIViewController::ViewWillDisappear::sendSuper(this, animated);
        note("viewWillDisappear");
    }
    void didDisappear(bool animated) {
        UIViewController::ViewDidDisappear::sendSuper(this, animated);
        note("viewDidDisappear");
    }

public:
    using DidLoad = objc::Override<UIViewController::ViewDidLoad, &Page::didLoad>;
    using WillAppear = objc::Override<UIViewController::ViewWillAppear, &Page::willAppear>;
    using DidAppear = objc::Override<UIViewController::ViewDidAppear, &Page::didAppear>;
    using WillDisappear = objc::Override<UIViewController::ViewWillDisappear, &Page::willDisappear>;
    using DidDisappear = objc::Override<UIViewController::ViewDidDisappear, &Page::didDisappear>;
};
// Registers Page under the runtime name "TestPage" together with the five overrides, so that
// life-cycle messages sent by selector reach Page's methods.
LUMIN_DEFINE_CLASS_NAMED(Page, "TestPage", Page::DidLoad, Page::WillAppear, Page::DidAppear,
                         Page::WillDisappear, Page::DidDisappear)

std::vector<std::string> titlesOf(const Ref<NSArray>& items) {
    std::vector<std::string> titles;
    for (std::size_t i = 0; i < items->count(); ++i) {
        // Every element is cast to UINavigationItem; an item without a title is written as
        // "(none)".
        Ref<NSString> title = objc::cast<UINavigationItem>(items->objectAtIndex(i))->title();
        titles.push_back(title ? title->utf8() : "(none)");
    }
    return titles;
}

Ref<UINavigationController> navigationWith(Borrowed<UIViewController> root) {
    Ref<UINavigationController> navigation = objc::make<UINavigationController>();
    // The root is set only through this init call, after objc::make has built the object.
    navigation->initWithRootViewController(root);
    return navigation;
}

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // The window is the screen's size, so a root view filling it is 812 points tall.
        window->setFrame(CGRectMake(0, 0, 375, 812));
    }
    void show(Borrowed<UIViewController> root) {
        window->setRootViewController(root);
        // Installing a root sends its own load and appear messages, and those are cleared so tests
        // start clean.
        journal.clear();
    }
    Ref<UIWindow> window = objc::make<UIWindow>();
};

TEST_F(Navigation, TheViewIsMadeOnFirstUseAndLoadedOnce) {
    Ref<Page> page = Page::named("a");
    EXPECT_FALSE(page->isViewLoaded());
    // The view is made lazily on first access. A second access returns the same object and does
    // not load it again, so there is exactly one viewDidLoad.
    Ref<UIView> first = page->view();
    Ref<UIView> second = page->view();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"a.viewDidLoad"}));
}

TEST_F(Navigation, ARootControllerAppearsInTheWindowFillingIt) {
    Ref<Page> page = Page::named("a");
    window->setRootViewController(page);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.viewDidLoad", "a.viewWillAppear", "a.viewDidAppear"}));
    EXPECT_EQ(page->view()->superview().get(), window.get());
    EXPECT_EQ(page->view()->frame().size.height, 812);
}

TEST_F(Navigation, PushAndPopTellBothPagesInOrder) {
    Ref<Page> a = Page::named("a");
    Ref<Page> b = Page::named("b");
    Ref<UINavigationController> navigation = navigationWith(a);
    show(navigation);

    // a's viewWillDisappear comes before b is even loaded, and b's viewDidAppear comes after a's
    // viewDidDisappear.
    navigation->pushViewController(b, true);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.viewWillDisappear", "b.viewDidLoad", "b.viewWillAppear",
                                        "a.viewDidDisappear", "b.viewDidAppear"}));
    EXPECT_EQ(b->navigationController().get(), navigation.get());
    // A pushed page's view starts just below the navigation bar.
    EXPECT_EQ(b->view()->frame().origin.y, UINavigationBar::height);

    journal.clear();
    EXPECT_EQ(navigation->popViewControllerAnimated(true).get(), b.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"b.viewWillDisappear", "a.viewWillAppear",
                                                 "b.viewDidDisappear", "a.viewDidAppear"}));
    // After the pop, b has no parent, no superview and no navigation controller.
    EXPECT_FALSE(b->parentViewController());
    EXPECT_FALSE(b->view()->superview());
    EXPECT_FALSE(b->navigationController());

    journal.clear();
    // The root cannot be popped: the pop gives null and sends no messages.
    EXPECT_FALSE(navigation->popViewControllerAnimated(true)); // the root stays
    EXPECT_TRUE(journal.empty());
}

TEST_F(Navigation, PagesPushedOffScreenHearNothingUntilShown) {
    Ref<Page> a = Page::named("a");
    Ref<Page> b = Page::named("b");
    Ref<UINavigationController> navigation = navigationWith(a);
    // Off screen, pushing loads nothing and sends nothing. Once the navigation controller is
    // shown, only the top page, b, loads and appears, and a hears nothing.
    navigation->pushViewController(b, false);
    EXPECT_TRUE(journal.empty());
    window->setRootViewController(navigation);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"b.viewDidLoad", "b.viewWillAppear", "b.viewDidAppear"}));
}

TEST_F(Navigation, PushingAControllerTwiceIsRefused) {
    Ref<Page> a = Page::named("a");
    Ref<UINavigationController> navigation = navigationWith(a);
    // Pushing a controller already in the stack leaves the stack at one entry.
    navigation->pushViewController(a, false);
    EXPECT_EQ(navigation->viewControllers()->count(), 1u);
}

// The Settings app's shape: an outer navigation controller whose stack holds
// a bundle's own navigation controller.
class NestedNavigation : public Navigation {
protected:
    void SetUp() override {
        // The order matters. The base SetUp clears the journal and sizes the window, show()
        // installs outer, and inner is pushed without animation. The final clear drops the
        // messages from that push.
        Navigation::SetUp();
        show(outer);
        outer->pushViewController(inner, false);
        journal.clear();
    }
    // These members are built when the fixture is constructed, before SetUp runs.
    Ref<Page> settingsRoot = Page::named("Settings");
    Ref<Page> page = Page::named("Lumin");
    Ref<UINavigationController> outer = navigationWith(settingsRoot);
    Ref<UINavigationController> inner = navigationWith(page);
};

// The page finds the outer controller through inner's navigationController. inner hides its own
// bar, and the outer bar carries both titles, with the root's title on the back button.
TEST_F(NestedNavigation, APageReachesTheOuterBarThroughTwoNavigationControllers) {
    EXPECT_EQ(page->navigationController().get(), inner.get());
    EXPECT_EQ(page->navigationController()->navigationController().get(), outer.get());
    EXPECT_TRUE(inner->isNavigationBarHidden());
    EXPECT_EQ(outer->visibleViewController().get(), page.get());
    EXPECT_EQ(titlesOf(outer->navigationBar()->items()),
              (std::vector<std::string>{"Settings", "Lumin"}));
    EXPECT_EQ(outer->navigationBar()->backButtonTitle()->utf8(), "Settings");
    // Without a bar of its own the inner stack's page starts at the top of
    // the inner view, which itself sits below the outer bar.
    EXPECT_EQ(page->view()->frame().origin.y, 0);
    EXPECT_EQ(inner->view()->frame().origin.y, UINavigationBar::height);
}

TEST_F(NestedNavigation, TheOuterBarShowsTheInnerStackAndBackPopsItFirst) {
    Ref<Page> detail = Page::named("Support");
    // A push onto the inner stack also shows on the outer bar, as a third item.
    inner->pushViewController(detail, true);
    EXPECT_EQ(titlesOf(outer->navigationBar()->items()),
              (std::vector<std::string>{"Settings", "Lumin", "Support"}));

    // While the inner stack holds more than its root, going back on the outer controller pops the
    // inner stack first.
    outer->goBack();
    EXPECT_EQ(inner->topViewController().get(), page.get());
    EXPECT_EQ(outer->topViewController().get(), inner.get());
    EXPECT_EQ(titlesOf(outer->navigationBar()->items()),
              (std::vector<std::string>{"Settings", "Lumin"}));

    journal.clear();
    // With inner at its root, the next goBack pops inner from outer. The journal entries come from
    // inner's visible page, "Lumin", not from inner itself.
    outer->goBack();
    EXPECT_EQ(outer->topViewController().get(), settingsRoot.get());
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Lumin.viewWillDisappear", "Settings.viewWillAppear",
                                        "Lumin.viewDidDisappear", "Settings.viewDidAppear"}));
    EXPECT_EQ(titlesOf(outer->navigationBar()->items()), (std::vector<std::string>{"Settings"}));
}

TEST_F(NestedNavigation, ATapOnTheBackButtonGoesBack) {
    window->layoutIfNeeded();
    // The middle of the bar, just under the status bar. x 20 is near the left edge, and the test
    // expects the back button there.
    const CGFloat middleOfBar = UINavigationBar::statusBarHeight + UINavigationBar::barHeight / 2;
    window->sendTouch(UITouchPhaseBegan, {20, middleOfBar}, 1.0);
    window->sendTouch(UITouchPhaseEnded, {20, middleOfBar}, 1.1);
    // The back action may be queued, so the main run loop is drained before the stack is checked.
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(outer->topViewController().get(), settingsRoot.get());
}

TEST_F(NestedNavigation, ATapOnTheTitleDoesNothing) {
    window->layoutIfNeeded();
    const CGFloat middleOfBar = UINavigationBar::statusBarHeight + UINavigationBar::barHeight / 2;
    // x 187 is about the middle of the 375-point window, where the title sits. A tap there must
    // leave the stack as it was.
    window->sendTouch(UITouchPhaseBegan, {187, middleOfBar}, 1.0);
    window->sendTouch(UITouchPhaseEnded, {187, middleOfBar}, 1.1);
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(outer->visibleViewController().get(), page.get());
}

TEST_F(NestedNavigation, TintSetOnTheOuterBarIsNotThePagesTint) {
    // A tint set on the page's view is not passed to the outer bar, because the bar is outside
    // that view tree. The bar changes only when its own tint is set.
    Ref<UIColor> pink = UIColor::colorWithRed(0.91, 0.31, 0.40, 1.0);
    page->view()->setTintColor(pink);
    EXPECT_EQ(page->view()->tintColor().get(), pink.get());
    // The bar is not in the page's view tree: it keeps its own tint.
    EXPECT_NE(outer->navigationBar()->tintColor().get(), pink.get());
    outer->navigationBar()->setTintColor(pink);
    EXPECT_EQ(outer->navigationBar()->tintColor().get(), pink.get());
}

} // namespace
