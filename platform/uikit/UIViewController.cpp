#include "platform/uikit/UIViewController.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIView.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(UIViewController, View, SetView, IsViewLoaded, LoadView, ViewDidLoad,
                      ViewWillAppear, ViewDidAppear, ViewWillDisappear, ViewDidDisappear, Title,
                      SetTitle, NavigationItem, ParentViewController, NavigationController,
                      AddChildViewController, RemoveFromParentViewController, ChildViewControllers,
                      NextResponder)

UIViewController::UIViewController() : navigationItem_(objc::make<UINavigationItem>()) {}
UIViewController::~UIViewController() = default;

// ---- faces -------------------------------------------------------------------

Ref<UIView> UIViewController::view() {
    return View::send(this);
}
void UIViewController::setView(Borrowed<UIView> view) {
    SetView::send(this, view.get());
}
bool UIViewController::isViewLoaded() const {
    return IsViewLoaded::send(this);
}
void UIViewController::loadView() {
    LoadView::send(this);
}
void UIViewController::viewDidLoad() {
    ViewDidLoad::send(this);
}
void UIViewController::viewWillAppear(bool animated) {
    ViewWillAppear::send(this, animated);
}
void UIViewController::viewDidAppear(bool animated) {
    ViewDidAppear::send(this, animated);
}
void UIViewController::viewWillDisappear(bool animated) {
    ViewWillDisappear::send(this, animated);
}
void UIViewController::viewDidDisappear(bool animated) {
    ViewDidDisappear::send(this, animated);
}
Ref<NSString> UIViewController::title() const {
    return Title::send(this);
}
void UIViewController::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
Ref<UINavigationItem> UIViewController::navigationItem() const {
    return NavigationItem::send(this);
}
Ref<UIViewController> UIViewController::parentViewController() const {
    return ParentViewController::send(this);
}
Ref<UINavigationController> UIViewController::navigationController() const {
    return NavigationController::send(this);
}
void UIViewController::addChildViewController(Borrowed<UIViewController> child) {
    AddChildViewController::send(this, child.get());
}
void UIViewController::removeFromParentViewController() {
    RemoveFromParentViewController::send(this);
}
Ref<NSArray> UIViewController::childViewControllers() const {
    return ChildViewControllers::send(this);
}

// ---- appearance ----------------------------------------------------------------

void UIViewController::beginAppearanceTransition(bool appearing, bool animated) {
    const Appearance target = appearing ? Appearance::appearing : Appearance::disappearing;
    const bool already =
        appearing
            ? (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing)
            : (appearance_ == Appearance::disappeared || appearance_ == Appearance::disappearing);
    if (already) {
        return;
    }
    appearance_ = target;
    animatedTransition_ = animated;
    if (appearing) {
        view(); // a page about to appear has its view, as on the phone
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
}

void UIViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        viewDidAppear(animatedTransition_);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(animatedTransition_);
    }
}

// ---- implementations -------------------------------------------------------------

Ref<UIView> UIViewController::viewImpl() {
    if (!view_) {
        loadView();
        if (!view_) {
            view_ = objc::make<UIView>();
        }
        viewDidLoad();
    }
    return view_;
}

void UIViewController::setViewImpl(UIView* view) {
    view_ = Ref<UIView>::retaining(view);
}

void UIViewController::loadViewImpl() {
    Ref<UIView> view = objc::make<UIView>();
    view->setFrame(UIScreen::shared().bounds());
    view_ = view;
}

// The base forwards appearance to children that a subclass did not take
// over (a navigation controller shows one child at a time and tells only it).
void UIViewController::viewWillAppearImpl(bool) {}
void UIViewController::viewDidAppearImpl(bool) {}
void UIViewController::viewWillDisappearImpl(bool) {}
void UIViewController::viewDidDisappearImpl(bool) {}

void UIViewController::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    navigationItem_->setTitle(title);
}

Ref<UINavigationController> UIViewController::navigationControllerImpl() const {
    for (Ref<UIViewController> parent = parent_.lock(); parent;
         parent = parent->parentViewController()) {
        if (auto navigation = objc::cast<UINavigationController>(parent)) {
            return navigation;
        }
    }
    return nullptr;
}

void UIViewController::addChildImpl(UIViewController* child) {
    if (!child || child == this) {
        return;
    }
    Ref<UIViewController> kept = Ref<UIViewController>::retaining(child);
    child->removeFromParentViewController();
    child->parent_ = WeakRef<UIViewController>(this);
    children_.push_back(kept);
}

void UIViewController::removeFromParentImpl() {
    Ref<UIViewController> parent = parent_.lock();
    parent_ = nullptr;
    if (!parent) {
        return;
    }
    auto& siblings = parent->children_;
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(),
                       [this](const Ref<UIViewController>& c) { return c.get() == this; }),
        siblings.end());
}

Ref<NSArray> UIViewController::childrenImpl() const {
    return NSArray::from(std::vector<Ref<NSObject>>(children_.begin(), children_.end()));
}

Ref<UIResponder> UIViewController::nextResponderImpl() const {
    if (view_) {
        if (Ref<UIView> superview = view_->superview()) {
            return superview;
        }
    }
    return parent_.lock();
}
