#pragma once

#include "platform/foundation/NSDictionary.h"
#include "platform/objc/Message.h"
#include "platform/preferences/PSListController.h"

// Lumin's page in the Settings app. Its rows come from the page description
// "Root"; it reads and writes Lumin's settings file itself and posts the
// reload signal after every write, so that the tweak follows at once; the
// five colour rows are on the page only while the coloured style is chosen;
// a warning goes under the appearance group when LockWidgets is installed;
// and the page is tinted in Lumin's accent colour while it is on screen.
class LUMNRootListController : public PSListController {
    LUMIN_OBJECT(LUMNRootListController, PSListController)
public:
    LUMNRootListController();

    // The colour rows as last loaded, by id, to put back after removal.
    Ref<NSMutableDictionary> savedSpecifiers() const;
    void setSavedSpecifiers(Borrowed<NSMutableDictionary> saved);

protected:
    ~LUMNRootListController() override;

private:
    Ref<NSMutableDictionary> savedSpecifiers_;

    void applyLockWidgetsFooter();
    void applyLoadTimeVisibility();
    void removeColourRows();
    void putBackColourRows();

    Ref<NSArray> specifiersImpl();
    void viewDidLoadImpl();
    void reloadSpecifiersImpl();
    Ref<NSObject> readPreferenceValueImpl(PSSpecifier* specifier);
    void setPreferenceValueImpl(NSObject* value, PSSpecifier* specifier);
    void viewWillAppearImpl(bool animated);
    void viewWillDisappearImpl(bool animated);
    void viewDidDisappearImpl(bool animated);
    Ref<NSMutableDictionary> savedSpecifiersImpl() const { return savedSpecifiers_; }
    void setSavedSpecifiersImpl(NSMutableDictionary* saved);

public:
    using Specifiers =
        objc::Override<PSListController::Specifiers, &LUMNRootListController::specifiersImpl>;
    using ViewDidLoad =
        objc::Override<PSListController::ViewDidLoad, &LUMNRootListController::viewDidLoadImpl>;
    using ReloadSpecifiers = objc::Override<PSListController::ReloadSpecifiers,
                                            &LUMNRootListController::reloadSpecifiersImpl>;
    using ReadPreferenceValue = objc::Override<PSListController::ReadPreferenceValue,
                                               &LUMNRootListController::readPreferenceValueImpl>;
    using SetPreferenceValue = objc::Override<PSListController::SetPreferenceValue,
                                              &LUMNRootListController::setPreferenceValueImpl>;
    using ViewWillAppear = objc::Override<UIViewController::ViewWillAppear,
                                          &LUMNRootListController::viewWillAppearImpl>;
    using ViewWillDisappear = objc::Override<UIViewController::ViewWillDisappear,
                                             &LUMNRootListController::viewWillDisappearImpl>;
    using ViewDidDisappear = objc::Override<UIViewController::ViewDidDisappear,
                                            &LUMNRootListController::viewDidDisappearImpl>;
    using SavedSpecifiers =
        objc::Message<"savedSpecifiers", &LUMNRootListController::savedSpecifiersImpl>;
    using SetSavedSpecifiers =
        objc::Message<"setSavedSpecifiers:", &LUMNRootListController::setSavedSpecifiersImpl>;
};
