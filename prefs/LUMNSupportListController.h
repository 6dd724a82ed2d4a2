#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSListController.h"

// Lumin's support page: its rows come from the page description "Support",
// loaded once; its buttons open the developer's profile (in the first
// social-network client installed, else on the web), the donation page and a
// new e-mail to the developer. Tinted like the root page while on screen.
class LUMNSupportListController : public PSListController {
    LUMIN_OBJECT(LUMNSupportListController, PSListController)
public:
    LUMNSupportListController();

    void twitterButton();
    void donateButton();
    void emailButton();

protected:
    ~LUMNSupportListController() override;

private:
    Ref<NSArray> specifiersImpl();
    void viewWillAppearImpl(bool animated);
    void viewWillDisappearImpl(bool animated);
    void viewDidDisappearImpl(bool animated);
    void twitterButtonImpl();
    void donateButtonImpl();
    void emailButtonImpl();

public:
    using Specifiers =
        objc::Override<PSListController::Specifiers, &LUMNSupportListController::specifiersImpl>;
    using ViewWillAppear = objc::Override<UIViewController::ViewWillAppear,
                                          &LUMNSupportListController::viewWillAppearImpl>;
    using ViewWillDisappear = objc::Override<UIViewController::ViewWillDisappear,
                                             &LUMNSupportListController::viewWillDisappearImpl>;
    using ViewDidDisappear = objc::Override<UIViewController::ViewDidDisappear,
                                            &LUMNSupportListController::viewDidDisappearImpl>;
    using TwitterButton =
        objc::Message<"twitterButton", &LUMNSupportListController::twitterButtonImpl>;
    using DonateButton =
        objc::Message<"donateButton", &LUMNSupportListController::donateButtonImpl>;
    using EmailButton = objc::Message<"emailButton", &LUMNSupportListController::emailButtonImpl>;
};
