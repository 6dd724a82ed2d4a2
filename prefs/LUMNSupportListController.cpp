/*
 * Runs the support page. It loads and caches the page's rows, tints the page while it is on screen
 * and undoes the tint in two steps as it leaves, and turns each button's message into opening an
 * address through the shared application. The public button methods send their Objective-C
 * message, so both kinds of caller reach the same Impl.
 */
#include "prefs/LUMNSupportListController.h"

#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/uikit/UIApplication.h"
#include "prefs/PaneTinting.h"
#include "prefs/SupportPage.h"

LUMIN_IMPLEMENT_CLASS(LUMNSupportListController, Specifiers, ViewWillAppear, ViewWillDisappear,
                      ViewDidDisappear, TwitterButton, DonateButton, EmailButton)

namespace {

Ref<NSURL> addressOf(std::string_view text) {
    return NSURL::URLWithString(NSString::from(text));
}

// Opened as the phone does, with no options and no interest in the outcome.
void open(std::string_view address) {
    UIApplication::sharedApplication()->openURL(addressOf(address), NSDictionary::from({}),
                                                nullptr);
}

} // namespace

LUMNSupportListController::LUMNSupportListController() = default;
LUMNSupportListController::~LUMNSupportListController() = default;

void LUMNSupportListController::twitterButton() {
    TwitterButton::send(this);
}
void LUMNSupportListController::donateButton() {
    DonateButton::send(this);
}
void LUMNSupportListController::emailButton() {
    EmailButton::send(this);
}

Ref<NSArray> LUMNSupportListController::specifiersImpl() {
    // Loaded on the first request and cached in the specifiers field; a null load is tried again
    // on the next call.
    if (!specifiersField()) {
        setSpecifiersField(
            loadSpecifiersFromPlistName(NSString::from(lumin::prefs::supportPageName), this));
    }
    return specifiersField();
}

void LUMNSupportListController::viewWillAppearImpl(bool animated) {
    // Super runs first, and the tint is then applied over whatever it set.
    ViewWillAppear::sendSuper(this, animated);
    lumin::prefs::tintPage(this);
}

void LUMNSupportListController::viewWillDisappearImpl(bool animated) {
    ViewWillDisappear::sendSuper(this, animated);
    lumin::prefs::fadeOutBarTint(this);
}

void LUMNSupportListController::viewDidDisappearImpl(bool animated) {
    ViewDidDisappear::sendSuper(this, animated);
    lumin::prefs::clearPageTint(this);
}

void LUMNSupportListController::twitterButtonImpl() {
    Ref<UIApplication> application = UIApplication::sharedApplication();
    // The probe lets profileAddress ask the shared application whether each candidate address can
    // be opened, and whatever address it returns is opened.
    open(lumin::prefs::profileAddress(
        [&](std::string_view probe) { return application->canOpenURL(addressOf(probe)); }));
}

void LUMNSupportListController::donateButtonImpl() {
    open(lumin::prefs::donationAddress);
}

void LUMNSupportListController::emailButtonImpl() {
    open(lumin::prefs::emailAddress);
}
