#pragma once

#include "platform/objc/Message.h"
#include "platform/uikit/UINavigationBar.h"
#include "platform/uikit/UIViewController.h"

#include <vector>

class NSArray;

// A stack of controllers with a bar on top: the top controller's view fills
// the space below the bar. Pushing shows a controller and hides the one
// below it; popping the reverse, each with its appearance messages.
//
// A navigation controller may itself sit in an outer one's stack (as a
// settings bundle's pages do in the Settings app). Its own bar is then
// hidden, and the outer bar shows the items of both stacks, so the bar a
// person sees and its back button always lead to the page below.
class UINavigationController : public UIViewController {
    LUMIN_OBJECT(UINavigationController, UIViewController)
public:
    UINavigationController();

    Ref<NSObject> initWithRootViewController(Borrowed<UIViewController> root);
    void pushViewController(Borrowed<UIViewController> controller, bool animated);
    // The controller popped, or none when only the root is left.
    Ref<UIViewController> popViewControllerAnimated(bool animated);
    Ref<NSArray> viewControllers() const;
    Ref<UIViewController> topViewController() const;
    Ref<UINavigationBar> navigationBar() const;
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden);

    // ---- C++ only ----------------------------------------------------------------
    // What the back button does: pops the innermost stack that has a page
    // to go back to.
    void goBack();
    // The controller on top, looking into nested navigation controllers.
    Ref<UIViewController> visibleViewController() const;
    // Lays the bar and the top view out in the controller's view.
    void layoutContainer();

protected:
    ~UINavigationController() override;

private:
    std::vector<Ref<UIViewController>> stack_;
    Ref<UINavigationBar> bar_;
    bool barHidden_ = false;

    void show(UIViewController* incoming, UIViewController* outgoing, bool animated);
    void updateBarItems();
    void collectItems(std::vector<Ref<NSObject>>& items) const;

    Ref<NSObject> initWithRootImpl(UIViewController* root);
    void pushImpl(UIViewController* controller, bool animated);
    Ref<UIViewController> popImpl(bool animated);
    Ref<NSArray> viewControllersImpl() const;
    Ref<UIViewController> topImpl() const;
    Ref<UINavigationBar> navigationBarImpl() const { return bar_; }
    bool barHiddenImpl() const { return barHidden_; }
    void setBarHiddenImpl(bool hidden);
    void loadViewImpl();
    void viewWillAppearImpl(bool animated);
    void viewDidAppearImpl(bool animated);
    void viewWillDisappearImpl(bool animated);
    void viewDidDisappearImpl(bool animated);

public:
    using InitWithRootViewController =
        objc::Message<"initWithRootViewController:", &UINavigationController::initWithRootImpl>;
    using PushViewController =
        objc::Message<"pushViewController:animated:", &UINavigationController::pushImpl>;
    using PopViewControllerAnimated =
        objc::Message<"popViewControllerAnimated:", &UINavigationController::popImpl>;
    using ViewControllers =
        objc::Message<"viewControllers", &UINavigationController::viewControllersImpl>;
    using TopViewController = objc::Message<"topViewController", &UINavigationController::topImpl>;
    using NavigationBar =
        objc::Message<"navigationBar", &UINavigationController::navigationBarImpl>;
    using IsNavigationBarHidden =
        objc::Message<"isNavigationBarHidden", &UINavigationController::barHiddenImpl>;
    using SetNavigationBarHidden =
        objc::Message<"setNavigationBarHidden:", &UINavigationController::setBarHiddenImpl>;
    using LoadView =
        objc::Override<UIViewController::LoadView, &UINavigationController::loadViewImpl>;
    using ViewWillAppear = objc::Override<UIViewController::ViewWillAppear,
                                          &UINavigationController::viewWillAppearImpl>;
    using ViewDidAppear =
        objc::Override<UIViewController::ViewDidAppear, &UINavigationController::viewDidAppearImpl>;
    using ViewWillDisappear = objc::Override<UIViewController::ViewWillDisappear,
                                             &UINavigationController::viewWillDisappearImpl>;
    using ViewDidDisappear = objc::Override<UIViewController::ViewDidDisappear,
                                            &UINavigationController::viewDidDisappearImpl>;
};
