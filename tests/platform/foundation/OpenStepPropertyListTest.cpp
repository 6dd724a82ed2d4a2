/*
 * Tests the OpenStep property-list reader in two ways: directly through parseOpenStep, and through
 * parse(), which must pick the format from the first bytes. Well-formed text is compared against
 * expected Value trees. Malformed text must fail with ErrorKind::Invalid and a message giving the
 * line, the column and what was expected. Limits on nesting depth, keys per dictionary, text size
 * and the weight of the values built are exercised next. Last, a corpus of real files is read
 * through readFile.
 */
#include "platform/foundation/OpenStepPropertyList.h"

#include "PropertyListTestSupport.h"
#include "platform/foundation/PropertyList.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumin::plist {
namespace {

namespace fs = std::filesystem;

// One accepted text: a label for the trace, the text itself and the Value it must produce.
struct WellFormed {
    const char* label;
    std::string text;
    Value value;
};

// Read alone and through parse(), which must tell each of these from XML and
// binary by its first bytes.
void expectRead(const std::vector<WellFormed>& cases, const Limits& limits = {}) {
    for (const auto& [label, text, value] : cases) {
        SCOPED_TRACE(label);
        const Result<Value> alone = parseOpenStep(text, limits);
        // ASSERT ends the case before value() is called on a failed result.
        ASSERT_TRUE(alone.ok()) << alone.error().message;
        EXPECT_EQ(alone.value(), value);
        // Both readers must produce the same value, so a text that parse() took for XML or binary
        // fails here.
        const Result<Value> parsed = parse(text, limits);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed.value(), value);
    }
}

struct Malformed {
    const char* label;
    std::string text;
    // A substring, so each case names only the part of the message it cares about.
    std::string problem; // a part of the message
};

void expectRefused(const std::vector<Malformed>& cases, const Limits& limits = {}) {
    for (const auto& [label, text, problem] : cases) {
        SCOPED_TRACE(label);
        const Result<Value> read = parseOpenStep(text, limits);
        // The message is streamed only when the assertion fails, that is only when read holds a
        // value.
        ASSERT_FALSE(read.ok()) << "read as " << ::testing::PrintToString(read.value());
        // Every syntax fault is Invalid, unlike the size refusal further down, which is TooLarge.
        EXPECT_EQ(read.error().kind, ErrorKind::Invalid);
        EXPECT_NE(read.error().message.find(problem), std::string::npos) << read.error().message;
    }
}

// ---- well-formed text -----------------------------------------------------

TEST(OpenStepPropertyList, ScalarsReadAsTheirStringsAndData) {
    // Scalars are never typed, so numbers and YES stay strings, and "//" inside an unquoted token
    // is text, not a comment. An octal escape takes at most three digits: "\1770" is 0x7F followed
    // by '0'. A \U escape takes exactly four hex digits, and a high surrogate followed by a low
    // one joins into one character.
    expectRead({
        {"unquoted string", "PSSwitchCell", "PSSwitchCell"},
        {"every unquoted character", "az_AZ09$+/:.-", "az_AZ09$+/:.-"},
        {"unquoted URL (its // is no comment)", "https://example.com/a", "https://example.com/a"},
        {"numbers and booleans stay strings", "(0.5, -1, YES, true)",
         Array{"0.5", "-1", "YES", "true"}},
        {"double-quoted string with blanks", "\"two  words\"", "two  words"},
        {"single-quoted string holding double quotes", "'say \"hi\"'", "say \"hi\""},
        {"empty string", "\"\"", ""},
        {"raw UTF-8 and a raw newline in quotes", "\"Ünï\ncødé 🎨\"", "Ünï\ncødé 🎨"},
        {"character escapes", R"("\n\t\r\a\b\f\v\"\'\\")", "\n\t\r\a\b\f\v\"'\\"},
        {"\\U escapes, either case of hex digit", R"("\U00e9\U20AC\u00C9")", "é€É"},
        {"\\U surrogate pair", R"("\UD83C\UDFA8")", "🎨"},
        {"\\U0000 is a NUL character", R"("a\U0000b")", std::string("a\0b", 3)},
        {"octal escapes of one to three digits", R"("\101\60\0\1770")",
         std::string("A0\0\x7F"
                     "0",
                     5)},
        {"data", "<0fbd 7a>", Data{0x0F, 0xBD, 0x7A}},
        {"data in upper case across lines", "< 0F\n\tBD >", Data{0x0F, 0xBD}},
        {"empty data", "<>", Data{}},
        {"data after blanks and a byte order mark", "\xEF\xBB\xBF  <00>", Data{0x00}},
    });
}

TEST(OpenStepPropertyList, ArraysAndDictionariesReadAsTheyNest) {
    // A trailing comma is allowed, a repeated key keeps its last value, and comments may stand
    // anywhere whitespace may.
    expectRead({
        {"empty array", "()", Array{}},
        {"empty dictionary", "{}", Dictionary{}},
        {"array", "(a, \"b c\", <01>)", Array{"a", "b c", Data{1}}},
        {"array with a last comma", "(a, b,)", Array{"a", "b"}},
        {"dictionary", "{ cell = PSSwitchCell; \"label\" = 'On'; }",
         Dictionary{{"cell", "PSSwitchCell"}, {"label", "On"}}},
        {"escapes in a key", R"({ "a\"b\U00e9" = c; })", Dictionary{{"a\"bé", "c"}}},
        {"a key given twice keeps its last value", "{ a = 1; b = 2; a = 3; }",
         Dictionary{{"a", "3"}, {"b", "2"}}},
        {"page description",
         "{\n"
         "    title = Lumin;\n"
         "    items = (\n"
         "        { cell = PSGroupCell; label = \"Colours\"; },\n"
         "        {\n"
         "            cell = PSSwitchCell;\n"
         "            default = 1;\n"
         "            key = enabled;\n"
         "            defaults = com.example.lumin;\n"
         "            validValues = (0, 1);\n"
         "        },\n"
         "    );\n"
         "}\n",
         Dictionary{{"title", "Lumin"},
                    {"items", Array{Dictionary{{"cell", "PSGroupCell"}, {"label", "Colours"}},
                                    Dictionary{{"cell", "PSSwitchCell"},
                                               {"default", "1"},
                                               {"key", "enabled"},
                                               {"defaults", "com.example.lumin"},
                                               {"validValues", Array{"0", "1"}}}}}}},
        {"comments wherever a blank may stand",
         "// a filter\n/* for */ { // the\n a /* tweak */ = /**/ ( b /*,*/ , // c\n ) ; } // end",
         Dictionary{{"a", Array{"b"}}}},
        {"a comment's end ends it, not the text's", "(a /* x */, b) /* y */", Array{"a", "b"}},
    });
}

// The form of .strings files: entries with no braces around them.
TEST(OpenStepPropertyList, EntriesWithoutBracesAreADictionary) {
    // The braceless form must also be recognised by parse(), since expectRead checks both readers.
    expectRead({
        {"one entry", "a = b;", Dictionary{{"a", "b"}}},
        {"entries of each kind",
         "/* Settings */\n\"title\" = \"Réglages\";\nitems = (a);\nicon = <00ff>;\n",
         Dictionary{{"title", "Réglages"}, {"items", Array{"a"}}, {"icon", Data{0x00, 0xFF}}}},
        {"after a byte order mark", "\xEF\xBB\xBF'k' = v;", Dictionary{{"k", "v"}}},
    });
}

// ---- malformed text -------------------------------------------------------

TEST(OpenStepPropertyList, MalformedTextIsRefusedNamingTheLineAndWhatWasExpected) {
    // Errors for a missing ';', ',' or '=' point just past the last good token. For example "{ a =
    // b }" reports column 8, the blank after b, not the '}'. Errors for a missing value point at
    // the offending token itself, as with column 7 for ';' in "{ a = ; }". In the "ü→" case the
    // quote, the two characters, the closing quote and the blank make five characters, so 'x' is
    // column 6 although it is byte 9.
    expectRefused({
        {"empty text", "", "no property list"},
        {"only blanks and comments", "  // nothing\n/* here */\n",
         "line 3, column 1: no property list: the text holds only blanks and comments"},
        {"a ';' missing before the next key",
         "{\n  cell = PSGroupCell;\n  label = \"Colours\"\n  key = tint;\n}",
         "line 3, column 20: expected ';' after the value of \"label\", found 'key'"},
        {"the last ';' missing before '}'", "{ a = b }",
         "line 1, column 8: expected ';' after the value of \"a\", found '}'"},
        {"'=' missing", "{\n  a b;\n}",
         "line 2, column 4: expected '=' after the key \"a\", found 'b'"},
        {"':' for '=', as in JSON", "{\"a\": 1}", "expected '=' after the key \"a\", found ':'"},
        {"',' missing in an array", "(\n  a\n  b\n)",
         "line 2, column 4: expected ',' or ')' after item 1 of the array that opens at line 1, "
         "column 1, found 'b'"},
        {"two commas in a row", "(a,,b)",
         "line 1, column 4: expected an item of the array that opens at line 1, column 1, found "
         "','"},
        {"a value missing", "{ a = ; }",
         "line 1, column 7: expected the value of \"a\", found ';'"},
        {"an array for a key", "{ (a) = b; }", "expected a key (a string) or '}', found '('"},
        {"data for a key", "{ <00> = b; }", "expected a key (a string) or '}', found '<'"},
        {"array left open", "(a, b",
         "line 1, column 6: the text ends inside the array that opens "
         "at line 1, column 1: expected ',' or ')'"},
        {"dictionary left open", "{\n  a = b;\n",
         "line 3, column 1: the text ends inside the dictionary that opens at line 1, column 1: "
         "expected a key or '}'"},
        {"nested container left open", "{ a = (\n{ b = c; }",
         "the text ends inside the array that opens at line 1, column 7"},
        {"text after the root", "{ a = b; }\nc",
         "line 2, column 1: expected the end of the text after the property list, found 'c'"},
        {"a second closing bracket", "(a))", "found ')'"},
        {"columns count characters, not bytes", "\"ü→\" x", "line 1, column 6: expected the end"},
        {"a character that starts nothing", ";",
         "line 1, column 1: ';' starts neither an XML, a binary nor an OpenStep property list"},
        {"a NUL byte", std::string("\0{}", 3), "the byte 0x00 starts neither"},
        {"a character outside the unquoted set", "{ a = é; }",
         "expected the value of \"a\", found 'é'"},
    });
}

TEST(OpenStepPropertyList, UnterminatedStringsCommentsAndDataAreRefusedWhereTheyStart) {
    expectRefused({
        {"string", "{\n  a = \"abc;\n}", "line 2, column 7: unterminated string"},
        {"single-quoted string", "('abc\")", "line 1, column 2: unterminated string"},
        {"string ending in a backslash", "\"abc\\", "unterminated string"},
        {"comment", "{ a = b; /* x", "line 1, column 10: unterminated comment"},
        {"data", "(\n<0fbd", "line 2, column 1: unterminated data"},
    });
}

TEST(OpenStepPropertyList, BadEscapesAndDataAreRefused) {
    // An octal escape may not go above \177. The UTF-8 cases are refused by the byte that breaks
    // the encoding. Data errors point at the '<' for an odd digit count and at the bad letter
    // itself otherwise.
    expectRefused({
        {"unknown escape", R"("a\qb")", "line 1, column 3: unknown escape \\q"},
        {"\\U with too few digits", R"("\U12")", "\\U needs 4 hex digits"},
        {"\\U with a letter that is not hex", R"("\U12G4")", "\\U needs 4 hex digits"},
        {"lone low surrogate", R"("\UDC00")", "low surrogate \\UDC00"},
        {"high surrogate at the end", R"("\UD83C")", "high surrogate \\UD83C not followed"},
        {"high surrogate before a character", R"("\UD83Cx")", "not followed by a low one"},
        {"two high surrogates", R"("\UD83C\UD83C")", "not followed by a low one"},
        {"octal escape of a NeXTSTEP character", R"("\200")", "above \\177"},
        {"string cut inside a character", "\"caf\xC3\"", "the byte 0xC3, which is not UTF-8"},
        {"string with a UTF-8 surrogate", "(\"\xED\xA0\x80\")",
         "line 1, column 3: a string holding the byte 0xED"},
        {"odd number of hex digits", "{ a = <0fb>; }",
         "line 1, column 7: data of an odd number of hex digits"},
        {"letter in data", "<0g>", "line 1, column 3: 'g' in data"},
    });
}

TEST(OpenStepPropertyList, EntriesWithoutBracesAreRefusedWhenMalformed) {
    // Without braces the same ';' rule holds, and a stray '}' has no dictionary to close.
    expectRefused({
        {"';' missing", "a = b\nc = d;", "line 1, column 6: expected ';' after the value of \"a\""},
        {"the last ';' missing", "a = b", "expected ';' after the value of \"a\""},
        {"a closing brace", "a = b; }", "expected a key (a string), found '}'"},
        {"no value after '='", "a =", "the text ends where the value of \"a\" was expected"},
    });
}

// ---- limits ---------------------------------------------------------------

std::string nestedArraysText(std::size_t depth) {
    // Depth d gives d opening then d closing parentheses, so depth 2 is "(())".
    return std::string(depth, '(') + std::string(depth, ')');
}

// Depth 2 gives "{a={a=b;};}", each level the single value of key a.
std::string nestedDictionariesText(std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) {
        text += "{a=";
    }
    text += "b";
    for (std::size_t i = 0; i < depth; ++i) {
        text += ";}";
    }
    return text;
}

TEST(OpenStepPropertyListLimits, NestingIsCountedAsInTheOtherFormats) {
    // 512 levels read and 513 are refused, so the default depth limit is 512 in this reader as in
    // the others.
    const Result<Value> deepest = parse(nestedArraysText(512));
    ASSERT_TRUE(deepest.ok()) << deepest.error().message;
    EXPECT_EQ(deepest.value(), testing::nestedArrays(512));
    EXPECT_TRUE(parse(nestedDictionariesText(512)).ok());

    // With maxDepth 2, a dictionary holding an array is two levels. Column 8 in "{ a = ((b)); }"
    // is the second '(', which opens the third level.
    Limits two;
    two.maxDepth = 2;
    expectRead({{"two levels", "{ a = (b); }", Dictionary{{"a", Array{"b"}}}},
                {"two levels without braces", "a = (b);", Dictionary{{"a", Array{"b"}}}}},
               two);
    // Without braces the implicit top dictionary still counts as a level, so "a = ({});" is three
    // levels.
    expectRefused({{"three levels", "{ a = ((b)); }",
                    "line 1, column 8: arrays and dictionaries "
                    "nested deeper than 2 levels"},
                   {"three levels without braces", "a = ({});", "deeper than 2"}},
                  two);
}

// Deep nesting is refused before it costs a stack frame per level.
TEST(OpenStepPropertyListLimits, NestingFarBeyondTheLimitIsRefusedWithoutACrash) {
    // The 500,000 open parentheses are refused at level 513, long before the missing ')' at the
    // end could be reported.
    expectRefused({
        {"513 arrays", nestedArraysText(513), "deeper than 512"},
        {"513 dictionaries", nestedDictionariesText(513), "deeper than 512"},
        {"500,000 unclosed arrays", std::string(500000, '('), "deeper than 512"},
    });
}

// Writes count entries, either "k0=v;k1=v;…" or the same "k=v;" repeated, with or without
// enclosing braces.
std::string dictionaryOfKeys(std::size_t count, bool sameKey, bool braces) {
    std::string text = braces ? "{" : "";
    for (std::size_t i = 0; i < count; ++i) {
        text += (sameKey ? std::string("k") : "k" + std::to_string(i)) + "=v;";
    }
    return text + (braces ? "}" : "");
}

TEST(OpenStepPropertyListLimits, KeysOfADictionaryAreLimitedCountingEachOneWritten) {
    for (const bool braces : {true, false}) {
        SCOPED_TRACE(braces ? "in braces" : "without braces");
        // 1024 distinct keys is the most allowed.
        const Result<Value> most = parse(dictionaryOfKeys(1024, false, braces));
        ASSERT_TRUE(most.ok()) << most.error().message;
        EXPECT_EQ(most.value().asDictionary().size(), 1024u);
        // Every key written counts, so writing one key 1025 times is refused although the
        // dictionary would hold a single entry.
        expectRefused({
            {"1025 keys", dictionaryOfKeys(1025, false, braces), "more than 1024 keys"},
            {"one key 1025 times", dictionaryOfKeys(1025, true, braces), "more than 1024 keys"},
        });
    }
}

// Each item is written as "a," and the trailing comma is allowed, so 200 items make 402 bytes of
// text.
std::string arrayOfItems(std::size_t count) {
    std::string text = "(";
    for (std::size_t i = 0; i < count; ++i) {
        text += "a,";
    }
    return text + ")";
}

// Two bytes of text make a value of some 64 bytes: the values of a text may
// weigh at most 16 times the size limit.
TEST(OpenStepPropertyListLimits, ValuesMayWeighSixteenTimesTheSizeLimit) {
    Limits limits;
    limits.maxBytes = 1000;
    // 200 items are 402 bytes, inside the 1000-byte limit, and their values stay within the weight
    // allowed.
    EXPECT_TRUE(parseOpenStep(arrayOfItems(200), limits).ok());
    // Both texts are 602 bytes, inside maxBytes, so they fail on the weight of their values and
    // not on text size. The repeated key is weighed at each write even though only one entry
    // remains.
    expectRefused({{"300 items", arrayOfItems(300), "over 16 times the size limit"},
                   {"150 entries, their keys weighed too", dictionaryOfKeys(150, true, true),
                    "over 16 times the size limit"}},
                  limits);
}

TEST(OpenStepPropertyListLimits, TextOverTheSizeLimitIsNotRead) {
    Limits limits;
    // "(a, b, c)" is 9 bytes, one over the limit, so it is refused as TooLarge rather than parsed.
    limits.maxBytes = 8;
    const Result<Value> read = parseOpenStep("(a, b, c)", limits);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().kind, ErrorKind::TooLarge);
}

// ---- the corpus -----------------------------------------------------------

// libplist's own OpenStep test files.
TEST(OpenStepPropertyListCorpus, LibplistsOpenStepFilesRead) {
    const fs::path data = fs::path(LUMIN_CORPUS_DIR) / "plist" / "test" / "data";

    const Result<Value> commented = readFile(data / "o3.ostep");
    ASSERT_TRUE(commented.ok()) << commented.error().message;
    EXPECT_EQ(
        commented.value(),
        Value(Array{Dictionary{{"AFirstKey", "A First Value"}, {"ASecondKey", "A Second Value"}},
                    Dictionary{{"CFirstKey", "C First Value"},
                               {"CSecondKey", "C Second Corrected Value"}}}));

    const Result<Value> unicode = readFile(data / "o2.ostep");
    ASSERT_TRUE(unicode.ok()) << unicode.error().message;
    // find returns a pointer, and dereferencing it assumes the key exists; a missing key would not
    // fail cleanly here.
    EXPECT_EQ(*unicode.value().find("Some String with Unicode entity"),
              Value("Yeah check this: \u1234 !!!"));
    EXPECT_EQ(*unicode.value().find("Keys & \"entities\""),
              Value("hello world & others <nodes> are fun!?'"));
    EXPECT_EQ(unicode.value().find("Some UTF8 strings")->asArray().at(1), Value("日本語"));

    const Result<Value> nested = readFile(data / "o1.ostep");
    ASSERT_TRUE(nested.ok()) << nested.error().message;
    EXPECT_EQ(*nested.value().find("test"), Value(Array{"1", "1"}));

    const Result<Value> strings = readFile(data / "test.strings");
    ASSERT_TRUE(strings.ok()) << strings.error().message;
    // A .strings file has no braces, so this read also checks the braceless form coming through
    // readFile.
    EXPECT_EQ(*strings.value().find("BAR"), Value("Foo"));
    EXPECT_EQ(*strings.value().find("ENTRY1"), Value("日本語"));
}

// Real page descriptions from settings bundles, in XML and OpenStep, some
// malformed: each reads as it should or is refused naming the file and the
// fault.
TEST(OpenStepPropertyListCorpus, EveryPageDescriptionReadsOrIsRefusedAsExpected) {
    const fs::path folder = fs::path(LUMIN_CORPUS_DIR) / "rootplists";
    struct Expected {
        // A count means a page description with that many items. nullopt with no problem means an
        // entry file without "items". A non-empty problem means the file must be refused.
        std::optional<std::size_t> items; // the items of a page description
        std::string problem;              // a part of the message, for a refused file
    };
    // A file that reads with no items is a PreferenceLoader entry.
    const std::map<std::string, Expected> expected = {
        {"0xkuj__NativeColorPickerCellExample__Resources__Root.plist", {2, ""}},
        {"AlexandraAurora__Kayoko__Preferences__Resources__Root.plist", {31, ""}},
        {"AlexandraAurora__Kayoko__Preferences__layout__Library__PreferenceLoader__Preferences__"
         "KayokoPreferences.plist",
         {std::nullopt, ""}},
        {"CreatureSurvive__CSPrefsTest__Resources__Root.plist", {21, ""}},
        {"EvanDbg__AppearanceSelectionTableCellDemo__Prefs__Resources__Root.plist", {4, ""}},
        {"L1ghtmann__IAmLazy__Resources__Root.plist", {6, ""}},
        {"Lessica__TrollSpeed__prefs__Resources__Root.plist", {9, ""}},
        {"Luki120__Nita__Prefs__Resources__Root.plist",
         {std::nullopt, "line 209: two keys in a row in a dictionary"}},
        {"NoahSaso__Pusher__Preferences__Resources__Root.plist", {10, ""}},
        {"PoomSmart__CAHighFPS__Preferences__Resources__Root.plist", {9, ""}},
        {"Skittyblock__DarkShot__prefs__Resources__Root.plist", {8, ""}},
        {"Treeki__FlicksForAll__prefs__Resources__Root.plist", {15, ""}},
        {"benrosen78__facespro__prefs__Resources__Root.plist", {5, ""}},
        {"captinc__DarkModeToggle__Preferences__Resources__Root.plist", {14, ""}},
        {"codyd51__Freyr__Preferences__Resources__Root.plist", {13, ""}},
        {"hbang__NewTerm__Resources__Root.plist", {7, ""}},
        {"hbang__NewTerm__prefs__Resources__About.plist", {11, ""}},
        {"hbang__NewTerm__prefs__Resources__Root.plist", {15, ""}},
        {"p0358__PasteAndGo2__Prefs__Resources__Root.plist", {12, ""}},
        {"theos__templates__ios__activator_listener__layout__Library__PreferenceLoader__"
         "Preferences__@@PROJECTNAME@@__Preferences.plist",
         {1, ""}},
    };

    std::map<std::string, bool> seen;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& file = entry.path();
        // Only .plist files are read; anything else in the folder is skipped.
        if (file.extension() != ".plist") {
            continue; // the list of where the files come from
        }
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        const auto known = expected.find(name);
        // Any new file in the folder must be added to the table, so the corpus cannot grow without
        // being checked.
        ASSERT_NE(known, expected.end()) << "a file this test does not know";
        seen[name] = true;
        const auto& [items, problem] = known->second;

        const Result<Value> read = readFile(file);
        if (!problem.empty()) {
            ASSERT_FALSE(read.ok());
            EXPECT_EQ(read.error().kind, ErrorKind::Invalid);
            // The message starts with the file's path followed by ": ", so a refusal names the
            // file.
            EXPECT_TRUE(read.error().message.starts_with(file.string() + ": "))
                << read.error().message;
            EXPECT_NE(read.error().message.find(problem), std::string::npos)
                << read.error().message;
            continue;
        }
        ASSERT_TRUE(read.ok()) << read.error().message;
        ASSERT_TRUE(read.value().isDictionary());
        const Value* list = read.value().find("items");
        if (!items) {
            EXPECT_EQ(list, nullptr);
            // A file without items must carry an "entry" key instead.
            EXPECT_NE(read.value().find("entry"), nullptr);
            continue;
        }
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isArray());
        EXPECT_EQ(list->asArray().size(), *items);
    }
    // The one in OpenStep, read to its leaves.
    const Result<Value> flicks =
        readFile(folder / "Treeki__FlicksForAll__prefs__Resources__Root.plist");
    ASSERT_TRUE(flicks.ok()) << flicks.error().message;
    EXPECT_EQ(*flicks.value().find("title"), Value("FlicksForAll"));
    // at() throws if the array is shorter than expected, so a short list fails the test instead of
    // reading past the end.
    const Array& items = flicks.value().find("items")->asArray();
    EXPECT_EQ(items.at(1), Value(Dictionary{{"cell", "PSEditTextCell"}}));
    EXPECT_EQ(*items.at(3).find("validValues"), Value(Array{"lgrey", "dgrey", "black"}));
    EXPECT_EQ(*items.at(3).find("PostNotification"), Value("org.wuffs.flickplus/ReloadPrefs"));

    // The reverse check: every file named in the table must have been found on disk.
    for (const auto& [name, expectation] : expected) {
        EXPECT_TRUE(seen.contains(name)) << name << " is missing from " << folder;
    }
}

} // namespace
} // namespace lumin::plist
