/*
 * Checks bundle folders laid out under a scratch device root. Resources are found only as regular
 * files directly in the folder, and Info.plist is read, with a missing or unreadable one handled.
 * The named executable is loaded, with the reason reported when it fails, and the tests tell which
 * bundle defines a class. Every spelling of the same folder answers one bundle. Fixture tests
 * build bundles with the helpers below and address them by device path, mapping a path under the
 * root only to touch the real files.
 */
#include "platform/foundation/NSBundle.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "tests/platform/foundation/PropertyListTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;
using lumin::foundation::DeviceRoot;
using lumin::plist::testing::ScratchFolder;
using lumin::plist::testing::writeBytes;

constexpr const char* paneFolder = "/Library/PreferenceBundles";

// Wraps dictionary entries in an XML property list document.
std::string infoPlist(std::string_view entries) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<plist version=\"1.0\"><dict>") +
           std::string(entries) + "</dict></plist>\n";
}

// Builds an Info.plist naming an identifier, the executable file and the principal class. The
// values are spliced in as they are, so callers pass plain names.
std::string paneInfo(std::string_view executable, std::string_view principalClass) {
    return infoPlist("<key>CFBundleIdentifier</key><string>diva.norvale.luminprefs</string>"
                     "<key>CFBundleExecutable</key><string>" +
                     std::string(executable) +
                     "</string>"
                     "<key>NSPrincipalClass</key><string>" +
                     std::string(principalClass) + "</string>");
}

// Lets the tables use a null pointer for an absent argument.
Ref<NSString> nsString(const char* text) {
    return text ? NSString::from(text) : nullptr;
}

// Prints an absent string as (none), so comparisons and failure messages still work.
std::string text(const Ref<NSString>& string) {
    return string ? string->utf8() : "(none)";
}

// A device root of its own for the test's process, where bundles are laid
// out as a package installs them.
class BundleTest : public testing::Test {
protected:
    // root_ is a member and so exists before SetUp runs, which gives each test a device root of
    // its own.
    void SetUp() override { DeviceRoot::set(root_.path()); }

    // Makes the folder NAME.bundle of the panes' folder with the given files
    // (a name and its bytes), and answers its device path.
    std::string makeBundle(std::string_view name,
                           std::initializer_list<std::pair<std::string, std::string>> files) {
        // The answer is the device path, such as /Library/PreferenceBundles/NAME.bundle; only file
        // system calls see it mapped.
        std::string devicePath = std::string(paneFolder) + "/" + std::string(name) + ".bundle";
        fs::create_directories(DeviceRoot::map(devicePath));
        for (const auto& [file, bytes] : files) {
            writeBytes(DeviceRoot::map(devicePath + "/" + file), bytes);
        }
        return devicePath;
    }

    // The same with a built library as its executable, under the given name.
    std::string makePane(std::string_view name, const char* library, std::string_view executable,
                         std::string_view principalClass) {
        std::string devicePath =
            makeBundle(name, {{"Info.plist", paneInfo(executable, principalClass)}});
        // library is a path on this machine, copied in as it is rather than mapped.
        fs::copy_file(library, DeviceRoot::map(devicePath + "/" + std::string(executable)));
        return devicePath;
    }

    ScratchFolder root_;
};

TEST_F(BundleTest, FindsResourcesDirectlyInTheFolderAndNothingOutsideIt) {
    const std::string pane = makeBundle(
        "LuminPrefs",
        {{"Root.plist", "x"}, {"icon@2x.png", "x"}, {"LICENSE", "x"}, {"a..b.png", "x"}});
    // images/inner.png is made a folder, so a name that looks like a file can still be no
    // resource.
    fs::create_directories(DeviceRoot::map(pane + "/images/inner.png"));
    writeBytes(DeviceRoot::map(pane + "/images/deep.png"), "x");
    // Secret.plist lies beside the bundle, in the panes' folder, for the cases that try to climb
    // out.
    writeBytes(DeviceRoot::map(std::string(paneFolder) + "/Secret.plist"), "x");
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(pane));
    ASSERT_TRUE(bundle);

    struct Case {
        const char* name;
        const char* type;
        const char* found; // the file's name in the bundle, or none
    };
    // Name and type are joined with a dot, while a missing or empty type takes the name whole.
    // Matching is exact and case-sensitive, so Root with no type, or root with plist, finds
    // nothing. a..b is a plain name, not a step up.
    const Case cases[] = {
        {"Root", "plist", "Root.plist"},
        {"Root.plist", nullptr, "Root.plist"},
        {"Root.plist", "", "Root.plist"},
        {"icon@2x", "png", "icon@2x.png"},
        {"LICENSE", nullptr, "LICENSE"},
        {"a..b", "png", "a..b.png"},
        {"Root", "png", nullptr},
        {"Root", nullptr, nullptr},
        {"Missing", "plist", nullptr},
        {"root", "plist", nullptr},
        // A folder is no resource, whatever its name.
        {"images", nullptr, nullptr},
        {"images/inner", "png", nullptr},
        // Names that would reach into or out of the folder are refused.
        {"images/deep", "png", nullptr},
        {"deep", "png", nullptr},
        {"../Secret", "plist", nullptr},
        {"..", nullptr, nullptr},
        {".", nullptr, nullptr},
        {"Secret", "plist", nullptr},
        {"Root", "plist/", nullptr},
        {"images", "/deep.png", nullptr},
        {"", "plist", nullptr},
        {nullptr, "plist", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(none)") + " of type " +
                     (c.type ? c.type : "(none)"));
        Ref<NSString> path = bundle->pathForResourceOfType(nsString(c.name), nsString(c.type));
        if (!c.found) {
            EXPECT_FALSE(path) << text(path);
            continue;
        }
        // A device path, which readers map under the device root again.
        EXPECT_EQ(text(path), pane + "/" + c.found);
        // Mapping the answer under the root must reach the regular file it names.
        EXPECT_TRUE(fs::is_regular_file(DeviceRoot::map(text(path))));
    }
}

TEST_F(BundleTest, AnUnusableInfoPlistLeavesAnEmptyInfoDictionaryAndNoClass) {
    struct Case {
        const char* what;
        std::optional<std::string> info; // none: no Info.plist at all
        bool said;                       // whether the problem goes to standard error
    };
    // Only a missing Info.plist goes unreported; each file that is there but unusable must have
    // its path named on standard error.
    const Case cases[] = {
        {"missing", std::nullopt, false},
        {"malformed", "<?xml version=\"1.0\"?><plist><dict><key>CFBundleExecutable", true},
        {"array root", "<plist><array><string>LuminPrefs</string></array></plist>", true},
        {"binary garbage", std::string("bplist00\x01\x02\x03", 11), true},
        {"empty", "", true},
    };
    // Each case uses a new folder, because bundleWithPath answers the same bundle for the same
    // folder, as a later test checks.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pane = makeBundle("Pane" + std::to_string(made++), {});
        const fs::path infoFile = DeviceRoot::map(pane + "/Info.plist");
        if (c.info) {
            writeBytes(infoFile, *c.info);
        }
        // An executable that would load, so only Info.plist keeps it from it.
        fs::copy_file(LUMIN_BUNDLE_PROBE_A, DeviceRoot::map(pane + "/LuminPrefs"));
        Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(pane));
        ASSERT_TRUE(bundle);

        // The report is expected while infoDictionary reads the file, so standard error is
        // captured around that call alone.
        testing::internal::CaptureStderr();
        Ref<NSDictionary> info = bundle->infoDictionary();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->count(), 0u);
        EXPECT_FALSE(bundle->bundleIdentifier());
        EXPECT_FALSE(bundle->objectForInfoDictionaryKey("CFBundleExecutable"));
        EXPECT_FALSE(bundle->executablePath());
        EXPECT_EQ(said.find(infoFile.string()) != std::string::npos, c.said) << said;

        // Whatever principalClass and load print is captured and dropped; only their results
        // matter here.
        testing::internal::CaptureStderr();
        EXPECT_EQ(bundle->principalClass(), nullptr);
        EXPECT_FALSE(bundle->load());
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(bundle->isLoaded());
    }
    // No case loaded pane A's library, so the runtime still knows no such class. Class
    // registration is process-wide, so this holds only while the test that loads that library has
    // not yet run in this process.
    EXPECT_EQ(objc_getClass("LuminBundleProbeA"), nullptr);
}

TEST_F(BundleTest, AnExecutableThatDoesNotLoadIsNamedWithTheReason) {
    enum class Placed { Nothing, File, Folder };
    struct Case {
        const char* what;
        const char* executable; // what Info.plist names
        Placed placed;          // what stands in the folder under that name
        const char* bytes;      // the file's
        const char* named;      // the file the message names, in the bundle
        const char* reason;     // part of the message
    };
    // The longer script reaches the loader's own header check, and its reason must appear. The
    // shorter file, the empty file and the folder only need to say does not load. A name with ..
    // or no name at all is blamed on Info.plist instead of a file.
    const Case cases[] = {
        {"missing", "LuminPrefs", Placed::Nothing, "", "LuminPrefs", "No such file"},
        {"a script", "LuminPrefs", Placed::File,
         "#!/bin/sh\n# long enough for the loader to read a header and find none\necho hello\n",
         "LuminPrefs", "invalid ELF header"},
        {"too short for a library", "LuminPrefs", Placed::File, "#!/bin/sh\n", "LuminPrefs",
         "does not load"},
        {"empty", "LuminPrefs", Placed::File, "", "LuminPrefs", "does not load"},
        {"a folder", "LuminPrefs", Placed::Folder, "", "LuminPrefs", "does not load"},
        {"named outside the folder", "../LuminPrefs", Placed::Nothing, "", "Info.plist",
         "\"../LuminPrefs\""},
        {"not named", "", Placed::Nothing, "", "Info.plist", "CFBundleExecutable"},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pane = makeBundle("Pane" + std::to_string(made++),
                                            {{"Info.plist", paneInfo(c.executable, "Probe")}});
        // In the unnamed case this is the bundle folder itself, and nothing is placed there.
        const fs::path executable = DeviceRoot::map(pane + "/" + c.executable);
        if (c.placed == Placed::File) {
            writeBytes(executable, c.bytes);
        } else if (c.placed == Placed::Folder) {
            fs::create_directory(executable);
        }
        Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(pane));
        ASSERT_TRUE(bundle);

        testing::internal::CaptureStderr();
        const bool loaded = bundle->load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(bundle->isLoaded());
        // The message must name the real file under the root, not its device path.
        const std::string file = DeviceRoot::map(pane + "/" + c.named).string();
        EXPECT_NE(said.find(file), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;

        // Asked again, it tries again and fails again, without a class.
        testing::internal::CaptureStderr();
        EXPECT_EQ(bundle->principalClass(), nullptr);
        EXPECT_FALSE(bundle->load());
        testing::internal::GetCapturedStderr();
    }
}

// Two panes whose executables have the same name, each defining its own class.
TEST_F(BundleTest, LoadsExecutablesAndKnowsWhichBundleDefinesAClass) {
    // Both executables are called LuminPrefs, so the two panes can only be told apart by their
    // folders.
    const std::string paneA =
        makePane("PaneA", LUMIN_BUNDLE_PROBE_A, "LuminPrefs", "LuminBundleProbeA");
    const std::string paneB =
        makePane("PaneB", LUMIN_BUNDLE_PROBE_B, "LuminPrefs", "LuminBundleProbeB");
    Ref<NSBundle> bundleA = NSBundle::bundleWithPath(NSString::from(paneA));
    Ref<NSBundle> bundleB = NSBundle::bundleWithPath(NSString::from(paneB));
    ASSERT_TRUE(bundleA && bundleB);

    EXPECT_EQ(text(bundleA->bundleIdentifier()), "diva.norvale.luminprefs");
    EXPECT_EQ(text(bundleA->executablePath()), paneA + "/LuminPrefs");
    EXPECT_FALSE(bundleA->isLoaded());
    // Making a bundle object does not load its library.
    EXPECT_EQ(objc_getClass("LuminBundleProbeA"), nullptr);

    // The principal class loads the executable first.
    Class probeA = bundleA->principalClass();
    ASSERT_NE(probeA, nullptr);
    EXPECT_STREQ(class_getName(probeA), "LuminBundleProbeA");
    EXPECT_TRUE(bundleA->isLoaded());
    // On a loaded bundle, load answers true and principalClass answers the same class again.
    EXPECT_TRUE(bundleA->load());
    EXPECT_EQ(bundleA->principalClass(), probeA);
    // Loading pane A left pane B and its class untouched.
    EXPECT_FALSE(bundleB->isLoaded());
    EXPECT_EQ(objc_getClass("LuminBundleProbeB"), nullptr);

    // Loading directly, without asking for the principal class first, also registers the class.
    ASSERT_TRUE(bundleB->load());
    Class probeB = objc_getClass("LuminBundleProbeB");
    ASSERT_NE(probeB, nullptr);
    EXPECT_EQ(bundleB->principalClass(), probeB);
    // The class runs the library's code.
    Ref<NSObject> probe = class_createInstance(probeB);
    EXPECT_STREQ((objc::send<const char*()>(probe.get(), objc::sel<"probeName">())),
                 "LuminBundleProbeB");

    // A subclass of pane A's class registered at run time belongs to no pane, so a class's
    // superclass does not decide its bundle.
    Class madeAtRunTime = objc_allocateClassPair(probeA, "LuminBundleProbeAChild");
    objc_registerClassPair(madeAtRunTime);
    struct Case {
        const char* what;
        Class cls;
        Ref<NSBundle> bundle;
    };
    // A metaclass answers its class's bundle. Classes of the platform, classes made at run time
    // and no class at all answer the main bundle.
    const Case cases[] = {
        {"the class of pane A", probeA, bundleA},
        {"its metaclass", object_getClass(probeA), bundleA},
        {"the class of pane B", probeB, bundleB},
        {"a class of the platform", NSObject::staticClass(), NSBundle::mainBundle()},
        {"another class of the platform", NSString::staticClass(), NSBundle::mainBundle()},
        {"a class made at run time", madeAtRunTime, NSBundle::mainBundle()},
        {"no class", nullptr, NSBundle::mainBundle()},
    };
    for (const Case& c : cases) {
        // The streamed message is built only on failure, to show which bundle's path was answered.
        EXPECT_EQ(NSBundle::bundleForClass(c.cls), c.bundle)
            << c.what << ": " << text(NSBundle::bundleForClass(c.cls)->bundlePath());
    }
}

TEST_F(BundleTest, EverySpellingOfAFolderGivesTheSameBundle) {
    const std::string pane = makeBundle("LuminPrefs", {});
    makeBundle("Other", {});
    // The link is relative, so /Library/Panes leads to the panes' folder even under the root.
    fs::create_directory_symlink("PreferenceBundles", DeviceRoot::map("/Library/Panes"));
    // A plain file with a bundle's name, for the case that must answer none.
    writeBytes(DeviceRoot::map(std::string(paneFolder) + "/File.bundle"), "x");
    Ref<NSBundle> bundle = NSBundle::bundleWithPath(NSString::from(pane));
    ASSERT_TRUE(bundle);
    // bundlePath answers the device path as given, not the mapped one.
    EXPECT_EQ(text(bundle->bundlePath()), pane);

    struct Case {
        const char* path;
        bool same; // else none
    };
    // These spellings all reach the same folder: a trailing slash, doubled slashes, . and ..
    // parts, a relative path, a climb above the root and a link. A missing folder, a plain file
    // and the empty path answer none.
    const Case cases[] = {
        {"/Library/PreferenceBundles/LuminPrefs.bundle", true},
        {"/Library/PreferenceBundles/LuminPrefs.bundle/", true},
        {"Library/PreferenceBundles/LuminPrefs.bundle", true},
        {"/Library//PreferenceBundles/./LuminPrefs.bundle", true},
        {"/Library/PreferenceBundles/../PreferenceBundles/LuminPrefs.bundle", true},
        {"/../Library/PreferenceBundles/LuminPrefs.bundle", true},
        {"/Library/Panes/LuminPrefs.bundle", true},
        {"/Library/PreferenceBundles/Missing.bundle", false},
        {"/Library/PreferenceBundles/File.bundle", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Ref<NSBundle> again = NSBundle::bundleWithPath(NSString::from(c.path));
        if (c.same) {
            EXPECT_EQ(again, bundle) << c.path;
        } else {
            EXPECT_FALSE(again) << c.path;
        }
    }
    Ref<NSBundle> other =
        NSBundle::bundleWithPath(NSString::from(paneFolder + std::string("/Other.bundle")));
    EXPECT_TRUE(other);
    EXPECT_NE(other, bundle);
    EXPECT_FALSE(NSBundle::bundleWithPath(nullptr));
}

TEST(MainBundle, IsTheHostProgramsFolderAndAlreadyLoaded) {
    // Without a device root, paths are this machine's own.
    const fs::path program = fs::canonical("/proc/self/exe");
    Ref<NSBundle> main = NSBundle::mainBundle();
    ASSERT_TRUE(main);
    EXPECT_EQ(NSBundle::bundleWithPath(NSString::from(program.parent_path().string())), main);
    EXPECT_EQ(text(main->bundlePath()), program.parent_path().string());
    EXPECT_EQ(text(main->executablePath()), program.string());
    // The host program is already running, so its bundle counts as loaded and load answers true.
    EXPECT_TRUE(main->isLoaded());
    EXPECT_TRUE(main->load());
}

} // namespace
