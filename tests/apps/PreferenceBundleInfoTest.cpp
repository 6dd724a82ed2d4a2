// What the Settings app reads of a preference bundle before loading it: the
// library and the controller's class, and what a bad bundle says.

#include "apps/settings/PreferenceBundleInfo.h"

#include "tests/apps/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lumin::apps::PreferenceBundleRead;
using lumin::apps::readPreferenceBundle;
using lumin::testing::TemporaryFolder;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string bundles = "Library/PreferenceBundles/";

std::string infoOf(const std::string& keys) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + keys +
           "</dict>\n</plist>\n";
}

const std::string executableKey = "<key>CFBundleExecutable</key><string>LuminPrefs</string>";
const std::string principalKey =
    "<key>NSPrincipalClass</key><string>LMNRootListController</string>";

TEST(PreferenceBundleInfo, ABundleGivesItsLibraryAndItsControllersClass) {
    TemporaryFolder root;
    root.write(bundles + "LuminPrefs.bundle/Info.plist",
               infoOf(executableKey + principalKey +
                      "<key>CFBundleIdentifier</key><string>diva.norvale.luminprefs</string>"));
    const fs::path library = root.write(bundles + "LuminPrefs.bundle/LuminPrefs", "library");

    const PreferenceBundleRead read = readPreferenceBundle(root.path(), "LuminPrefs");
    ASSERT_TRUE(read.bundle) << read.problem;
    EXPECT_EQ(read.bundle->folder, root.path() / "Library/PreferenceBundles/LuminPrefs.bundle");
    EXPECT_EQ(read.bundle->executable, library);
    EXPECT_EQ(read.bundle->principalClass, "LMNRootListController");
}

TEST(PreferenceBundleInfo, ABundleThatCannotBeLoadedIsAProblemNamingThePath) {
    enum class Library { none, file, folder }; // what stands at LuminPrefs in the bundle
    struct Case {
        const char* name;
        std::string bundleName;
        std::optional<std::string> info; // none: no Info.plist
        Library library;
        const char* startsWith; // below the device root
        const char* problem;
    };
    const std::string bundle = bundles + "LuminPrefs.bundle";
    const std::string info = bundle + "/Info.plist";
    const Case cases[] = {
        {"no such bundle", "Missing", std::nullopt, Library::none,
         "Library/PreferenceBundles/Missing.bundle",
         "the preference bundle does not exist or is not a folder"},
        {"a name leading out", "../Evil", std::nullopt, Library::none, "Library/PreferenceBundles",
         "\"../Evil\" is not a bundle's name"},
        {"a name with a slash", "Lumin/Prefs", std::nullopt, Library::none,
         "Library/PreferenceBundles", "\"Lumin/Prefs\" is not a bundle's name"},
        {"an empty name", "", std::nullopt, Library::none, "Library/PreferenceBundles",
         "\"\" is not a bundle's name"},
        {"no Info.plist", "LuminPrefs", std::nullopt, Library::file, info.c_str(), ""},
        {"an Info.plist that is not one", "LuminPrefs", "junk", Library::file, info.c_str(), ""},
        {"an Info.plist whose root is text", "LuminPrefs",
         "<plist version=\"1.0\"><string>x</string></plist>", Library::file, info.c_str(), "root"},
        {"no executable", "LuminPrefs", infoOf(principalKey), Library::file, info.c_str(),
         "has no CFBundleExecutable"},
        {"an empty executable", "LuminPrefs",
         infoOf("<key>CFBundleExecutable</key><string></string>" + principalKey), Library::file,
         info.c_str(), "CFBundleExecutable is empty"},
        {"an executable that is a number", "LuminPrefs",
         infoOf("<key>CFBundleExecutable</key><integer>1</integer>" + principalKey), Library::file,
         info.c_str(), "CFBundleExecutable is an integer, not a string"},
        {"an executable leading out", "LuminPrefs",
         infoOf("<key>CFBundleExecutable</key><string>../../../bin/sh</string>" + principalKey),
         Library::file, info.c_str(), "CFBundleExecutable \"../../../bin/sh\" is not a file name"},
        {"an executable named ..", "LuminPrefs",
         infoOf("<key>CFBundleExecutable</key><string>..</string>" + principalKey), Library::file,
         info.c_str(), "CFBundleExecutable \"..\" is not a file name"},
        {"no principal class", "LuminPrefs", infoOf(executableKey), Library::file, info.c_str(),
         "has no NSPrincipalClass"},
        {"an empty principal class", "LuminPrefs",
         infoOf(executableKey + "<key>NSPrincipalClass</key><string></string>"), Library::file,
         info.c_str(), "NSPrincipalClass is empty"},
        {"a principal class that is a list", "LuminPrefs",
         infoOf(executableKey + "<key>NSPrincipalClass</key><array/>"), Library::file, info.c_str(),
         "NSPrincipalClass is an array, not a string"},
        {"no executable file", "LuminPrefs", infoOf(executableKey + principalKey), Library::none,
         "Library/PreferenceBundles/LuminPrefs.bundle/LuminPrefs",
         "the bundle's executable (CFBundleExecutable) does not exist or is not a file"},
        {"an executable that is a folder", "LuminPrefs", infoOf(executableKey + principalKey),
         Library::folder, "Library/PreferenceBundles/LuminPrefs.bundle/LuminPrefs",
         "the bundle's executable (CFBundleExecutable) does not exist or is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder root;
        fs::create_directories(root.path() / bundle);
        if (c.info) {
            root.write(info, *c.info);
        }
        if (c.library == Library::file) {
            root.write(bundle + "/LuminPrefs", "library");
        } else if (c.library == Library::folder) {
            fs::create_directories(root.path() / bundle / "LuminPrefs");
        }
        const PreferenceBundleRead read = readPreferenceBundle(root.path(), c.bundleName);
        EXPECT_FALSE(read.bundle);
        EXPECT_THAT(read.problem, StartsWith((root.path() / c.startsWith).string()));
        EXPECT_THAT(read.problem, HasSubstr(c.problem));
    }
}

} // namespace
