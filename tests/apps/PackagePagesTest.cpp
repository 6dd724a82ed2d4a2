// Other packages' settings pages in the Settings app stand-in: pages that
// others wrote, installed as their packages lay them out and opened with
// `lumin settings --open`, as a person previewing a package would.

#include "apps/settings/SettingsRootList.h"
#include "platform/foundation/DarwinNotifyCenter.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/PropertyList.h"
#include "platform/preferences/PageDescription.h"
#include "platform/uikit/UIImage.h"
#include "tests/apps/SettingsPaneFixture.h"
#include "tests/apps/ToolProcess.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace {

namespace fs = std::filesystem;
using lumin::foundation::DarwinNotifyCenter;
using lumin::testing::eventually;
using lumin::testing::readFile;
using lumin::testing::RunningTool;
using lumin::testing::runTool;
using lumin::testing::SettingsPane;
using lumin::testing::ToolRun;
using nlohmann::json;
using ::testing::HasSubstr;

const fs::path entryFolder = "Library/PreferenceLoader/Preferences";
const fs::path bundleFolder = "Library/PreferenceBundles";

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string entryXml(const std::string& label, const std::string& bundle,
                     const std::string& more = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>entry</key><dict><key>cell</key><string>PSLinkCell</string>"
           "<key>label</key><string>" +
           label + "</string><key>bundle</key><string>" + bundle + "</string>" + more +
           "</dict></dict></plist>\n";
}

class PackagePages : public SettingsPane {
protected:
    // A package whose page needs no code: its entry and NAME.bundle/Root.plist.
    fs::path installPage(const std::string& label, const std::string& bundle,
                         const std::string& rootPlist) {
        writeFile(device.root() / entryFolder / (bundle + ".plist"), entryXml(label, bundle));
        const fs::path page = device.root() / bundleFolder / (bundle + ".bundle") / "Root.plist";
        writeFile(page, rootPlist);
        return page;
    }

    // `lumin settings --open LABEL` with the commands; the run and its last report.
    json openPage(const std::string& label, const std::vector<std::string>& commands,
                  ToolRun& run) {
        std::string input;
        for (const std::string& command : commands) {
            input += command + "\n";
        }
        fs::remove(reportFile);
        run = runTool({"settings", "--device-root", device.root().string(), "--report",
                       reportFile.string(), "--open", label},
                      input);
        return fs::exists(reportFile) ? json::parse(readFile(reportFile), nullptr, false) : json();
    }
};

// ---- the shared corpus ----------------------------------------------------------------

// One file of the corpus as its package lays it out: an entry file goes to
// its place below the preference loader's folder; a page description becomes
// the Root page of a bundle without code, or, where the repository's entry
// names a bundle, of that bundle.
struct CorpusPackage {
    fs::path source;
    std::string label; // what --open names
    fs::path page;     // the page description the entry opens, once installed
};

std::string repositoryOf(const std::string& name) {
    const auto first = name.find("__");
    const auto second = name.find("__", first + 2);
    return name.substr(first + 2, second - first - 2);
}

std::vector<CorpusPackage> installCorpus(const fs::path& corpus, const fs::path& root) {
    const std::string layout = "__layout__Library__PreferenceLoader__Preferences__";
    std::vector<CorpusPackage> packages;
    std::map<std::string, std::string> entryBundleOfRepository;
    std::vector<fs::path> pages;
    for (const auto& item : fs::directory_iterator(corpus)) {
        const std::string name = item.path().filename().string();
        if (item.path().extension() != ".plist") {
            continue;
        }
        const auto at = name.find(layout);
        if (at == std::string::npos) {
            pages.push_back(item.path());
            continue;
        }
        std::string below = name.substr(at + layout.size());
        for (std::size_t slash; (slash = below.find("__")) != std::string::npos;) {
            below.replace(slash, 2, "/");
        }
        const fs::path installed = root / entryFolder / below;
        fs::create_directories(installed.parent_path());
        fs::copy_file(item.path(), installed);
        auto read = lumin::plist::readDictionaryFile(item.path());
        const auto& entry = read.value().at("entry").asDictionary();
        CorpusPackage package{item.path(), entry.at("label").asString(), installed};
        if (auto bundle = entry.find("bundle"); bundle != entry.end()) {
            entryBundleOfRepository[repositoryOf(name)] = bundle->second.asString();
            package.page =
                root / bundleFolder / (bundle->second.asString() + ".bundle") / "Root.plist";
        }
        packages.push_back(package);
    }
    for (const fs::path& source : pages) {
        const std::string name = source.filename().string();
        const std::string repository = repositoryOf(name);
        auto named = entryBundleOfRepository.find(repository);
        const bool entryNamesIt =
            named != entryBundleOfRepository.end() && source.stem().string().ends_with("__Root");
        // A bundle per page for the others, named after where it came from.
        std::string bundle = entryNamesIt ? named->second : source.stem().string();
        const fs::path page = root / bundleFolder / (bundle + ".bundle") / "Root.plist";
        fs::create_directories(page.parent_path());
        fs::copy_file(source, page);
        if (!entryNamesIt) {
            writeFile(root / entryFolder / (bundle + ".plist"), entryXml(bundle, bundle));
            packages.push_back({source, bundle, page});
        }
    }
    return packages;
}

// The classes a page's rows name for their cells and group headers.
std::set<std::string> namedClasses(const lumin::preferences::PageDescription& page) {
    std::set<std::string> classes;
    for (const auto& item : page.items) {
        auto cell = item.find("cell");
        const bool group = cell != item.end() && cell->second.isString() &&
                           cell->second.asString() == "PSGroupCell";
        auto named = item.find(group ? "headerCellClass" : "cellClass");
        if (named != item.end() && named->second.isString()) {
            classes.insert(named->second.asString());
        }
    }
    return classes;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Every page and entry of the corpus, opened as a person previewing it
// would: a well-formed page shows each of its rows in order, says once each
// class of a package's own that is not here, and a page that does not parse
// is refused with its file and the place.
TEST_F(PackagePages, EveryPageOfTheCorpusIsLaidOutOrRefusedWithItsPlace) {
    const fs::path corpus = fs::path(LUMIN_CORPUS_DIR) / "rootplists";
    const std::vector<CorpusPackage> packages = installCorpus(corpus, device.root());
    ASSERT_FALSE(packages.empty());
    std::size_t refused = 0;
    for (const CorpusPackage& package : packages) {
        SCOPED_TRACE(package.source.filename().string());
        ToolRun run;
        const json report = openPage(package.label, {}, run);
        ASSERT_TRUE(run.status == 0 || run.status == 1) << "the tool did not end by itself";
        const auto description = lumin::preferences::readPageDescription(package.page);
        if (!description.page) {
            ++refused;
            EXPECT_EQ(run.status, 1);
            EXPECT_THAT(run.err, HasSubstr("lumin settings: " + package.page.string() + ": "));
            EXPECT_THAT(run.err, ::testing::ContainsRegex("line [0-9]+"));
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_TRUE(report.is_object());
        const json& rows = report["rows"];
        ASSERT_EQ(rows.size(), description.page->items.size()) << run.err;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto& item = description.page->items[i];
            auto label = item.find("label");
            if (label != item.end() && label->second.isString()) {
                EXPECT_EQ(rows[i]["label"], label->second.asString()) << "item " << i + 1;
            }
        }
        for (const std::string& cls : namedClasses(*description.page)) {
            EXPECT_EQ(occurrences(run.err, "names the class \"" + cls + "\""), 1u) << cls << "\n"
                                                                                   << run.err;
        }
    }
    EXPECT_GE(refused, 1u) << "the corpus holds malformed pages; none was refused";
}

// ---- rows of another package -------------------------------------------------------------

// A package's page in OpenStep text without the outer braces, as many are
// written: a switch and a slider kept in the package's own domain.
const std::string examplePage = R"(// Example's settings
title = "Example";
items = (
    { cell = PSGroupCell; label = "General"; },
    { cell = PSSwitchCell; id = enabledSwitch; label = "Enabled"; default = 0;
      defaults = com.example.pkg; key = enabled; PostNotification = com.example.pkg.changed; },
    { cell = PSSliderCell; id = levelSlider; min = 0; max = 10; default = 5;
      defaults = com.example.pkg; key = level; PostNotification = com.example.pkg.changed; },
    { cell = PSButtonCell; label = "Respring"; action = respring; },
    { cell = PSLinkCell; label = "Credits"; detail = EXCreditsController; },
    { cell = PSLinkCell; label = "About"; },
);
)";

// What a finger does on another package's page is kept in that package's
// domain and posted under its name, which a waiter in another process hears;
// Lumin's own file is not touched.
TEST_F(PackagePages, ARowOfAnotherPackageWritesItsDomainAndPostsItsNotification) {
    installPage("Example", "ExamplePrefs", examplePage);
    const fs::path domainFile =
        device.root() / "var/mobile/Library/Preferences/com.example.pkg.plist";
    const struct {
        const char* command;
        const char* key;
        lumin::plist::Kind kind;
        double stored; // a boolean as 1 or 0
    } cases[] = {
        {"switch enabledSwitch on", "enabled", lumin::plist::Kind::Boolean, 1},
        {"slide levelSlider 8", "level", lumin::plist::Kind::Real, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        fs::remove(domainFile);
        RunningTool waiter({"notifyutil", "--device-root", device.root().string(), "-1",
                            "com.example.pkg.changed"});
        const fs::path participants = DarwinNotifyCenter::participantFolder(device.root());
        ASSERT_TRUE(
            eventually([&] { return fs::exists(participants) && !fs::is_empty(participants); },
                       std::chrono::steady_clock::now() + std::chrono::seconds(30)));
        ToolRun run;
        const json report = openPage("Example", {c.command}, run);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(waiter.waitForExit(std::chrono::seconds(30)), 0) << waiter.err();
        EXPECT_EQ(waiter.out(), "com.example.pkg.changed\n");

        auto stored = lumin::plist::readDictionaryFile(domainFile);
        ASSERT_TRUE(stored) << stored.error().message;
        ASSERT_TRUE(stored.value().contains(c.key));
        const lumin::plist::Value& value = stored.value().at(c.key);
        ASSERT_EQ(value.kind(), c.kind);
        EXPECT_NEAR(value.isBoolean() ? value.asBoolean() : value.asReal(), c.stored, 0.05);
        EXPECT_EQ(stored.value().size(), 1u) << "only the row's own key is written";
        EXPECT_FALSE(fs::exists(device.settingsFile()));
    }
}

// What the page names that is not here: each tap does nothing, says so, and
// the page stays as it was.
TEST_F(PackagePages, ALinkOrAnActionWithNothingBehindItSaysSoAndStays) {
    installPage("Example", "ExamplePrefs", examplePage);
    const struct {
        const char* row;
        const char* said;
    } cases[] = {
        {"Respring", "asks for the action \"respring\""},
        {"Credits", "names the class \"EXCreditsController\" under \"detail\""},
        {"About", "links to no page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ToolRun run;
        const json report = openPage("Example", {std::string("tap ") + c.row}, run);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.said));
        EXPECT_THAT(run.err, HasSubstr("\"" + std::string(c.row) + "\""));
        EXPECT_EQ(report["page"], "Example");
    }
}

// ---- the Settings list ---------------------------------------------------------------------

// The list shows every package by label whatever the case, beside a package
// whose page does not parse; `back` and `tap LABEL` reach a page from it,
// and a broken page is refused with its file and line while the list stays.
TEST_F(PackagePages, TheSettingsListLeadsToEachPackageAndABrokenOneIsRefused) {
    installPage("Example", "ExamplePrefs", examplePage);
    installPage("zeta", "ZetaPrefs", "items = ({ cell = PSSwitchCell; label = Z; });");
    const fs::path broken =
        installPage("Broken", "BrokenPrefs", "{ items = (\n  { cell = PSSwitchCell; },\n  {\n");
    writeFile(device.root() / entryFolder / "Bad.plist", "<plist><dict><key>entry</key>");

    ToolRun run;
    json report = openPage("Example", {"back"}, run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(report["page"], "Settings");
    std::vector<std::string> labels;
    for (const json& row : report["rows"]) {
        labels.push_back(row["label"]);
    }
    EXPECT_THAT(labels, ::testing::ElementsAre("Broken", "Example", "Lumin", "zeta"));
    EXPECT_THAT(run.err, HasSubstr((device.root() / entryFolder / "Bad.plist").string()));

    report = openPage("Example", {"back", "tap zeta"}, run);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(report["page"], "zeta");
    EXPECT_EQ(report["rows"].size(), 1u);

    report = openPage("Example", {"back", "tap Broken"}, run);
    EXPECT_THAT(run.err, HasSubstr(broken.string() + ": line 4"));
    EXPECT_EQ(report["page"], "Settings") << "the list stays after a page is refused";

    openPage("Broken", {}, run);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(broken.string() + ": line 4"));

    openPage("Nothing", {}, run);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("no entry labelled \"Nothing\""));
}

// A row's icon is where the phone's loader looks for it: in the entry's
// bundle (at the screen's scale or another), beside an entry file that
// carries its page, or at a path of the device; a missing one is no icon.
TEST_F(PackagePages, AnEntrysIconIsFoundInItsBundleBesideItsFileOrAtItsPath) {
    const std::string png =
        readFile(fs::path(LUMIN_CORPUS_DIR) / "png" / "pngsuite" / "basn6a08.png");
    const fs::path root = device.root();
    writeFile(root / bundleFolder / "IconPrefs.bundle" / "icon@2x.png", png);
    writeFile(root / entryFolder / "Own" / "own.png", png);
    writeFile(root / "Applications/Preferences.app/table.png", png);
    lumin::foundation::DeviceRoot::set(root);
    auto entry = [&](std::string bundle, std::string icon, bool carriesPage) {
        lumin::apps::PreferenceLoaderEntry made;
        made.file = root / entryFolder / "Own" / "Own.plist";
        made.label = "Label";
        made.icon = std::move(icon);
        made.bundle = std::move(bundle);
        made.carriesPage = carriesPage;
        return made;
    };
    const struct {
        const char* name;
        lumin::apps::PreferenceLoaderEntry entry;
        bool shown;
    } cases[] = {
        {"a name in the bundle, at another scale", entry("IconPrefs", "icon", false), true},
        {"a file name in the bundle", entry("IconPrefs", "icon@2x.png", false), true},
        {"beside the entry file", entry("", "own.png", true), true},
        {"a path of the device", entry("", "/Applications/Preferences.app/table.png", true), true},
        {"not in the bundle", entry("IconPrefs", "missing.png", false), false},
        {"a bundle that is not there", entry("Nowhere", "icon", false), false},
        {"not beside the entry file", entry("", "icon", true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<bool>(SettingsRootList::iconOf(c.entry)), c.shown);
    }
}

} // namespace
