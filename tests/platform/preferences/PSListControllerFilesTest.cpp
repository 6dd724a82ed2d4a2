#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PreferencesDomain.h"
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "platform/preferences/PSListController.h"
#include "platform/preferences/PSSliderTableCell.h"
#include "platform/preferences/PSSwitchTableCell.h"
#include "platform/preferences/PageDescription.h"
#include "platform/uikit/render/UILabel.h"
#include "tests/platform/preferences/PreferencesTesting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// A page as a settings bundle ships it: rows from a page description in the
// bundle, values kept in the device root's preferences domains by the
// framework's own getter and setter.
namespace {

namespace fs = std::filesystem;
using lumin::foundation::DeviceRoot;
using lumin::foundation::PreferencesDomain;

constexpr const char* bundlePath = "/Library/PreferenceBundles/Test.bundle";

using lumin::preferences_test::textOf;

// The page of the test bundle, loading "Root".
class BundlePage : public PSListController {
    LUMIN_OBJECT(BundlePage, PSListController)
public:
    std::vector<std::string> heard;

private:
    Ref<NSBundle> bundleImpl() const {
        return NSBundle::bundleWithPath(NSString::from(bundlePath));
    }
    Ref<NSArray> specifiersImpl() {
        if (!specifiersField()) {
            setSpecifiersField(loadSpecifiersFromPlistName(NSString::from("Root"), this));
        }
        return specifiersField();
    }
    Ref<NSObject> ownValueImpl(PSSpecifier* row) {
        return NSString::from("own value of " + textOf(row->identifier()));
    }
    void storeOwnImpl(NSObject* value, PSSpecifier* row) {
        heard.push_back("stored " + textOf(Ref<NSObject>::retaining(value)) + " for " +
                        textOf(row->identifier()));
    }

public:
    using Bundle = objc::Override<PSListController::Bundle, &BundlePage::bundleImpl>;
    using Specifiers = objc::Override<PSListController::Specifiers, &BundlePage::specifiersImpl>;
    using OwnValue = objc::Message<"ownValue:", &BundlePage::ownValueImpl>;
    using StoreOwn = objc::Message<"storeOwn:specifier:", &BundlePage::storeOwnImpl>;
};
LUMIN_DEFINE_CLASS_NAMED(BundlePage, "TestBundlePage", BundlePage::Bundle, BundlePage::Specifiers,
                         BundlePage::OwnValue, BundlePage::StoreOwn)

// A device root of the test's own in a fresh temporary folder, removed
// afterwards, with the test bundle's folder.
class PageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lumin-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        DeviceRoot::set(root_);
        fs::create_directories(DeviceRoot::map(bundlePath));
        // There on every phone; the domains do not make it.
        fs::create_directories(DeviceRoot::map("/var/mobile/Library/Preferences"));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void writeDevice(const std::string& devicePath, const std::string& bytes) {
        fs::create_directories(DeviceRoot::map(devicePath).parent_path());
        std::ofstream(DeviceRoot::map(devicePath), std::ios::binary) << bytes;
    }
    void writePage(const std::string& bytes) {
        writeDevice(std::string(bundlePath) + "/Root.plist", bytes);
    }

    std::optional<lumin::plist::Dictionary> stored(const std::string& domain) {
        auto opened = PreferencesDomain::open(root_, domain);
        if (!opened) {
            return std::nullopt;
        }
        auto read = opened.value().read();
        return read ? std::optional(read.value()) : std::nullopt;
    }

    Ref<BundlePage> loaded() {
        Ref<BundlePage> page = objc::make<BundlePage>();
        page->table();
        return page;
    }

    fs::path root_;
};

std::string xmlPage(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>\n";
}

// "Enabled (switch) id=enabled target" for each row.
std::vector<std::string> describe(BundlePage& page) {
    std::vector<std::string> lines;
    for (const Ref<PSSpecifier>& row : page.displayedSpecifiers()) {
        lines.push_back(textOf(row->name()) + " (" + std::to_string(row->cellType()) + ") " +
                        textOf(row->identifier()) +
                        (row->target().get() == &page ? " page" : " other"));
    }
    return lines;
}

TEST_F(PageFiles, RowsComeFromTheBundlesPageDescriptionWhateverItsFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string title;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"XML",
         xmlPage("<key>title</key><string>Test</string><key>items</key><array>"
                 "<dict><key>cell</key><string>PSGroupCell</string>"
                 "<key>label</key><string>Look</string><key>id</key><string>look</string></dict>"
                 "<dict><key>cell</key><string>PSSwitchCell</string>"
                 "<key>label</key><string>Enabled</string></dict>"
                 "<dict><key>cell</key><string>PSSliderCell</string>"
                 "<key>id</key><string>opacity</string></dict>"
                 "<dict><key>cell</key><string>PSFancyCell</string>"
                 "<key>label</key><string>Fancy</string></dict>"
                 "<dict><key>label</key><string>Bare</string></dict>"
                 "</array>"),
         "Test",
         {"Look (0) look page", "Enabled (6) Enabled page", "(nil) (5) opacity page",
          "Fancy (-1) Fancy page", "Bare (-1) Bare page"}},
        {"OpenStep text",
         "{ title = \"Test\"; items = ( { cell = PSGroupCell; label = Look; },"
         " { cell = PSLinkListCell; label = Style; id = style; } ); }",
         "Test",
         {"Look (0) Look page", "Style (2) style page"}},
        {"not a page description", xmlPage("<key>entry</key><dict/>"), "(nil)", {}},
        {"broken", "<plist><dict><key>items</key><array>", "(nil)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writePage(c.bytes);
        Ref<BundlePage> page = loaded();
        EXPECT_EQ(describe(*page.get()), c.rows);
        EXPECT_EQ(textOf(page->title()), c.title);
    }
}

TEST_F(PageFiles, APageWithoutItsDescriptionIsEmpty) {
    Ref<BundlePage> page = loaded();
    EXPECT_TRUE(page->displayedSpecifiers().empty());
    EXPECT_EQ(page->table()->numberOfSections(), 0);
}

TEST_F(PageFiles, ARowsOwnGetterAndSetterReplaceTheFrameworks) {
    writePage(
        xmlPage("<key>items</key><array>"
                "<dict><key>cell</key><string>PSTitleValueCell</string>"
                "<key>label</key><string>Own</string><key>id</key><string>own</string>"
                "<key>get</key><string>ownValue:</string>"
                "<key>set</key><string>storeOwn:specifier:</string>"
                "<key>key</key><string>k</string><key>defaults</key><string>test.domain</string>"
                "</dict></array>"));
    Ref<BundlePage> page = loaded();
    Ref<PSSpecifier> own = page->specifierForID(NSString::from("own"));
    ASSERT_TRUE(own);
    EXPECT_EQ(textOf(own->performGetter()), "own value of own");
    auto cell = objc::cast<PSTableCell>(page->cellForSpecifier(own));
    ASSERT_TRUE(cell);
    EXPECT_EQ(textOf(cell->detailTextLabel()->text()), "own value of own");

    own->performSetterWithValue(NSString::from("x"));
    EXPECT_EQ(page->heard, (std::vector<std::string>{"stored x for own"}));
    EXPECT_FALSE(stored("test.domain")); // the framework's setter was not used
}

// A page description in OpenStep text holds only strings: the rows read
// them as the numbers and booleans they spell.
TEST_F(PageFiles, OpenStepTextValuesWorkAsNumbersAndBooleans) {
    writePage("{ items = ( { cell = PSGroupCell; label = Look; },"
              " { cell = PSSwitchCell; label = Enabled; id = enabled; default = 1; },"
              " { cell = PSSliderCell; label = Opacity; id = opacity; min = 0; max = \"10\";"
              " showValue = YES; default = \"2.5\"; } ); }");
    Ref<BundlePage> page = loaded();
    auto toggle = objc::cast<PSSwitchTableCell>(
        page->cellForSpecifier(page->specifierForID(NSString::from("enabled"))));
    auto slider = objc::cast<PSSliderTableCell>(
        page->cellForSpecifier(page->specifierForID(NSString::from("opacity"))));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(slider);
    EXPECT_TRUE(toggle->control()->isOn());
    EXPECT_EQ(slider->control()->minimumValue(), 0);
    EXPECT_EQ(slider->control()->maximumValue(), 10);
    EXPECT_FLOAT_EQ(slider->control()->value(), 2.5f);
    ASSERT_TRUE(slider->valueLabel());
    EXPECT_EQ(textOf(slider->valueLabel()->text()), "2.50");
}

void noteNotification(CFNotificationCenterRef, void* observer, CFNotificationName name, const void*,
                      CFDictionaryRef) {
    static_cast<std::vector<std::string>*>(observer)->push_back(name ? name->utf8() : "(nil)");
}

// The framework's getter and setter: the row's "defaults" names the domain,
// "key" the key, "default" what is read while the domain has none, and
// "PostNotification" what is posted after a write.
TEST_F(PageFiles, TheFrameworksGetterAndSetterKeepValuesInTheRowsDomain) {
    struct Case {
        const char* name;
        std::string row;                   // the row's keys, as XML
        std::optional<std::string> before; // the domain file, as XML entries
        std::string read;
        std::function<Ref<NSObject>()> write;
        std::optional<std::string> after; // the key in the domain afterwards; none: not there
        std::vector<std::string> posted;
    };
    const std::string usual = "<key>defaults</key><string>test.domain</string>"
                              "<key>key</key><string>enabled</string>"
                              "<key>default</key><true/>"
                              "<key>PostNotification</key><string>test.domain/changed</string>";
    auto off = [] {
        return NSNumber::numberWithBool(false);
    };
    const Case cases[] = {
        {"nothing stored: the default, then a write",
         usual,
         std::nullopt,
         "#1",
         off,
         "false",
         {"test.domain/changed"}},
        {"a stored value over the default",
         usual,
         "<key>enabled</key><false/><key>other</key><integer>3</integer>",
         "#0",
         [] { return NSNumber::numberWithBool(true); },
         "true",
         {"test.domain/changed"}},
        {"a domain with other keys only: the default",
         usual,
         "<key>other</key><integer>3</integer>",
         "#1",
         off,
         "false",
         {"test.domain/changed"}},
        {"a write of nil removes the key",
         usual,
         "<key>enabled</key><false/>",
         "#0",
         [] { return Ref<NSObject>(); },
         std::nullopt,
         {"test.domain/changed"}},
        {"no notification named",
         "<key>defaults</key><string>test.domain</string><key>key</key><string>enabled</string>",
         std::nullopt,
         "(nil)",
         off,
         "false",
         {}},
        {"a domain name that leads out of the folder",
         "<key>defaults</key><string>../test.domain</string><key>key</key><string>enabled</string>"
         "<key>default</key><true/><key>PostNotification</key><string>test.domain/changed</string>",
         std::nullopt,
         "#1",
         off,
         std::nullopt,
         {}},
        {"no key",
         "<key>defaults</key><string>test.domain</string><key>default</key><true/>"
         "<key>PostNotification</key><string>test.domain/changed</string>",
         std::nullopt,
         "#1",
         off,
         std::nullopt,
         {}},
        {"no domain",
         "<key>key</key><string>enabled</string><key>default</key><true/>"
         "<key>PostNotification</key><string>test.domain/changed</string>",
         std::nullopt,
         "#1",
         off,
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(DeviceRoot::map("/var/mobile/Library/Preferences/test.domain.plist"));
        if (c.before) {
            writeDevice("/var/mobile/Library/Preferences/test.domain.plist", xmlPage(*c.before));
        }
        writePage(
            xmlPage("<key>items</key><array><dict><key>cell</key><string>PSSwitchCell</string>"
                    "<key>label</key><string>Enabled</string>" +
                    c.row + "</dict></array>"));
        std::vector<std::string> posted;
        CFNotificationCenterRef darwin = CFNotificationCenterGetDarwinNotifyCenter();
        CFNotificationCenterAddObserver(darwin, &posted, noteNotification,
                                        CFSTR("test.domain/changed"), nullptr,
                                        CFNotificationSuspensionBehaviorDeliverImmediately);

        Ref<BundlePage> page = loaded();
        Ref<PSSpecifier> enabled = page->specifierForID(NSString::from("Enabled"));
        ASSERT_TRUE(enabled);
        EXPECT_EQ(textOf(enabled->performGetter()), c.read);
        enabled->performSetterWithValue(c.write());
        lumin::dispatch::RunLoop::main().runUntilIdle();
        CFNotificationCenterRemoveEveryObserver(darwin, &posted);

        std::optional<std::string> after;
        if (auto settings = stored("test.domain")) {
            auto found = settings->find("enabled");
            if (found != settings->end()) {
                after = found->second.isBoolean() ? (found->second.asBoolean() ? "true" : "false")
                                                  : "(not a boolean)";
            }
            if (c.before && c.before->find("other") != std::string::npos) {
                EXPECT_TRUE(settings->contains("other")) << "a write keeps the other keys";
            }
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(posted, c.posted);
        // Nothing is written outside the Preferences folder.
        EXPECT_FALSE(fs::exists(DeviceRoot::map("/var/mobile/Library/test.domain.plist")));
    }
}

// A write that fails leaves the file alone, and the switch goes back to what
// the file says rather than showing a value that was never kept.
TEST_F(PageFiles, AFailedWriteShowsWhatIsOnDiskAgain) {
    const std::string broken = "<plist><dict><key>enabled</key>";
    writeDevice("/var/mobile/Library/Preferences/test.domain.plist", broken);
    writePage(xmlPage("<key>items</key><array><dict><key>cell</key><string>PSSwitchCell</string>"
                      "<key>label</key><string>Enabled</string>"
                      "<key>defaults</key><string>test.domain</string>"
                      "<key>key</key><string>enabled</string><key>default</key><true/>"
                      "</dict></array>"));
    Ref<BundlePage> page = loaded();
    Ref<PSSpecifier> enabled = page->specifierForID(NSString::from("Enabled"));
    auto cell = objc::cast<PSSwitchTableCell>(page->cellForSpecifier(enabled));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->control()->isOn());

    cell->control()->setOn(false);
    cell->control()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_TRUE(cell->control()->isOn());
    std::ifstream file(DeviceRoot::map("/var/mobile/Library/Preferences/test.domain.plist"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), broken);
}

// A package's page names its own classes, which are not loaded here: each
// row is still shown, as the framework's cell for its kind, and each missing
// class is said once however often the page is filled in.
TEST_F(PageFiles, ClassesThatAreNotHereAreSaidOnceAndTheFrameworksViewsStandIn) {
    writePage("{ items = ("
              "{ cell = PSGroupCell; label = First; headerCellClass = PKGHeaderCell; },"
              "{ cell = PSSwitchCell; label = A; cellClass = PKGSwitchCell; },"
              "{ cell = PSSwitchCell; label = B; cellClass = PKGSwitchCell; },"
              "{ cell = PSGroupCell; label = Second; headerCellClass = PKGHeaderCell; },"
              "{ cell = PSSliderCell; label = C; cellClass = PKGSliderCell; },"
              "{ cell = PSStaticTextCell; label = D; cellClass = PSListController; },"
              "); }");
    testing::internal::CaptureStderr();
    Ref<BundlePage> page = loaded();
    page->reloadSpecifiers();
    for (long section = 0; section < page->table()->numberOfSections(); ++section) {
        page->table()->headerViewForSection(section);
    }
    page->reloadSpecifiers();
    const std::string said = testing::internal::GetCapturedStderr();

    const struct {
        const char* label;
        const char* cellClass;
        const char* said;
    } rows[] = {
        {"A", "PSSwitchTableCell",
         "names the class \"PKGSwitchCell\" under \"cellClass\", which no loaded library "
         "defines; shown as a plain PSSwitchCell"},
        {"B", "PSSwitchTableCell", "names the class \"PKGSwitchCell\""},
        {"C", "PSSliderTableCell",
         "names the class \"PKGSliderCell\" under \"cellClass\", which no loaded library "
         "defines; shown as a plain PSSliderCell"},
        {"D", "PSTableCell",
         "names the class \"PSListController\" under \"cellClass\", which is not a "
         "PSTableCell"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        Ref<UITableViewCell> cell =
            page->cellForSpecifier(page->specifierForID(NSString::from(row.label)));
        ASSERT_TRUE(cell);
        EXPECT_STREQ(class_getName(object_getClass(cell.get())), row.cellClass);
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
    }
    for (const char* cls : {"PKGSwitchCell", "PKGSliderCell", "PKGHeaderCell"}) {
        const std::string named = "names the class \"" + std::string(cls) + "\"";
        const auto first = said.find(named);
        EXPECT_NE(first, std::string::npos) << cls << ": " << said;
        EXPECT_EQ(said.find(named, first + 1), std::string::npos) << cls << " said twice: " << said;
    }
    EXPECT_NE(said.find("under \"headerCellClass\", which no loaded library defines; shown as a "
                        "plain group header"),
              std::string::npos)
        << said;
}

// Pages as tweaks ship them, each as the test bundle's page: every row the
// description holds is on the page, each setting row has a cell, and the
// table's sections follow the group rows.
TEST_F(PageFiles, PagesOfTheSharedCorpusShowEveryRow) {
    const fs::path folder = fs::path(LUMIN_CORPUS_DIR) / "rootplists";
    const fs::path page = DeviceRoot::map(std::string(bundlePath) + "/Root.plist");
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".plist") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        auto read = lumin::preferences::readPageDescription(entry.path());
        if (!read.page) {
            continue; // the reader's own tests cover what it refuses
        }
        fs::copy_file(entry.path(), page, fs::copy_options::overwrite_existing);
        Ref<BundlePage> shown = loaded();
        const std::vector<Ref<PSSpecifier>> rows = shown->displayedSpecifiers();
        ASSERT_EQ(rows.size(), read.page->items.size());

        std::vector<std::string> expected; // "[" for a section, "row" for a row
        std::vector<std::string> table;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool isGroup = rows[i]->cellType() == PSGroupCell;
            if (isGroup || (i == 0)) {
                expected.push_back("[");
            }
            if (!isGroup) {
                expected.push_back("row");
                EXPECT_TRUE(shown->cellForSpecifier(rows[i])) << "item " << i + 1;
            }
            // The row's keys are those of its item.
            auto label = read.page->items[i].find("label");
            if (label != read.page->items[i].end() && label->second.isString()) {
                EXPECT_EQ(textOf(rows[i]->name()), label->second.asString());
            }
        }
        Ref<UITableView> view = shown->table();
        for (long section = 0; section < view->numberOfSections(); ++section) {
            table.push_back("[");
            for (long item = 0; item < view->numberOfRowsInSection(section); ++item) {
                table.push_back("row");
            }
        }
        EXPECT_EQ(table, expected);
    }
}

} // namespace
