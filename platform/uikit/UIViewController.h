#pragma once

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UIResponder.h"

#include <vector>

class NSArray;
class UINavigationController;
class UIView;

// Manages one view and its place among other controllers. The view is made
// on first use (`loadView`, then `viewDidLoad`); a container tells the
// controllers it shows and hides about their appearance
// (`viewWillAppear:` ... `viewDidDisappear:`), and a controller passes those
// on to its children. A parent holds its children; a child's parent is a
// weak back-reference.
class UIViewController : public UIResponder {
    LUMIN_OBJECT(UIViewController, UIResponder)
public:
    UIViewController();

    // Made on first use.
    Ref<UIView> view();
    void setView(Borrowed<UIView> view);
    bool isViewLoaded() const;
    // Makes the view; the base makes a plain view the size of the screen.
    void loadView();
    // Sent once, after the view was made; the base does nothing.
    void viewDidLoad();
    void viewWillAppear(bool animated);
    void viewDidAppear(bool animated);
    void viewWillDisappear(bool animated);
    void viewDidDisappear(bool animated);

    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    // Made with the controller; its title follows the controller's.
    Ref<UINavigationItem> navigationItem() const;

    Ref<UIViewController> parentViewController() const;
    // The nearest navigation controller among the parents, or none.
    Ref<UINavigationController> navigationController() const;
    void addChildViewController(Borrowed<UIViewController> child);
    void removeFromParentViewController();
    Ref<NSArray> childViewControllers() const;

    // ---- for containers --------------------------------------------------------
    // Sends the appearance messages, each at most once per change: a
    // controller that is shown already hears no second `viewWillAppear:`.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppearing() const { return appearance_ == Appearance::appeared; }

protected:
    ~UIViewController() override;

private:
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    Ref<UIView> view_;
    Ref<NSString> title_;
    Ref<UINavigationItem> navigationItem_;
    WeakRef<UIViewController> parent_;
    std::vector<Ref<UIViewController>> children_;
    Appearance appearance_ = Appearance::disappeared;
    bool animatedTransition_ = false;

    Ref<UIView> viewImpl();
    void setViewImpl(UIView* view);
    bool isViewLoadedImpl() const { return static_cast<bool>(view_); }
    void loadViewImpl();
    void viewDidLoadImpl() {}
    void viewWillAppearImpl(bool animated);
    void viewDidAppearImpl(bool animated);
    void viewWillDisappearImpl(bool animated);
    void viewDidDisappearImpl(bool animated);
    Ref<NSString> titleImpl() const { return title_; }
    void setTitleImpl(NSString* title);
    Ref<UINavigationItem> navigationItemImpl() const { return navigationItem_; }
    Ref<UIViewController> parentImpl() const { return parent_.lock(); }
    Ref<UINavigationController> navigationControllerImpl() const;
    void addChildImpl(UIViewController* child);
    void removeFromParentImpl();
    Ref<NSArray> childrenImpl() const;
    Ref<UIResponder> nextResponderImpl() const;

public:
    using View = objc::Message<"view", &UIViewController::viewImpl>;
    using SetView = objc::Message<"setView:", &UIViewController::setViewImpl>;
    using IsViewLoaded = objc::Message<"isViewLoaded", &UIViewController::isViewLoadedImpl>;
    using LoadView = objc::Message<"loadView", &UIViewController::loadViewImpl>;
    using ViewDidLoad = objc::Message<"viewDidLoad", &UIViewController::viewDidLoadImpl>;
    using ViewWillAppear = objc::Message<"viewWillAppear:", &UIViewController::viewWillAppearImpl>;
    using ViewDidAppear = objc::Message<"viewDidAppear:", &UIViewController::viewDidAppearImpl>;
    using ViewWillDisappear =
        objc::Message<"viewWillDisappear:", &UIViewController::viewWillDisappearImpl>;
    using ViewDidDisappear =
        objc::Message<"viewDidDisappear:", &UIViewController::viewDidDisappearImpl>;
    using Title = objc::Message<"title", &UIViewController::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &UIViewController::setTitleImpl>;
    using NavigationItem = objc::Message<"navigationItem", &UIViewController::navigationItemImpl>;
    using ParentViewController =
        objc::Message<"parentViewController", &UIViewController::parentImpl>;
    using NavigationController =
        objc::Message<"navigationController", &UIViewController::navigationControllerImpl>;
    using AddChildViewController =
        objc::Message<"addChildViewController:", &UIViewController::addChildImpl>;
    using RemoveFromParentViewController =
        objc::Message<"removeFromParentViewController", &UIViewController::removeFromParentImpl>;
    using ChildViewControllers =
        objc::Message<"childViewControllers", &UIViewController::childrenImpl>;
    using NextResponder =
        objc::Override<UIResponder::NextResponder, &UIViewController::nextResponderImpl>;
};
