/*
 * Answers and performs openURL: for the one process-wide application. The public faces send
 * platform messages whose handlers end in canOpenURLImpl, openURLImpl and openURLWithOptionsImpl.
 * A scheme counts as handled when it is a built-in one, or when an Info.plist under the device
 * root's /Applications folder declares it; the folder is listed and each plist read afresh on
 * every question. Opening records the address in opened_ and prints a line on standard error, and
 * the completion form reports its answer later on the main queue. Unreadable plists are reported
 * once per path, under a mutex, because the scheme check may run off the main thread.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/Message.h"
#include "platform/uikit/MainThread.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

LUMIN_IMPLEMENT_CLASS(UIApplication, SharedApplication, CanOpenURL, OpenURLOptionsCompletionHandler,
                      OpenURL)

namespace {

namespace fs = std::filesystem;
using lumin::foundation::DeviceRoot;

// A device-relative path: installedAppHandles maps it through DeviceRoot to list the folder, and
// builds each plist path from the unmapped form.
constexpr const char* applicationsFolder = "/Applications";

// The apps every phone has, whatever is installed.
constexpr std::string_view builtInSchemes[] = {"http", "https", "mailto", "tel", "sms"};

// Flushed at once, so the line is out even if the process ends soon after.
void say(const std::string& message) {
    std::fprintf(stderr, "UIApplication: %s\n", message.c_str());
    std::fflush(stderr);
}

// Case folding covers ASCII letters only, and the lengths must match because std::equal is given
// both ends: "HTTP" and "http" match, "http" and "https" do not.
bool sameScheme(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// Whether an Info.plist's CFBundleURLTypes declares the scheme. Entries of
// the wrong kind are passed over, as the phone does.
bool declaresScheme(const NSDictionary* info, std::string_view scheme) {
    // A missing key, or a value that is not an array, gives null here, and so no scheme.
    Ref<NSArray> types = objc::cast<NSArray>(info->objectForKey("CFBundleURLTypes"));
    if (!types) {
        return false;
    }
    for (const Ref<NSObject>& entry : types->objects()) {
        Ref<NSDictionary> type = objc::cast<NSDictionary>(entry);
        Ref<NSArray> schemes =
            type ? objc::cast<NSArray>(type->objectForKey("CFBundleURLSchemes")) : nullptr;
        if (!schemes) {
            continue;
        }
        for (const Ref<NSObject>& declared : schemes->objects()) {
            Ref<NSString> name = objc::cast<NSString>(declared);
            if (name && sameScheme(name->utf8(), scheme)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

Ref<UIApplication> UIApplication::sharedApplication() {
    return SharedApplication::send(staticClass());
}
bool UIApplication::canOpenURL(Borrowed<NSURL> url) const {
    return CanOpenURL::send(this, url.get());
}
void UIApplication::openURL(Borrowed<NSURL> url, Borrowed<NSDictionary> options,
                            std::function<void(bool)> completion) {
    OpenURLOptionsCompletionHandler::send(this, url.get(), options.get(), std::move(completion));
}
bool UIApplication::openURL(Borrowed<NSURL> url) {
    return OpenURL::send(this, url.get());
}

// The static local's initialiser runs once, on the first call; makeImmortal and leak keep that
// object alive for the rest of the process.
UIApplication& UIApplication::shared() {
    lumin::uikit::requireMainThread("UIApplication::sharedApplication");
    // One application for the process, never destroyed: a late completion
    // may still reach it while the process exits.
    static UIApplication* const application = [] {
        Ref<UIApplication> made = objc::make<UIApplication>();
        objc::makeImmortal(made.get());
        return made.leak();
    }();
    return *application;
}

// Hands out a new strong reference to the one object, so every sharedApplication send yields the
// same instance.
Ref<UIApplication> UIApplication::sharedApplicationImpl() {
    return Ref<UIApplication>::retaining(&shared());
}

// A null URL answers NO before any scheme is looked at.
bool UIApplication::canOpenURLImpl(NSURL* url) const {
    return url && handlesScheme(url->schemeText());
}

// Built-in schemes are tried first, so http and the like never touch the disk.
bool UIApplication::handlesScheme(std::string_view scheme) const {
    const bool builtIn = std::any_of(std::begin(builtInSchemes), std::end(builtInSchemes),
                                     [&](std::string_view own) { return sameScheme(own, scheme); });
    return builtIn || installedAppHandles(scheme);
}

bool UIApplication::installedAppHandles(std::string_view scheme) const {
    // With no device root there is no folder to list, so only the built-in schemes can succeed.
    if (!DeviceRoot::current()) {
        return false;
    }
    std::error_code error;
    fs::directory_iterator apps(DeviceRoot::map(applicationsFolder), error);
    // Any error opening or advancing the listing ends the loop, and the answer is NO unless an
    // earlier app matched.
    for (; !error && apps != fs::directory_iterator(); apps.increment(error)) {
        const std::string name = apps->path().filename().string();
        std::error_code kindError;
        // is_directory answers false when it fails, so an entry whose kind cannot be read is
        // skipped without a message.
        if (!name.ends_with(".app") || !apps->is_directory(kindError)) {
            continue;
        }
        const std::string info = std::string(applicationsFolder) + "/" + name + "/Info.plist";
        lumin::Result<Ref<NSObject>> read = lumin::foundation::readPropertyListFile(info);
        if (!read) {
            // An app folder without Info.plist is a half-finished install,
            // not a damaged one.
            if (read.error().kind != lumin::ErrorKind::FileMissing) {
                reportOnce(info, read.error().message + "; the app is skipped");
            }
            continue;
        }
        // A plist whose root is an array or a string reads without error but cannot carry
        // CFBundleURLTypes.
        Ref<NSDictionary> dictionary = objc::cast<NSDictionary>(read.value());
        if (!dictionary) {
            reportOnce(info, DeviceRoot::map(info).string() +
                                 ": is not a dictionary; the app is skipped");
            continue;
        }
        if (declaresScheme(dictionary.get(), scheme)) {
            return true;
        }
    }
    return false;
}

// Keyed on the plist path, so each broken app is reported once per process however often the
// question is asked; the mutex is needed because canOpenURL may run on any thread.
void UIApplication::reportOnce(const std::string& file, const std::string& message) const {
    std::lock_guard lock(reportedMutex_);
    if (reported_.insert(file).second) {
        say(message);
    }
}

bool UIApplication::open(NSURL* url) {
    lumin::uikit::requireMainThread("UIApplication openURL:");
    if (!url) {
        say("open URL: no URL given");
        return false;
    }
    // Goes through the canOpenURL: message, so the log's handled flag is the same answer a caller
    // would get. The address is recorded whether or not it is handled.
    const bool handled = canOpenURL(url);
    opened_.push_back(lumin::uikit::OpenedURL{url->text(), handled});
    if (handled) {
        say("open URL " + url->text());
    } else {
        say("open URL " + url->text() + ": no installed app handles the scheme \"" +
            std::string(url->schemeText()) + "\"");
    }
    return handled;
}

void UIApplication::openURLWithOptionsImpl(NSURL* url, NSDictionary*,
                                           std::function<void(bool)> completion) {
    // A null URL still completes, with NO, since open returns false for it.
    const bool handled = open(url);
    if (completion) {
        // As on the phone, the caller hears back later, never from within
        // its own call.
        dispatch_async(dispatch_get_main_queue(),
                       [completion = std::move(completion), handled] { completion(handled); });
    }
}

bool UIApplication::openURLImpl(NSURL* url) {
    return open(url);
}
