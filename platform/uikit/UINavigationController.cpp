#include "platform/uikit/UINavigationController.h"

#include "platform/foundation/NSArray.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

namespace {

// The navigation controller's own view: lays the bar and the top view out
// whenever its size changes.
class UILayoutContainerView : public UIView {
    LUMIN_OBJECT(UILayoutContainerView, UIView)
public:
    WeakRef<UINavigationController> controller;

private:
    void layoutSubviewsImpl() {
        if (Ref<UINavigationController> owner = controller.lock()) {
            owner->layoutContainer();
        }
    }

public:
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &UILayoutContainerView::layoutSubviewsImpl>;
};

} // namespace

LUMIN_DEFINE_CLASS_NAMED(UILayoutContainerView, "UILayoutContainerView",
                         UILayoutContainerView::LayoutSubviews)

LUMIN_IMPLEMENT_CLASS(UINavigationController, InitWithRootViewController, PushViewController,
                      PopViewControllerAnimated, ViewControllers, TopViewController, NavigationBar,
                      IsNavigationBarHidden, SetNavigationBarHidden, LoadView, ViewWillAppear,
                      ViewDidAppear, ViewWillDisappear, ViewDidDisappear)

UINavigationController::UINavigationController() : bar_(objc::make<UINavigationBar>()) {
    bar_->setOwner(this);
}
UINavigationController::~UINavigationController() = default;

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UINavigationController::initWithRootViewController(Borrowed<UIViewController> root) {
    return InitWithRootViewController::send(this, root.get());
}
void UINavigationController::pushViewController(Borrowed<UIViewController> controller,
                                                bool animated) {
    PushViewController::send(this, controller.get(), animated);
}
Ref<UIViewController> UINavigationController::popViewControllerAnimated(bool animated) {
    return PopViewControllerAnimated::send(this, animated);
}
Ref<NSArray> UINavigationController::viewControllers() const {
    return ViewControllers::send(this);
}
Ref<UIViewController> UINavigationController::topViewController() const {
    return TopViewController::send(this);
}
Ref<UINavigationBar> UINavigationController::navigationBar() const {
    return NavigationBar::send(this);
}
bool UINavigationController::isNavigationBarHidden() const {
    return IsNavigationBarHidden::send(this);
}
void UINavigationController::setNavigationBarHidden(bool hidden) {
    SetNavigationBarHidden::send(this, hidden);
}

// ---- C++ only ------------------------------------------------------------------

void UINavigationController::goBack() {
    if (auto inner = objc::cast<UINavigationController>(topViewController())) {
        if (inner->stack_.size() > 1) {
            inner->popViewControllerAnimated(true);
            return;
        }
    }
    popViewControllerAnimated(true);
}

Ref<UIViewController> UINavigationController::visibleViewController() const {
    Ref<UIViewController> top = topViewController();
    if (auto inner = objc::cast<UINavigationController>(top)) {
        return inner->visibleViewController();
    }
    return top;
}

void UINavigationController::layoutContainer() {
    if (!isViewLoaded()) {
        return;
    }
    Ref<UIView> container = view();
    const CGRect bounds = container->bounds();
    CGFloat top = 0;
    if (!barHidden_) {
        bar_->setFrame(CGRect{CGPointZero, CGSize{bounds.size.width, UINavigationBar::height}});
        top = UINavigationBar::height;
    }
    if (Ref<UIViewController> controller = topViewController()) {
        controller->view()->setFrame(
            CGRect{CGPoint{0, top}, CGSize{bounds.size.width, bounds.size.height - top}});
    }
}

// ---- the stack ---------------------------------------------------------------------

void UINavigationController::show(UIViewController* incoming, UIViewController* outgoing,
                                  bool animated) {
    const bool onScreen = isAppearing();
    if (onScreen && outgoing) {
        outgoing->beginAppearanceTransition(false, animated);
    }
    if (onScreen && incoming) {
        incoming->beginAppearanceTransition(true, animated);
    }
    if (isViewLoaded()) {
        Ref<UIView> container = view();
        if (outgoing && outgoing->isViewLoaded()) {
            outgoing->view()->removeFromSuperview();
        }
        if (incoming) {
            container->insertSubviewAtIndex(incoming->view(), 0);
        }
        layoutContainer();
    }
    if (onScreen && outgoing) {
        outgoing->endAppearanceTransition();
    }
    if (onScreen && incoming) {
        incoming->endAppearanceTransition();
    }
    updateBarItems();
}

void UINavigationController::collectItems(std::vector<Ref<NSObject>>& items) const {
    for (const Ref<UIViewController>& controller : stack_) {
        if (auto inner = objc::cast<UINavigationController>(controller)) {
            inner->collectItems(items);
        } else {
            items.push_back(controller->navigationItem());
        }
    }
}

// The outermost navigation controller's bar shows the items of every stack.
void UINavigationController::updateBarItems() {
    Ref<UINavigationController> outermost = Ref<UINavigationController>::retaining(this);
    while (Ref<UINavigationController> outer = outermost->navigationController()) {
        outermost = outer;
    }
    std::vector<Ref<NSObject>> items;
    outermost->collectItems(items);
    outermost->bar_->setItems(NSArray::from(std::move(items)), false);
}

Ref<NSObject> UINavigationController::initWithRootImpl(UIViewController* root) {
    Ref<NSObject> self = NSObject::Init::sendSuper(this);
    if (root) {
        pushViewController(root, false);
    }
    return self;
}

void UINavigationController::pushImpl(UIViewController* controller, bool animated) {
    if (!controller ||
        std::any_of(stack_.begin(), stack_.end(), [controller](const Ref<UIViewController>& c) {
            return c.get() == controller;
        })) {
        return; // pushing a controller that is on the stack already is refused, as on the phone
    }
    Ref<UIViewController> outgoing = topViewController();
    Ref<UIViewController> incoming = Ref<UIViewController>::retaining(controller);
    if (auto inner = objc::cast<UINavigationController>(incoming)) {
        inner->setNavigationBarHidden(true); // the outer bar shows its items
    }
    addChildViewController(incoming);
    stack_.push_back(incoming);
    show(incoming.get(), outgoing.get(), animated);
}

Ref<UIViewController> UINavigationController::popImpl(bool animated) {
    if (stack_.size() < 2) {
        return nullptr;
    }
    Ref<UIViewController> outgoing = stack_.back();
    stack_.pop_back();
    show(stack_.back().get(), outgoing.get(), animated);
    outgoing->removeFromParentViewController();
    return outgoing;
}

Ref<NSArray> UINavigationController::viewControllersImpl() const {
    return NSArray::from(std::vector<Ref<NSObject>>(stack_.begin(), stack_.end()));
}

Ref<UIViewController> UINavigationController::topImpl() const {
    return stack_.empty() ? nullptr : stack_.back();
}

void UINavigationController::setBarHiddenImpl(bool hidden) {
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    layoutContainer();
}

void UINavigationController::loadViewImpl() {
    auto container = objc::make<UILayoutContainerView>();
    container->controller = WeakRef<UINavigationController>(this);
    container->setFrame(UIScreen::shared().bounds());
    container->addSubview(bar_);
    setView(container);
    if (Ref<UIViewController> top = topViewController()) {
        container->insertSubviewAtIndex(top->view(), 0);
    }
    layoutContainer();
}

void UINavigationController::viewWillAppearImpl(bool animated) {
    if (Ref<UIViewController> top = topViewController()) {
        top->beginAppearanceTransition(true, animated);
    }
}
void UINavigationController::viewDidAppearImpl(bool) {
    if (Ref<UIViewController> top = topViewController()) {
        top->endAppearanceTransition();
    }
}
void UINavigationController::viewWillDisappearImpl(bool animated) {
    if (Ref<UIViewController> top = topViewController()) {
        top->beginAppearanceTransition(false, animated);
    }
}
void UINavigationController::viewDidDisappearImpl(bool) {
    if (Ref<UIViewController> top = topViewController()) {
        top->endAppearanceTransition();
    }
}
