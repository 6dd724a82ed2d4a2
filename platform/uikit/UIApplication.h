#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIResponder.h"

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class NSDictionary;
class NSURL;

namespace lumin::uikit {

// One `openURL:` the process made, as the host reads it back.
struct OpenedURL {
    std::string address; // the URL's text
    bool handled;        // whether an installed app declares its scheme

    bool operator==(const OpenedURL&) const = default;
};

} // namespace lumin::uikit

// The running app. There is one, made on first use on the main thread and
// never destroyed.
//
// It opens addresses in the apps installed on the phone: those of the device
// root's /Applications folder (NAME.app/Info.plist), each handling the URL
// schemes its CFBundleURLTypes declare (the CFBundleURLSchemes of each entry),
// plus the phone's own: http and https (Safari), mailto (Mail), tel and sms.
// Schemes compare without regard to case. The Info.plist files are read at
// every question, so an app installed or removed meanwhile counts; one that
// does not read, or is not a dictionary, is skipped, and said once on
// standard error. Without a device root only the phone's own apps count.
//
// Nothing is launched on this platform: opening an address records it in
// the application's log, which the host reads.
class UIApplication : public UIResponder {
    LUMIN_OBJECT(UIApplication, UIResponder)
public:
    // Main thread only (another thread aborts).
    static Ref<UIApplication> sharedApplication();

    // Whether an installed app handles the URL's scheme. Any thread.
    bool canOpenURL(Borrowed<NSURL> url) const;
    // Records the address, says it on standard error (with why nothing opens
    // it when no app handles its scheme) and then, on the main run loop,
    // calls `completion` (if any) with whether an app handled it. None
    // records nothing and completes with NO. The options are not looked at.
    // Main thread only.
    void openURL(Borrowed<NSURL> url, Borrowed<NSDictionary> options,
                 std::function<void(bool)> completion);
    // The older form: the same, answering at once whether an app handled it.
    bool openURL(Borrowed<NSURL> url);

    // ---- host: C++ only, main thread ----------------------------------------
    // The addresses opened so far, oldest first.
    const std::vector<lumin::uikit::OpenedURL>& openedURLs() const { return opened_; }
    void clearOpenedURLs() { opened_.clear(); }

    // The application without a message.
    static UIApplication& shared();

private:
    std::vector<lumin::uikit::OpenedURL> opened_; // main thread only

    // Info.plist files already said to be unreadable, so each is said once.
    mutable std::mutex reportedMutex_;
    mutable std::set<std::string> reported_;

    bool handlesScheme(std::string_view scheme) const;
    bool installedAppHandles(std::string_view scheme) const;
    void reportOnce(const std::string& file, const std::string& message) const;
    bool open(NSURL* url);

    static Ref<UIApplication> sharedApplicationImpl();
    bool canOpenURLImpl(NSURL* url) const;
    void openURLWithOptionsImpl(NSURL* url, NSDictionary* options,
                                std::function<void(bool)> completion);
    bool openURLImpl(NSURL* url);

public:
    // Its messages and named fields.
    using SharedApplication =
        objc::ClassMessage<"sharedApplication", &UIApplication::sharedApplicationImpl>;
    using CanOpenURL = objc::Message<"canOpenURL:", &UIApplication::canOpenURLImpl>;
    using OpenURLOptionsCompletionHandler =
        objc::Message<"openURL:options:completionHandler:", &UIApplication::openURLWithOptionsImpl>;
    using OpenURL = objc::Message<"openURL:", &UIApplication::openURLImpl>;
};
