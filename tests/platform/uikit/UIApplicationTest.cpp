/*
 * Tests UIApplication's URL handling against a device root made fresh per test in a temporary
 * folder. canOpenURL is expected to answer yes for the phone's own schemes (http, https, mailto,
 * tel, sms) and for any scheme an .app folder under /Applications lists in its Info.plist's
 * CFBundleURLTypes, and to name each unreadable Info.plist once on stderr. openURL records every
 * non-null address with whether it was handled and calls its completion only later, from the main
 * run loop. The fixture sets DeviceRoot but never unsets it, which is why the test without a
 * fixture skips itself once a fixture test has run.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/NSURL.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace lumin::uikit {
// Lets gtest print an OpenedURL in failure messages as its address and handled flag; it sits in
// the type's namespace so gtest finds it by argument-dependent lookup.
void PrintTo(const OpenedURL& opened, std::ostream* out) {
    *out << opened.address << (opened.handled ? " (handled)" : " (not handled)");
}
} // namespace lumin::uikit

namespace {

namespace fs = std::filesystem;
using lumin::dispatch::RunLoop;
using lumin::foundation::DeviceRoot;
using lumin::uikit::OpenedURL;

// A text that does not parse fails the current test but still returns the empty ref, so the
// remaining cases run.
Ref<NSURL> url(const char* text) {
    Ref<NSURL> made = NSURL::URLWithString(NSString::from(text));
    EXPECT_TRUE(made) << text;
    return made;
}

// The entries are pasted in raw, unescaped, so callers can also pass deliberately wrong
// structures.
std::string infoPlist(std::string_view entries) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\"><dict>") +
           std::string(entries) + "</dict></plist>\n";
}

// CFBundleURLTypes with one entry per group of schemes.
std::string urlTypes(const std::vector<std::vector<std::string>>& groups) {
    // For {{"a"}, {"b", "c"}} this builds an array of two dicts, the first listing scheme a and
    // the second b and c; every dict carries the same CFBundleURLName.
    std::string entries = "<key>CFBundleURLTypes</key><array>";
    for (const auto& schemes : groups) {
        entries += "<dict><key>CFBundleURLName</key><string>com.example.links</string>"
                   "<key>CFBundleURLSchemes</key><array>";
        for (const std::string& scheme : schemes) {
            entries += "<string>" + scheme + "</string>";
        }
        entries += "</array></dict>";
    }
    return infoPlist(entries + "</array>");
}

// A device root of its own in a temporary folder, where apps are installed
// as folders of /Applications.
class UIApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing XXXXXX in place, so it needs the writable buffer of a
        // non-const string; on failure the ASSERT ends SetUp and the test.
        std::string pattern = (fs::temp_directory_path() / "lumin-application-XXXXXX");
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        DeviceRoot::set(root_);
        fs::create_directories(DeviceRoot::map("/Applications"));
        // The shared application is one object for the whole process, so addresses recorded by an
        // earlier test are cleared before this one starts.
        UIApplication::shared().clearOpenedURLs();
    }
    void TearDown() override {
        UIApplication::shared().clearOpenedURLs();
        std::error_code ignored;
        // The error_code overload keeps TearDown from throwing if the folder is already partly
        // gone.
        fs::remove_all(root_, ignored);
    }

    // Installs the folder /Applications/NAME with an Info.plist of the given
    // bytes; answers the Info.plist's path on this machine.
    fs::path install(const std::string& name, const std::string& info) {
        const fs::path folder = DeviceRoot::map("/Applications/" + name);
        fs::create_directories(folder);
        // The temporary stream writes, flushes and closes at the end of this statement, so the
        // file is complete before any canOpenURL reads it.
        std::ofstream(folder / "Info.plist", std::ios::binary) << info;
        return folder / "Info.plist";
    }

    fs::path root_;
};

struct SchemeCase {
    const char* url;
    bool opens;
};

TEST_F(UIApplicationTest, OpensTheSchemesInstalledAppsDeclareAndThePhonesOwn) {
    install("Tweetbot.app", urlTypes({{"tweetbot"}}));
    // Two groups in one app, one holding an upper-case scheme; the lower-case twitter case below
    // passing shows that scheme matching ignores case.
    install("Twitter.app", urlTypes({{"twitterauth"}, {"TWITTER", "x-twitter"}}));
    // A truncated plist, which must be reported as unreadable.
    const fs::path malformed = install("Broken.app", "<plist><dict><key>CFBundleURLTypes");
    // Well formed, but its root is an array rather than a dict, so its scheme is never offered.
    const fs::path notADictionary = install(
        "List.app", "<plist version=\"1.0\"><array><string>listed</string></array></plist>");
    // CFBundleURLTypes here is a dict instead of an array of dicts.
    install("WrongTypes.app",
            infoPlist("<key>CFBundleURLTypes</key><dict><key>CFBundleURLSchemes</key>"
                      "<array><string>wrongtypes</string></array></dict>"));
    // CFBundleURLSchemes is a bare string instead of an array, and the types array also holds a
    // stray string instead of a dict; neither name may become a scheme.
    install("WrongSchemes.app", infoPlist("<key>CFBundleURLTypes</key><array><dict>"
                                          "<key>CFBundleURLSchemes</key><string>wrongschemes"
                                          "</string></dict><string>stray</string></array>"));
    // A folder without the .app suffix is not treated as an app even though its Info.plist is
    // valid.
    install("NotAnApp", urlTypes({{"notanapp"}}));
    // An app with no Info.plist at all, which must produce no message.
    fs::create_directories(DeviceRoot::map("/Applications/Bare.app"));
    // A FIFO where Info.plist should be: nobody writes to it, so reading it
    // would wait for ever.
    const fs::path fifo = DeviceRoot::map("/Applications/Fifo.app/Info.plist");
    fs::create_directories(fifo.parent_path());
    // Fails the test unless the FIFO is made.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // Besides the declared schemes, these check that a shorter or longer name than a declared one
    // does not match and that ftp is not one of the phone's own.
    const SchemeCase cases[] = {
        {"tweetbot://timeline", true},
        {"TweetBot://timeline", true},
        {"twitter://user?screen_name=diva", true},
        {"x-twitter://post", true},
        {"twitterauth://callback", true},
        {"http://example.com", true},
        {"https://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:someone@example.com", true},
        {"tel:+15555550123", true},
        {"sms:+15555550123", true},
        {"ftp://example.com", false},
        {"tweet://timeline", false},
        {"tweetbots://timeline", false},
        {"listed://x", false},
        {"wrongtypes://x", false},
        {"wrongschemes://x", false},
        {"stray://x", false},
        {"notanapp://x", false},
    };
    Ref<UIApplication> application = UIApplication::sharedApplication();
    // stderr is captured across every lookup so the messages about bad files can be counted
    // afterwards.
    testing::internal::CaptureStderr();
    for (const SchemeCase& c : cases) {
        EXPECT_EQ(application->canOpenURL(url(c.url)), c.opens) << c.url;
    }
    const std::string said = testing::internal::GetCapturedStderr();

    // Each file that does not read is named, and once only, however often
    // the apps are looked through.
    for (const fs::path& file : {malformed, notADictionary, fifo}) {
        const std::size_t first = said.find(file.string());
        ASSERT_NE(first, std::string::npos) << file << " in:\n" << said;
        // Searching again past the first hit must fail: each bad file is named once, though
        // canOpenURL was called nineteen times.
        EXPECT_EQ(said.find(file.string(), first + 1), std::string::npos) << said;
    }
    EXPECT_EQ(said.find("Bare.app"), std::string::npos) << said;
    // A null URL can never be opened.
    EXPECT_FALSE(application->canOpenURL(nullptr));
}

// Installing and removing an app between calls changes the answer, so apps are looked up anew
// rather than once at start-up.
TEST_F(UIApplicationTest, LooksAtTheAppsInstalledWhenAsked) {
    Ref<UIApplication> application = UIApplication::sharedApplication();
    EXPECT_FALSE(application->canOpenURL(url("tweetbot://timeline")));

    const fs::path info = install("Tweetbot.app", urlTypes({{"tweetbot"}}));
    EXPECT_TRUE(application->canOpenURL(url("tweetbot://timeline")));

    fs::remove_all(info.parent_path());
    EXPECT_FALSE(application->canOpenURL(url("tweetbot://timeline")));
}

TEST_F(UIApplicationTest, IsOneObject) {
    EXPECT_EQ(UIApplication::sharedApplication().get(), UIApplication::sharedApplication().get());
    // The Ref form and the reference form name the same object.
    EXPECT_EQ(UIApplication::sharedApplication().get(), &UIApplication::shared());
}

TEST_F(UIApplicationTest, OpeningRecordsEachAddressInOrderAndCompletesOnTheMainLoop) {
    install("Tweetbot.app", urlTypes({{"tweetbot"}}));
    Ref<UIApplication> application = UIApplication::sharedApplication();

    std::vector<std::pair<std::string, bool>> completions;
    // Each completion copies its name, a string literal that lives for the whole program, and
    // appends to completions by reference.
    auto completion = [&](const char* which) {
        return [&completions, which](bool handled) {
            completions.emplace_back(which, handled);
        };
    };
    testing::internal::CaptureStderr();
    application->openURL(url("tweetbot://timeline"), nullptr, completion("tweetbot"));
    application->openURL(url("ftp://example.com/file"), nullptr, completion("ftp"));
    // A null address still calls its completion, with false, but is left out of the record below.
    application->openURL(nullptr, nullptr, completion("none"));
    // A null completion is allowed, and the address is still recorded.
    application->openURL(url("https://example.com"), nullptr, nullptr);
    // The form without a completion answers at once whether the address was handled.
    EXPECT_TRUE(application->openURL(url("mailto:someone@example.com")));
    const std::string said = testing::internal::GetCapturedStderr();

    // Nobody hears back from within their own call.
    EXPECT_TRUE(completions.empty());
    // Only running the main loop delivers the completions, in the order the calls were made.
    RunLoop::main().runUntilIdle();
    const std::vector<std::pair<std::string, bool>> heard = {
        {"tweetbot", true}, {"ftp", false}, {"none", false}};
    EXPECT_EQ(completions, heard);

    const std::vector<OpenedURL> expected = {
        {"tweetbot://timeline", true},
        {"ftp://example.com/file", false},
        {"https://example.com", true},
        {"mailto:someone@example.com", true},
    };
    EXPECT_EQ(application->openedURLs(), expected);

    // The log line for a handled address begins with "open URL" and the address; an unhandled one
    // adds the reason and the quoted scheme.
    EXPECT_NE(said.find("open URL tweetbot://timeline"), std::string::npos) << said;
    EXPECT_NE(said.find("open URL ftp://example.com/file: no installed app handles the scheme "
                        "\"ftp\""),
              std::string::npos)
        << said;

    application->clearOpenedURLs();
    EXPECT_TRUE(application->openedURLs().empty());
}

TEST(UIApplicationWithoutDeviceRootTest, OpensOnlyThePhonesOwnSchemes) {
    // The fixture leaves DeviceRoot set, so this case can only run before any fixture test in the
    // process.
    if (DeviceRoot::current()) {
        GTEST_SKIP() << "another test of this process set a device root";
    }
    Ref<UIApplication> application = UIApplication::sharedApplication();
    for (const char* own : {"http://a", "https://a", "mailto:a@b", "tel:1", "sms:1"}) {
        EXPECT_TRUE(application->canOpenURL(url(own))) << own;
    }
    EXPECT_FALSE(application->canOpenURL(url("tweetbot://timeline")));
}

} // namespace
