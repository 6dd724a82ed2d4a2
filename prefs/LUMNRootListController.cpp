/*
 * Drives Lumin's settings page on top of PSListController. specifiers loads the rows once and
 * records every colour row by id; viewDidLoad and reloadSpecifiers then remove those rows when the
 * stored style calls for it. Values are read straight from the row's settings file and written
 * through PreferencesDomain; after a successful write the row's notification is posted and the
 * colour rows are put back or removed to match the new style.
 */
#include "prefs/LUMNRootListController.h"

#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/PreferencesDomain.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/MessageSend.h"
#include "platform/preferences/PropertyValues.h"
#include "prefs/PaneTinting.h"
#include "prefs/RootPage.h"

#include <filesystem>
#include <iostream>

LUMIN_IMPLEMENT_CLASS(LUMNRootListController, Specifiers, ViewDidLoad, ReloadSpecifiers,
                      ReadPreferenceValue, SetPreferenceValue, ViewWillAppear, ViewWillDisappear,
                      ViewDidDisappear, SavedSpecifiers, SetSavedSpecifiers)

namespace {

using namespace lumin::prefs;

Ref<NSString> text(std::string_view value) {
    return NSString::from(value);
}

// Names a row in error messages by its identifier, or "(no id)" when it has none.
std::string rowName(PSSpecifier* row) {
    Ref<NSString> id = row->identifier();
    return id ? id->utf8() : std::string("(no id)");
}

// The integer an entry of the settings file holds, as the phone's
// `integerValue` reads it; none for an entry with no number in it.
std::optional<long long> integerOf(const NSObject* value) {
    std::optional<double> number = lumin::preferences::numberFrom(value);
    // The cast truncates toward zero: 2.9 gives 2 and -1.5 gives -1.
    return number ? std::optional<long long>(static_cast<long long>(*number)) : std::nullopt;
}

// The row's settings file, or none when its "defaults" would lead out of
// the Preferences folder (said on standard error, naming the row).
std::optional<std::string> settingsPathOf(PSSpecifier* row) {
    Ref<NSString> defaults = row->textProperty("defaults");
    // A row without "defaults" is checked as the empty name.
    std::optional<std::string> path = rowSettingsPath(defaults ? defaults->utf8() : "");
    if (!path) {
        std::cerr << "LuminPrefs: the row \"" << rowName(row) << "\" names the settings domain \""
                  << (defaults ? defaults->utf8() : "") << "\", which is not a file name; "
                  << "its setting is neither read nor written\n";
    }
    return path;
}

Ref<NSMutableDictionary> settingsAt(std::string_view devicePath) {
    // Starting from an empty mutable dictionary means the result is never null, so callers look
    // keys up without a check.
    Ref<NSMutableDictionary> settings = NSMutableDictionary::dictionary();
    settings->addEntriesFromDictionary(
        NSDictionary::dictionaryWithContentsOfFile(text(devicePath)));
    return settings;
}

} // namespace

LUMNRootListController::LUMNRootListController() = default;
LUMNRootListController::~LUMNRootListController() = default;

Ref<NSMutableDictionary> LUMNRootListController::savedSpecifiers() const {
    return SavedSpecifiers::send(this);
}
void LUMNRootListController::setSavedSpecifiers(Borrowed<NSMutableDictionary> saved) {
    SetSavedSpecifiers::send(this, saved.get());
}
void LUMNRootListController::setSavedSpecifiersImpl(NSMutableDictionary* saved) {
    savedSpecifiers_ = Ref<NSMutableDictionary>::retaining(saved);
}

// ---- the rows ----------------------------------------------------------------------------

Ref<NSArray> LUMNRootListController::specifiersImpl() {
    // The rows come from the page description only the first time; later calls reuse the stored
    // list.
    if (!specifiersField()) {
        setSpecifiersField(loadSpecifiersFromPlistName(text(rootPageName), this));
    }
    if (!savedSpecifiers()) {
        setSavedSpecifiers(NSMutableDictionary::dictionary());
    }
    const Ref<NSArray> rows = specifiersField();
    // Runs on every call, so each colour row's entry is replaced by the row object now in the
    // list; objects that are not specifiers, or have no "id", are skipped.
    for (const Ref<NSObject>& object : rows->objects()) {
        auto row = objc::cast<PSSpecifier>(object);
        Ref<NSString> id = row ? row->textProperty("id") : nullptr;
        if (id && isColourRow(id->utf8())) {
            savedSpecifiers()->setObjectForKey(row, id);
        }
    }
    return specifiersField();
}

void LUMNRootListController::applyLockWidgetsFooter() {
    std::error_code error;
    // With the error_code overload a failed check counts as absent; nothing here ever clears a
    // footer already set.
    if (!std::filesystem::exists(lumin::foundation::DeviceRoot::map(lockWidgetsMarker), error)) {
        return;
    }
    if (Ref<PSSpecifier> group = specifierForID(text(appearanceGroupID))) {
        group->setPropertyForKey(text(lockWidgetsFooter), text("footerText"));
    }
}

void LUMNRootListController::removeColourRows() {
    // Colour rows are handled one at a time in colourRows order; an id with no saved row is
    // skipped.
    for (const ColourRow& colour : colourRows) {
        Ref<NSObject> row = savedSpecifiers()->objectForKey(colour.id);
        if (row) {
            removeContiguousSpecifiers(NSArray::from({row}), true);
        }
    }
}

void LUMNRootListController::putBackColourRows() {
    for (const ColourRow& colour : colourRows) {
        Ref<NSObject> row = savedSpecifiers()->objectForKey(colour.id);
        if (row) {
            // Each row goes back, animated, after the row whose id its entry names.
            insertContiguousSpecifiersAfterSpecifierID(NSArray::from({row}),
                                                       text(colour.putBackAfter), true);
        }
    }
}

void LUMNRootListController::applyLoadTimeVisibility() {
    applyLockWidgetsFooter();
    // The style is read from visibilityCheckPath, not from any row's settings path; a missing file
    // or key passes none to hidesColourRowsAtLoad.
    Ref<NSDictionary> settings =
        NSDictionary::dictionaryWithContentsOfFile(text(visibilityCheckPath));
    Ref<NSObject> style = settings ? settings->objectForKey(appearanceStyleKey) : nullptr;
    if (hidesColourRowsAtLoad(style ? integerOf(style.get()) : std::nullopt)) {
        removeColourRows();
    }
}

void LUMNRootListController::viewDidLoadImpl() {
    // The superclass runs first, so the removal acts on the rows it has just set up.
    ViewDidLoad::sendSuper(this);
    applyLoadTimeVisibility();
}

void LUMNRootListController::reloadSpecifiersImpl() {
    // Same order as viewDidLoad, so the removal is applied again to the reloaded rows.
    ReloadSpecifiers::sendSuper(this);
    applyLoadTimeVisibility();
}

// ---- values ------------------------------------------------------------------------------

Ref<NSObject> LUMNRootListController::readPreferenceValueImpl(PSSpecifier* specifier) {
    if (!specifier) {
        return nullptr;
    }
    std::optional<std::string> path = settingsPathOf(specifier);
    Ref<NSMutableDictionary> settings =
        path ? settingsAt(*path) : NSMutableDictionary::dictionary();
    Ref<NSString> key = specifier->textProperty("key");
    Ref<NSObject> value = key ? settings->objectForKey(key) : nullptr;
    // A refused path, a row without "key", or a key absent from the file all fall back to the
    // row's "default" property.
    return value ? value : specifier->properties()->objectForKey("default");
}

void LUMNRootListController::setPreferenceValueImpl(NSObject* value, PSSpecifier* specifier) {
    if (!specifier) {
        return;
    }
    Ref<NSString> key = specifier->textProperty("key");
    std::optional<std::string> path = settingsPathOf(specifier);
    if (!path || !key) {
        // Without a usable path or key nothing is written or posted, and the row is reloaded.
        reloadSpecifier(specifier);
        return;
    }
    // Under the lock `lumin defaults` takes, so that neither loses the
    // other's change; the domain's file is the one the row's path names.
    std::string problem;
    std::optional<lumin::plist::Value> stored =
        value ? lumin::foundation::propertyListFrom(value, problem) : std::nullopt;
    // written starts as a failure carrying the conversion problem, or "no value" for a null value,
    // and is replaced only by the domain's error or by the update's result, which runs only when
    // the value converted.
    lumin::Result<void> written = lumin::invalid(problem.empty() ? "no value" : problem);
    // With no device root, the domain is opened under "/".
    auto root = lumin::foundation::DeviceRoot::current();
    auto domain = lumin::foundation::PreferencesDomain::open(
        root.value_or(std::filesystem::path("/")), specifier->textProperty("defaults")->utf8());
    if (!domain) {
        written = domain.error();
    } else if (stored) {
        written =
            domain.value().update([&](lumin::plist::Dictionary& settings) -> lumin::Result<void> {
                settings[key->utf8()] = *stored;
                return {};
            });
    }
    if (!written) {
        // Nothing changed on disk: nothing to signal, and the row goes back
        // to what the file holds.
        std::cerr << "LuminPrefs: the row \"" << rowName(specifier)
                  << "\" was not saved: " << written.error().message << "\n";
        reloadSpecifier(specifier);
        return;
    }
    if (Ref<NSString> note = specifier->textProperty("PostNotification")) {
        // Posted on the Darwin centre, which reaches other processes, with no object or user info.
        CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                             note.get(), nullptr, nullptr, true);
    }
    applyLockWidgetsFooter();
    if (key->utf8() == appearanceStyleKey) {
        // A value with no number counts as style 0; 2.0 gives 2, which changeAfterWritingStyle
        // maps to putting the colour rows back or removing them.
        const long long style = integerOf(value).value_or(0);
        if (changeAfterWritingStyle(style) == ColourRowsChange::putBack) {
            putBackColourRows();
        } else {
            removeColourRows();
        }
    }
}

// ---- tint --------------------------------------------------------------------------------

void LUMNRootListController::viewWillAppearImpl(bool animated) {
    ViewWillAppear::sendSuper(this, animated);
    // Tinting follows the superclass; on the way out the bar tint fades when the page starts to
    // leave, and the tint is cleared only once it has gone.
    tintPage(this);
}

void LUMNRootListController::viewWillDisappearImpl(bool animated) {
    ViewWillDisappear::sendSuper(this, animated);
    fadeOutBarTint(this);
}

void LUMNRootListController::viewDidDisappearImpl(bool animated) {
    ViewDidDisappear::sendSuper(this, animated);
    clearPageTint(this);
}
