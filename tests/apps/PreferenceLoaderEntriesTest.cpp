// The rows the preference loader adds to the Settings app, read from a
// device root's entry files: what each file gives, and what a bad one says.

#include "apps/settings/PreferenceLoaderEntries.h"

#include "tests/apps/ToolProcess.h"
#include "tests/platform/foundation/PropertyListTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lumin::apps::PreferenceLoaderEntries;
using lumin::apps::PreferenceLoaderEntry;
using lumin::apps::readPreferenceLoaderEntries;
using lumin::testing::TemporaryFolder;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string folder = "Library/PreferenceLoader/Preferences/";

std::string plistOf(const std::string& root) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + root +
           "\n</plist>\n";
}

// A file whose entry dictionary holds `keys` (XML key and value elements).
std::string entryFile(const std::string& keys) {
    return plistOf("<dict><key>entry</key><dict>" + keys + "</dict></dict>");
}

const std::string linkCell = "<key>cell</key><string>PSLinkCell</string>";
const std::string lumin =
    linkCell + "<key>label</key><string>Lumin</string><key>bundle</key><string>LuminPrefs</string>";

// An entry in words, for comparing whole entries.
std::string describe(const PreferenceLoaderEntry& entry) {
    return "label [" + entry.label + "] bundle [" + entry.bundle + "] icon [" +
           entry.icon.value_or("<none>") + "] controller " + (entry.isController ? "yes" : "no") +
           " detail [" + entry.detail.value_or("<none>") + "]";
}

TEST(PreferenceLoaderEntries, EachEntryFileGivesItsRow) {
    const struct {
        const char* name;
        std::string file;
        const char* entry;
    } cases[] = {
        {"the fewest keys", entryFile(lumin),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]"},
        {"every key",
         entryFile(lumin + "<key>icon</key><string>icon.png</string>"
                           "<key>isController</key><true/>"
                           "<key>detail</key><string>LMNRootListController</string>"),
         "label [Lumin] bundle [LuminPrefs] icon [icon.png] controller yes detail "
         "[LMNRootListController]"},
        {"isController false", entryFile(lumin + "<key>isController</key><false/>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]"},
        {"isController the text 1", entryFile(lumin + "<key>isController</key><string>1</string>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller yes detail [<none>]"},
        {"isController the text 0", entryFile(lumin + "<key>isController</key><string>0</string>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]"},
        {"isController YES", entryFile(lumin + "<key>isController</key><string>YES</string>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller yes detail [<none>]"},
        {"isController no", entryFile(lumin + "<key>isController</key><string>no</string>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]"},
        {"isController the integer 1",
         entryFile(lumin + "<key>isController</key><integer>1</integer>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller yes detail [<none>]"},
        {"isController the integer 0",
         entryFile(lumin + "<key>isController</key><integer>0</integer>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]"},
        {"keys it does not know",
         entryFile(lumin + "<key>cellClass</key><string>Whatever</string>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]"},
        {"a label with blanks and accents",
         entryFile(linkCell + "<key>label</key><string>Écran &amp; lumière</string>"
                              "<key>bundle</key><string>Lumin Prefs</string>"),
         "label [Écran & lumière] bundle [Lumin Prefs] icon [<none>] controller no detail "
         "[<none>]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder root;
        const fs::path file = root.write(folder + "Lumin.plist", c.file);
        const PreferenceLoaderEntries read = readPreferenceLoaderEntries(root.path());
        EXPECT_THAT(read.problems, ::testing::IsEmpty());
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(describe(read.entries[0]), c.entry);
        EXPECT_EQ(read.entries[0].file, file);
    }
}

TEST(PreferenceLoaderEntries, ABadFileIsAProblemThatNamesItAndSaysWhatIsWrong) {
    const struct {
        const char* name;
        std::string file;
        const char* problem;
    } cases[] = {
        {"not a property list", "an entry, honestly", ""},
        {"an empty file", "", ""},
        {"the root is an array", plistOf("<array/>"), "root"},
        {"no entry", plistOf("<dict><key>title</key><string>Lumin</string></dict>"),
         "has no \"entry\" dictionary"},
        {"an entry that is text", plistOf("<dict><key>entry</key><string>Lumin</string></dict>"),
         "its \"entry\" is a string, not a dictionary"},
        {"another cell",
         entryFile("<key>cell</key><string>PSSwitchCell</string>"
                   "<key>label</key><string>Lumin</string><key>bundle</key><string>L</string>"),
         "the entry's cell is \"PSSwitchCell\"; the preference loader adds PSLinkCell rows only"},
        {"no cell",
         entryFile("<key>label</key><string>Lumin</string><key>bundle</key><string>L</string>"),
         "the entry has no \"cell\""},
        {"no label", entryFile(linkCell + "<key>bundle</key><string>L</string>"),
         "the entry has no \"label\""},
        {"a label that is a number",
         entryFile(linkCell + "<key>label</key><integer>7</integer>"
                              "<key>bundle</key><string>L</string>"),
         "the entry's \"label\" is an integer, not a string"},
        {"no bundle", entryFile(linkCell + "<key>label</key><string>Lumin</string>"),
         "the entry has no \"bundle\""},
        {"no bundle and items that are not beside the entry",
         plistOf("<dict><key>entry</key><dict>" + linkCell +
                 "<key>label</key><string>Lumin</string><key>items</key><array/></dict></dict>"),
         "the entry has no \"bundle\""},
        {"a bundle that is a dictionary",
         entryFile(linkCell + "<key>label</key><string>Lumin</string>"
                              "<key>bundle</key><dict/>"),
         "the entry's \"bundle\" is a dictionary, not a string"},
        {"a bundle leading out of the folder",
         entryFile(linkCell + "<key>label</key><string>Lumin</string>"
                              "<key>bundle</key><string>../../Evil</string>"),
         "the entry's bundle \"../../Evil\" is not a bundle's name"},
        {"a bundle with a slash",
         entryFile(linkCell + "<key>label</key><string>Lumin</string>"
                              "<key>bundle</key><string>Lumin/Prefs</string>"),
         "the entry's bundle \"Lumin/Prefs\" is not a bundle's name"},
        {"a bundle named ..",
         entryFile(linkCell + "<key>label</key><string>Lumin</string>"
                              "<key>bundle</key><string>..</string>"),
         "the entry's bundle \"..\" is not a bundle's name"},
        {"an empty bundle",
         entryFile(linkCell + "<key>label</key><string>Lumin</string>"
                              "<key>bundle</key><string></string>"),
         "the entry's bundle \"\" is not a bundle's name"},
        {"an icon that is a list", entryFile(lumin + "<key>icon</key><array/>"),
         "the entry's \"icon\" is an array, not a string"},
        {"a detail that is a number", entryFile(lumin + "<key>detail</key><real>1.5</real>"),
         "the entry's \"detail\" is a real, not a string"},
        {"isController neither yes nor no",
         entryFile(lumin + "<key>isController</key><string>maybe</string>"),
         "the entry's \"isController\" is \"maybe\"; expected a boolean"},
        {"isController a real", entryFile(lumin + "<key>isController</key><real>1</real>"),
         "the entry's \"isController\" is a real, not a boolean"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder root;
        const fs::path file = root.write(folder + "Bad.plist", c.file);
        const PreferenceLoaderEntries read = readPreferenceLoaderEntries(root.path());
        EXPECT_THAT(read.entries, ::testing::IsEmpty());
        ASSERT_EQ(read.problems.size(), 1u);
        EXPECT_THAT(read.problems[0], StartsWith(file.string() + ": "));
        EXPECT_THAT(read.problems[0], HasSubstr(c.problem));
    }
}

// Sorted as a person reads a list: by label whatever its case, then by file
// name; a bad file does not keep the others out, and other files are not
// entries.
TEST(PreferenceLoaderEntries, EntriesComeInLabelOrderBesideTheProblems) {
    TemporaryFolder root;
    auto labelled = [](const std::string& label) {
        return entryFile(linkCell + "<key>label</key><string>" + label +
                         "</string><key>bundle</key><string>B</string>");
    };
    root.write(folder + "z.plist", labelled("alpha"));
    root.write(folder + "m.plist", labelled("Alpha"));
    root.write(folder + "a.plist", labelled("Beta"));
    root.write(folder + "b.plist", labelled("gamma"));
    const fs::path bad = root.write(folder + "bad.plist", "not a list");
    const fs::path wrong = root.write(folder + "wrong.plist", plistOf("<dict/>"));
    root.write(folder + "notes.txt", "not an entry");
    root.write(folder + "Lumin.plist.orig", "not an entry");

    const PreferenceLoaderEntries read = readPreferenceLoaderEntries(root.path());
    std::vector<std::string> order;
    for (const PreferenceLoaderEntry& entry : read.entries) {
        order.push_back(entry.file.filename().string() + " " + entry.label);
    }
    EXPECT_THAT(order, ::testing::ElementsAre("m.plist Alpha", "z.plist alpha", "a.plist Beta",
                                              "b.plist gamma"));
    ASSERT_EQ(read.problems.size(), 2u);
    EXPECT_THAT(read.problems[0], StartsWith(bad.string() + ": "));
    EXPECT_THAT(read.problems[1], StartsWith(wrong.string() + ": "));
}

// Every form the phone's loader reads an entry in, in the folder or one
// folder below it; an entry naming no bundle that carries "items" is a page
// of its own.
TEST(PreferenceLoaderEntries, EveryFormatAndPlaceOfAnEntryFileIsRead) {
    const std::string xmlEntry = entryFile(lumin);
    const std::string pageEntry =
        plistOf("<dict><key>entry</key><dict>" + linkCell +
                "<key>label</key><string>Lumin</string><key>icon</key><string>i.png</string>"
                "</dict><key>title</key><string>T</string><key>items</key><array/></dict>");
    const struct {
        const char* name;
        std::string path; // below the folder
        std::string bytes;
        const char* entry;
        bool carriesPage;
    } cases[] = {
        {"XML", "Lumin.plist", xmlEntry,
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]", false},
        {"binary", "Lumin.plist", lumin::plist::testing::libplistBinaryFromXml(xmlEntry),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]", false},
        {"OpenStep", "Lumin.plist",
         "{ entry = { cell = PSLinkCell; label = Lumin; bundle = LuminPrefs; isController = 1; "
         "}; }",
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller yes detail [<none>]", false},
        {"OpenStep without the outer braces, with comments and a trailing comma", "Lumin.plist",
         "// Lumin's row\nentry = {\n  cell = PSLinkCell; /* the only cell */\n"
         "  label = \"Lumin\";\n  bundle = LuminPrefs; // the pane\n};\n"
         "keywords = (lock, screen, );\n",
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]", false},
        {"one folder below", "Lumin/Lumin.plist", xmlEntry,
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]", false},
        {"carrying its page", "Lumin.plist", pageEntry,
         "label [Lumin] bundle [] icon [i.png] controller no detail [<none>]", true},
        {"a bundle beside items is the page", "Lumin.plist",
         plistOf("<dict><key>entry</key><dict>" + lumin + "</dict><key>items</key><array/></dict>"),
         "label [Lumin] bundle [LuminPrefs] icon [<none>] controller no detail [<none>]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder root;
        const fs::path file = root.write(folder + c.path, c.bytes);
        const PreferenceLoaderEntries read = readPreferenceLoaderEntries(root.path());
        EXPECT_THAT(read.problems, ::testing::IsEmpty());
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(describe(read.entries[0]), c.entry);
        EXPECT_EQ(read.entries[0].carriesPage, c.carriesPage);
        EXPECT_EQ(read.entries[0].file, file);
    }
}

// Packages put their entry in a folder of their own at most; files deeper
// down, and folders linked from elsewhere, are not the loader's.
TEST(PreferenceLoaderEntries, OnlyTheFolderAndTheFoldersInItAreRead) {
    TemporaryFolder root;
    auto labelled = [](const std::string& label) {
        return entryFile(linkCell + "<key>label</key><string>" + label +
                         "</string><key>bundle</key><string>B</string>");
    };
    root.write(folder + "top.plist", labelled("Top"));
    root.write(folder + "Package/inner.plist", labelled("inner"));
    root.write(folder + "Package/Deeper/deep.plist", labelled("Deep"));
    root.write("elsewhere/linked.plist", labelled("Linked"));
    fs::create_directory_symlink(root.path() / "elsewhere", root.path() / folder / "Linked");
    const fs::path broken = root.write(folder + "Package/broken.plist", "<plist><dict>");

    const PreferenceLoaderEntries read = readPreferenceLoaderEntries(root.path());
    std::vector<std::string> labels;
    for (const PreferenceLoaderEntry& entry : read.entries) {
        labels.push_back(entry.label);
    }
    EXPECT_THAT(labels, ::testing::ElementsAre("inner", "Top"));
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_THAT(read.problems[0], StartsWith(broken.string() + ": "));
}

TEST(PreferenceLoaderEntries, AFolderThatIsNotThereHasNoEntriesAndOneThatIsNotAFolderIsAProblem) {
    TemporaryFolder empty;
    const PreferenceLoaderEntries none = readPreferenceLoaderEntries(empty.path());
    EXPECT_THAT(none.entries, ::testing::IsEmpty());
    EXPECT_THAT(none.problems, ::testing::IsEmpty());

    TemporaryFolder root;
    const fs::path file = root.write("Library/PreferenceLoader/Preferences", "a file");
    const PreferenceLoaderEntries read = readPreferenceLoaderEntries(root.path());
    EXPECT_THAT(read.entries, ::testing::IsEmpty());
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0], file.string() + ": is not a folder");
}

} // namespace
