#pragma once

#include "platform/objc/Message.h"
#include "platform/preferences/PSListController.h"

// The page a list row (PSLinkListCell) opens: one row per title of the
// row's "validTitles", the one whose value ("validValues", same order) the
// row holds now checked. Tapping another hands its value to the row's
// setter and moves the check.
class PSListItemsController : public PSListController {
    LUMIN_OBJECT(PSListItemsController, PSListController)
public:
    PSListItemsController();

protected:
    ~PSListItemsController() override;

private:
    void markChosen();
    Ref<NSArray> specifiersImpl();
    void viewWillAppearImpl(bool animated);
    void didSelectRowImpl(UITableView* table, NSIndexPath* indexPath);

public:
    using Specifiers =
        objc::Override<PSListController::Specifiers, &PSListItemsController::specifiersImpl>;
    using ViewWillAppear = objc::Override<UIViewController::ViewWillAppear,
                                          &PSListItemsController::viewWillAppearImpl>;
    using DidSelectRow =
        objc::Override<PSListController::DidSelectRow, &PSListItemsController::didSelectRowImpl>;
};
