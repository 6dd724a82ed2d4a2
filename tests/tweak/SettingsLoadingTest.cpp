// The settings file as the loaded Lumin.dylib reads it, through the real
// reload signal and layout request.

#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "tests/tweak/DeviceRootFixture.h"
#include "tests/tweak/LoadedLumin.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <plist/plist.h>
#include <sstream>

using lumin::testing::DeviceRootFixture;
using lumin::testing::LoadedLumin;
using lumin::tweak::ModuleSettings;

namespace {

// Default record per module, in the order appearance style, colour alpha, enabled flag; of the
// three modules, only notifications start enabled.
const ModuleSettings widgetDefaults{1, 5.0f, false};
const ModuleSettings notificationDefaults{1, 5.0f, true};
const ModuleSettings coverSheetDefaults{1, 5.0f, false};

// One record per module, so a case can state all three at once.
struct Expected {
    ModuleSettings widgets, notifications, coverSheet;
};

// Uses EXPECT rather than ASSERT, so a mismatch in one module still lets the other two be checked
// and reported.
void expectSettings(const LoadedLumin& lumin, const Expected& expected) {
    EXPECT_EQ(lumin.settings("widgets"), expected.widgets);
    EXPECT_EQ(lumin.settings("notifications"), expected.notifications);
    EXPECT_EQ(lumin.settings("coverSheet"), expected.coverSheet);
}

const Expected defaults{widgetDefaults, notificationDefaults, coverSheetDefaults};

// Converts XML plist text into libplist's binary encoding, so the same content can be checked in
// both formats. The byte buffer is released with free and the tree with plist_free.
std::string binaryTwin(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    free(bytes);
    plist_free(root);
    return binary;
}

// Builds `depth` empty arrays nested inside each other; nested(2) gives
// "<array><array></array></array>". At depth 2000 the whole file gives the defaults, even though
// it also turns widgets on.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<array>";
    }
    for (int i = 0; i < depth; ++i) {
        text += "</array>";
    }
    return text;
}

struct FileCase {
    const char* name;
    // `name` is printed as the test name, and `expected` holds the three records after the
    // load-time read.
    std::string contents; // empty with `noFile` for no file at all
    Expected expected;
    // Needed because a missing file and an empty file both have empty `contents` but are different
    // cases.
    bool noFile = false;

    // gtest prints only the name, never the contents, which are more than a mebibyte in one case.
    friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

// Also reused by the reload tests as the changed file.
const std::string onlyWidgets = DeviceRootFixture::settingsXml("<key>colorizeWidgets</key><true/>");
// Style 0 is applied to all three modules, as the case below shows.
const std::string everythingOnStyleZero = DeviceRootFixture::settingsXml(
    "<key>appearanceStyle</key><integer>0</integer>"
    "<key>colorizeWidgets</key><true/><key>colorizeNotifications</key><true/>"
    "<key>colorizeCoverSheetItem</key><true/>");
// Each key is given a type other than its usual one. A real 1.0 reads as style 1, the integer 7 as
// alpha 7.0, the integer 2 and the string "YES" as enabled, and the real 0.0 as disabled.
const std::string mixedTypes = DeviceRootFixture::settingsXml(
    "<key>appearanceStyle</key><real>1.0</real><key>colorAlpha</key><integer>7</integer>"
    "<key>colorizeWidgets</key><integer>2</integer>"
    "<key>colorizeNotifications</key><real>0.0</real>"
    "<key>colorizeCoverSheetItem</key><string>YES</string>");

// A real style of 1.9 reads as 1, so reals are truncated rather than rounded. Values with no
// numeric reading leave each key at its default. An empty, corrupt, array-rooted, oversized or too
// deeply nested file gives every default, even where it also turns widgets on.
std::vector<FileCase> fileCases() {
    return {
        {"NoFile", "", defaults, true},
        {"OnlyWidgetsOn", onlyWidgets, {{1, 5.0f, true}, notificationDefaults, coverSheetDefaults}},
        {"StyleZeroEverythingOn",
         everythingOnStyleZero,
         {{0, 5.0f, true}, {0, 5.0f, true}, {0, 5.0f, true}}},
        {"IntegersRealsAndStringsReadThroughThePlatform",
         mixedTypes,
         {{1, 7.0f, true}, {1, 7.0f, false}, {1, 7.0f, true}}},
        {"TruncatedStyleReal",
         DeviceRootFixture::settingsXml("<key>appearanceStyle</key><real>1.9</real>"),
         {{1, 5.0f, false}, {1, 5.0f, true}, {1, 5.0f, false}}},
        {"ValuesWithoutANumericReadingCountAsAbsent",
         DeviceRootFixture::settingsXml(
             "<key>appearanceStyle</key><array/>"
             "<key>colorAlpha</key><dict/>"
             "<key>colorizeNotifications</key><data>AAE=</data>"
             "<key>colorizeWidgets</key><date>2020-01-01T00:00:00Z</date>"),
         defaults},
        {"BinaryTwin",
         binaryTwin(mixedTypes),
         {{1, 7.0f, true}, {1, 7.0f, false}, {1, 7.0f, true}}},
        {"EmptyFile", "", defaults},
        {"CorruptFile", "<?xml version=\"1.0\"?><plist><dict><key>appearanceStyle</key>", defaults},
        {"RootIsAnArray",
         "<?xml version=\"1.0\"?><plist "
         "version=\"1.0\"><array><integer>0</integer></array></plist>",
         defaults},
        {"OverOneMebibyte",
         DeviceRootFixture::settingsXml("<key>colorizeWidgets</key><true/><key>pad</key><string>" +
                                        std::string(1100 * 1024, 'x') + "</string>"),
         defaults},
        {"NestedTooDeep",
         DeviceRootFixture::settingsXml("<key>colorizeWidgets</key><true/><key>deep</key>" +
                                        nested(2000)),
         defaults},
        {"IntegerBeyondSixtyFourBits",
         DeviceRootFixture::settingsXml(
             "<key>appearanceStyle</key><integer>99999999999999999999999</integer>"),
         defaults},
    };
}

class SettingsFile : public ::testing::TestWithParam<FileCase> {};

} // namespace

// The file is written before the library loads, so the values come from the load-time read and no
// reload signal is involved.
TEST_P(SettingsFile, IsReadIntoEachModulesRecordAtLoad) {
    DeviceRootFixture device;
    const FileCase& c = GetParam();
    if (!c.noFile) {
        device.writeSettings(c.contents);
    }
    // The contents are kept before loading so they can be compared byte for byte afterwards.
    std::string before = c.noFile ? "" : c.contents;
    LoadedLumin lumin(device.root());
    expectSettings(lumin, c.expected);
    // Reading never changes or creates the file.
    EXPECT_EQ(std::filesystem::exists(device.settingsFile()), !c.noFile);
    if (!c.noFile) {
        std::ifstream file(device.settingsFile(), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        // EXPECT_TRUE on == keeps a failure from printing contents that can exceed a mebibyte.
        EXPECT_TRUE(contents.str() == before);
    }
}

// Each case's name becomes its gtest parameter name.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsFile, ::testing::ValuesIn(fileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Counts the layout requests the loaders post, and how many loaders were
// registered for the reload signal when each came.
class LayoutRequestCounter : public NSObject {
    LUMIN_OBJECT(LayoutRequestCounter, NSObject)
public:
    int requests = 0;
    std::vector<std::size_t> registeredLoadersAtEachRequest;

private:
    // Records how many Darwin observers exist for the reload name when each request arrives, which
    // is what shows the ordering of registration and run.
    void count() {
        ++requests;
        registeredLoadersAtEachRequest.push_back(
            lumin::foundation::darwinObserverCount("diva.norvale.luminprefs.reload"));
    }

public:
    // Its messages and named fields.
    using Count = objc::Message<"count", &LayoutRequestCounter::count>;
};

// Registers the class with the Objective-C runtime under this name with its "count" message, so
// the notification center can call it.
LUMIN_DEFINE_CLASS_NAMED(LayoutRequestCounter, "TestLayoutRequestCounter", Count)

Ref<LayoutRequestCounter> countLayoutRequests() {
    // The layout requests are local notifications with the same name as the Darwin reload signal.
    // Only requests posted after this call are counted, and a nil object means any sender.
    auto counter = objc::make<LayoutRequestCounter>();
    NSNotificationCenter::defaultCenter()->addObserver(
        counter, objc::sel<"count">(), NSString::from("diva.norvale.luminprefs.reload"), nullptr);
    return counter;
}

// Posts to the Darwin center, which crosses processes. Darwin notifications carry no object or
// user info, hence the nulls.
void postReloadSignal() {
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                         CFSTR("diva.norvale.luminprefs.reload"), nullptr, nullptr,
                                         true);
}

} // namespace

TEST(Startup, EachLoaderIsRegisteredAndRunBeforeTheModuleThatFollows) {
    DeviceRootFixture device;
    // The counter is attached before loading, so the load-time requests are seen. {1, 2, 3} means
    // three loaders, each running with one more observer in place than the last.
    auto counter = countLayoutRequests();
    LoadedLumin lumin(device.root());
    // One layout request per loader run, each after its own registration and
    // before the next module's.
    EXPECT_EQ(counter->registeredLoadersAtEachRequest, (std::vector<std::size_t>{1, 2, 3}));
}

TEST(ReloadSignal, WithoutAChangeReloadsAllThreeRecordsAndPostsThreeLayoutRequests) {
    DeviceRootFixture device;
    LoadedLumin lumin(device.root());
    // The counter is attached after loading, so only reload requests are counted.
    auto counter = countLayoutRequests();
    // The file changes without a signal: nothing is re-read yet.
    device.writeSettings(onlyWidgets);
    // Drains pending work first, so a reread without a signal would show up here.
    lumin.loop().runUntilIdle();
    EXPECT_EQ(lumin.settings("widgets"), widgetDefaults);

    postReloadSignal();
    // Three requests means one per module loader.
    ASSERT_TRUE(lumin.runUntil([&] { return counter->requests == 3; }));
    EXPECT_EQ(lumin.settings("widgets"), (ModuleSettings{1, 5.0f, true}));

    // A signal with no change still reloads every record.
    postReloadSignal();
    ASSERT_TRUE(lumin.runUntil([&] { return counter->requests == 6; }));
    // Draining after reaching six and checking again shows that no extra requests follow.
    lumin.loop().runUntilIdle();
    EXPECT_EQ(counter->requests, 6);
}

// Notifications default to enabled, so removing the false key turns them back on, and removing the
// file returns colour alpha 8.5 to 5.0.
TEST(ReloadSignal, AKeyRemovedBetweenTwoSignalsReturnsToItsDefault) {
    DeviceRootFixture device;
    device.writeSettings(DeviceRootFixture::settingsXml(
        "<key>colorAlpha</key><real>8.5</real><key>colorizeNotifications</key><false/>"));
    LoadedLumin lumin(device.root());
    EXPECT_EQ(lumin.settings("notifications"), (ModuleSettings{1, 8.5f, false}));

    device.writeSettings(DeviceRootFixture::settingsXml("<key>colorAlpha</key><real>8.5</real>"));
    postReloadSignal();
    ASSERT_TRUE(lumin.runUntil([&] { return lumin.settings("notifications").enabled; }));
    EXPECT_EQ(lumin.settings("notifications"), (ModuleSettings{1, 8.5f, true}));

    device.removeSettings();
    postReloadSignal();
    ASSERT_TRUE(lumin.runUntil([&] { return lumin.settings("notifications").colorAlpha == 5.0f; }));
    expectSettings(lumin, defaults);
}

// All five signals arrive before the loop runs; three requests mean one reload per loader.
TEST(ReloadSignal, BurstsOfSignalsAreCoalescedIntoOneReload) {
    DeviceRootFixture device;
    LoadedLumin lumin(device.root());
    auto counter = countLayoutRequests();
    for (int i = 0; i < 5; ++i) {
        postReloadSignal();
    }
    lumin.loop().runUntilIdle();
    EXPECT_EQ(counter->requests, 3);
}

// Each file in LUMIN_CORPUS_DIR/plist is loaded through a reload. Waiting for three new requests
// per file turns a hang into a failure that names the path.
TEST(SettingsFile, EveryFileOfTheCorpusLoadsOrGivesTheDefaultsWithoutACrash) {
    DeviceRootFixture device;
    LoadedLumin lumin(device.root());
    auto counter = countLayoutRequests();
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(LUMIN_CORPUS_DIR "/plist")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        device.writeSettings(contents.str());
        postReloadSignal();
        int expected = counter->requests + 3;
        ASSERT_TRUE(lumin.runUntil([&] { return counter->requests == expected; })) << entry.path();
        ++files;
    }
    // Keeps a missing or empty corpus from passing without reading anything.
    EXPECT_GT(files, 0);
}
