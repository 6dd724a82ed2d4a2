// `lumin defaults` run as a person runs it, on a device root of its own.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

// Declared here so posix_spawn can hand the test's own environment to each child shell.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::runTool;
using lumin::testing::ToolRun;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Writes to this domain land in device.settingsFile(); the checks read that file directly, and the
// last test expects it to be named after the domain with .plist.
constexpr const char* domain = "diva.norvale.luminprefs";

// Each test gets a fresh DeviceRootFixture, so files written by one test never reach another.
class DefaultsCommand : public ::testing::Test {
protected:
    DeviceRootFixture device;

    // The arguments are taken by value and prefixed in place, so {"read", domain} runs as defaults
    // --device-root ROOT read domain against this fixture's root.
    ToolRun defaults(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"defaults", "--device-root", device.root().string()});
        return runTool(arguments);
    }

    // The folder that holds the settings file. Other domains' files are expected to sit beside it,
    // as the domains listing later shows.
    fs::path preferences() const { return device.settingsFile().parent_path(); }

    std::vector<std::string> filesInPreferences() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(preferences())) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration order is unspecified, so the names are sorted before ElementsAre
        // compares them.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Each case writes "key" and checks four things: the exit status is 0, stdout is silent, the typed
// XML element is in the file, and read prints the value. A bool reads back as 1 or 0. "-string 42"
// stays a string, and a value with no flag is stored as a string.
TEST_F(DefaultsCommand, WrittenValuesReadBackWithTheirTypes) {
    const struct {
        std::vector<std::string> value; // type flag (if any) and text
        std::string printed;            // what `read DOMAIN KEY` prints
        std::string stored;             // the XML element in the file
    } cases[] = {
        {{"-int", "5"}, "5", "<integer>5</integer>"},
        {{"-int", "-12"}, "-12", "<integer>-12</integer>"},
        {{"-float", "7.5"}, "7.5", "<real>7.5</real>"},
        // The file keeps 17 digits, which read back as the same double.
        {{"-float", "0.1"}, "0.1", "<real>0.10000000000000001</real>"},
        {{"-bool", "true"}, "1", "<true/>"},
        {{"-bool", "NO"}, "0", "<false/>"},
        {{"-bool", "1"}, "1", "<true/>"},
        {{"-string", "Lunch at one?"}, "Lunch at one?", "<string>Lunch at one?</string>"},
        {{"-string", "42"}, "42", "<string>42</string>"},
        {{"plain words"}, "plain words", "<string>plain words</string>"},
    };
    for (const auto& c : cases) {
        // The value's text names the failing case in the trace.
        SCOPED_TRACE(c.value.back());
        std::vector<std::string> write{"write", domain, "key"};
        write.insert(write.end(), c.value.begin(), c.value.end());
        const ToolRun written = defaults(write);
        // ASSERT stops at a failed write, because the file and read checks below depend on it.
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_THAT(readFile(device.settingsFile()), HasSubstr(c.stored));
        const ToolRun read = defaults({"read", domain, "key"});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, c.printed + "\n");
    }
}

TEST_F(DefaultsCommand, AWriteKeepsEveryOtherKey) {
    // A write must read the existing dictionary and keep every other key, including a nested
    // array. The printout is sorted by key, and in this dictionary form 7.5 is quoted while 1 is
    // not.
    device.writeSettings(DeviceRootFixture::settingsXml(
        "<key>colorAlpha</key><real>7.5</real><key>appearanceStyle</key><integer>1</integer>"
        "<key>list</key><array><string>a</string><integer>2</integer></array>"));
    ASSERT_EQ(defaults({"write", domain, "colorizeWidgets", "-bool", "true"}).status, 0);

    const ToolRun read = defaults({"read", domain});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "{\n"
                        "    appearanceStyle = 1;\n"
                        "    colorAlpha = \"7.5\";\n"
                        "    colorizeWidgets = 1;\n"
                        "    list = (\n"
                        "        a,\n"
                        "        2\n"
                        "    );\n"
                        "}\n");
}

TEST_F(DefaultsCommand, DeleteRemovesOneKeyOrTheWholeDomain) {
    ASSERT_EQ(defaults({"write", domain, "a", "-int", "1"}).status, 0);
    ASSERT_EQ(defaults({"write", domain, "b", "-int", "2"}).status, 0);

    // A delete with a key removes only that key; b survives.
    EXPECT_EQ(defaults({"delete", domain, "a"}).status, 0);
    EXPECT_EQ(defaults({"read", domain}).out, "{\n    b = 2;\n}\n");

    // A delete without a key removes the file itself, and the empty folder check shows nothing
    // else, such as a lock or temporary file, is left behind.
    EXPECT_EQ(defaults({"delete", domain}).status, 0);
    EXPECT_FALSE(fs::exists(device.settingsFile()));
    EXPECT_THAT(filesInPreferences(), ElementsAre());
}

// Runtime failures exit 1 with a "lumin defaults: FILE: ..." message. That covers a missing domain
// file, an absent key for both read and delete, a damaged file, and a device root that is missing.
TEST_F(DefaultsCommand, FailuresNameTheFileAndExitWithOne) {
    const std::string file = device.settingsFile().string();
    const ToolRun missingDomain = defaults({"read", domain});
    EXPECT_EQ(missingDomain.status, 1);
    EXPECT_EQ(missingDomain.err, "lumin defaults: " + file + ": no such file\n");

    ASSERT_EQ(defaults({"write", domain, "a", "-int", "1"}).status, 0);
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"read", domain, "absent"}, {"delete", domain, "absent"}}) {
        const ToolRun run = defaults(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "lumin defaults: " + file + ": no key \"absent\"\n");
    }

    // An unparsable file must make the write fail without touching it, so its exact bytes are
    // compared afterwards.
    device.writeSettings("this is not a property list");
    const ToolRun damaged = defaults({"write", domain, "a", "-int", "2"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_THAT(damaged.err, HasSubstr(file + ":"));
    EXPECT_EQ(readFile(device.settingsFile()), "this is not a property list") << "left as it was";

    // Without the fixture's root, the message names the missing root path instead of a settings
    // file.
    const ToolRun noRoot =
        runTool({"defaults", "--device-root", "/nonexistent/lumin-root", "read", domain});
    EXPECT_EQ(noRoot.status, 1);
    EXPECT_EQ(noRoot.err, "lumin defaults: /nonexistent/lumin-root: the device root does not exist "
                          "or is not a folder\n");
}

// Usage errors exit 2 and print both the problem and the usage text. Among them, nan is refused as
// a float, -dict needs whole KEY VALUE pairs, and a type flag at the end of -array has no value.
TEST_F(DefaultsCommand, WrongUsageExitsWithTwoAndTellsWhy) {
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{}, "which command: read, read-type, write, delete, domains, export or import?"},
        {{"read"}, "read needs a DOMAIN"},
        {{"write", domain, "key"}, "write needs DOMAIN KEY [-type] VALUE"},
        {{"write", domain, "key", "-int", "five"}, "\"five\" is not a valid int value"},
        {{"write", domain, "key", "-float", "nan"}, "\"nan\" is not a valid float value"},
        {{"write", domain, "key", "-bool", "maybe"}, "\"maybe\" is not a valid bool value"},
        {{"write", domain, "key", "-date", "today"}, "\"today\" is not a valid date value"},
        {{"write", domain, "key", "-data", "abc"}, "\"abc\" is not a valid data value"},
        {{"write", domain, "key", "-number", "1"}, "unknown type -number"},
        {{"write", domain, "key", "-dict", "a"}, "-dict takes KEY VALUE pairs"},
        {{"write", domain, "key", "-array", "-int"}, "-int needs a value"},
        {{"read-type", domain}, "read-type takes DOMAIN KEY"},
        {{"import", domain}, "import takes DOMAIN and FILE (or -)"},
        {{"domains", domain}, "domains takes nothing more, not \"" + std::string(domain) + "\""},
        {{"read", domain, "a", "b"}, "read takes DOMAIN and at most one KEY"},
        {{"rename", domain}, "unknown command \"rename\""},
    };
    for (const auto& c : cases) {
        const ToolRun run = defaults(c.arguments);
        EXPECT_EQ(run.status, 2) << c.problem;
        EXPECT_THAT(run.err, HasSubstr("lumin defaults: " + c.problem));
        EXPECT_THAT(run.err, HasSubstr("usage: lumin defaults"));
    }
    // A domain that would lead out of the folder is no usage error but a bad name.
    const ToolRun escape = defaults({"write", "../escape", "a", "1"});
    EXPECT_EQ(escape.status, 1);
    EXPECT_THAT(escape.err, HasSubstr("\"../escape\" is not a domain name"));
    EXPECT_FALSE(fs::exists(preferences().parent_path() / "escape.plist"));
}

// Every type flag, written and read back as the phone's tool prints it:
// alone as it is, inside a dictionary quoted where the phone quotes.
TEST_F(DefaultsCommand, EveryTypeFlagRoundTripsInThePhonesFormat) {
    // Each case writes k in other.domain and reads it three ways: alone, as the only entry of the
    // domain, and by type. A nested value is indented one level deeper inside the dictionary.
    // -integer and -boolean act as aliases, data prints its length and hex bytes, and the ISO form
    // of a date reads back in the same spaced +0000 form as the other date case.
    const struct {
        std::vector<std::string> value;
        std::string alone;  // `read DOMAIN KEY`
        std::string inside; // the entry of `read DOMAIN`, after "k = "
        std::string type;   // `read-type`
    } cases[] = {
        {{"-int", "5"}, "5\n", "5", "integer"},
        {{"-integer", "-12"}, "-12\n", "\"-12\"", "integer"},
        {{"-float", "0.5"}, "0.5\n", "\"0.5\"", "float"},
        {{"-float", "3"}, "3\n", "3", "float"},
        {{"-bool", "YES"}, "1\n", "1", "boolean"},
        {{"-boolean", "false"}, "0\n", "0", "boolean"},
        {{"-bool", "1"}, "1\n", "1", "boolean"},
        {{"-string", "plain_word"}, "plain_word\n", "plain_word", "string"},
        {{"-string", "two words"}, "two words\n", "\"two words\"", "string"},
        {{"say \"hi\""}, "say \"hi\"\n", "\"say \\\"hi\\\"\"", "string"},
        {{"-data", "00ff10"},
         "{length = 3, bytes = 0x00ff10}\n",
         "{length = 3, bytes = 0x00ff10}",
         "data"},
        {{"-date", "2019-09-19 17:00:00 +0000"},
         "2019-09-19 17:00:00 +0000\n",
         "\"2019-09-19 17:00:00 +0000\"",
         "date"},
        {{"-date", "2019-09-19T17:00:00Z"},
         "2019-09-19 17:00:00 +0000\n",
         "\"2019-09-19 17:00:00 +0000\"",
         "date"},
        {{"-array", "a", "-int", "2", "b c"},
         "(\n    a,\n    2,\n    \"b c\"\n)\n",
         "(\n        a,\n        2,\n        \"b c\"\n    )",
         "array"},
        {{"-dict", "my-key", "-float", "1.5", "n", "v"},
         "{\n    \"my-key\" = \"1.5\";\n    n = v;\n}\n",
         "{\n        \"my-key\" = \"1.5\";\n        n = v;\n    }",
         "dictionary"},
    };
    for (const auto& c : cases) {
        // The whole value vector is printed, because its last word alone does not tell the cases
        // apart.
        SCOPED_TRACE(::testing::PrintToString(c.value));
        std::vector<std::string> write{"write", "other.domain", "k"};
        write.insert(write.end(), c.value.begin(), c.value.end());
        const ToolRun written = defaults(write);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(defaults({"read", "other.domain", "k"}).out, c.alone);
        // The domain read wraps the entry as "{\n    k = ...;\n}\n", so inside must be exactly the
        // entry's text.
        EXPECT_EQ(defaults({"read", "other.domain"}).out, "{\n    k = " + c.inside + ";\n}\n");
        EXPECT_EQ(defaults({"read-type", "other.domain", "k"}).out, "Type is " + c.type + "\n");
    }
}

TEST_F(DefaultsCommand, ArrayAddAndDictAddExtendWhatIsThere) {
    // -array-add on an empty domain starts the array. The second call appends typed and untyped
    // items, so the list becomes a, 2, b.
    ASSERT_EQ(defaults({"write", domain, "list", "-array-add", "a"}).status, 0);
    ASSERT_EQ(defaults({"write", domain, "list", "-array-add", "-int", "2", "b"}).status, 0);
    EXPECT_EQ(defaults({"read", domain, "list"}).out, "(\n    a,\n    2,\n    b\n)\n");
    ASSERT_EQ(defaults({"write", domain, "map", "-dict", "a", "1"}).status, 0);
    // -dict-add merges into the existing dictionary: a is overwritten from 1 to 3 and b is added.
    ASSERT_EQ(defaults({"write", domain, "map", "-dict-add", "b", "2", "a", "3"}).status, 0);
    EXPECT_EQ(defaults({"read", domain, "map"}).out, "{\n    a = 3;\n    b = 2;\n}\n");

    const std::string before = readFile(device.settingsFile());
    // -array-add on a dictionary fails with 1 and leaves the file byte for byte as it was.
    const ToolRun mismatched = defaults({"write", domain, "map", "-array-add", "x"});
    EXPECT_EQ(mismatched.status, 1);
    EXPECT_THAT(mismatched.err, HasSubstr("\"map\" is a dictionary, not an array"));
    EXPECT_EQ(readFile(device.settingsFile()), before);
}

// Export writes the whole domain; import replaces it whole, but only with a
// dictionary that reads through the guarded reader: anything else replaces
// nothing.
TEST_F(DefaultsCommand, ExportAndImportCarryTheWholeDomainAndABadFileReplacesNothing) {
    ASSERT_EQ(defaults({"write", domain, "colorAlpha", "-float", "7.5"}).status, 0);
    ASSERT_EQ(defaults({"write", domain, "names", "-array", "a", "b"}).status, 0);
    // Export to - sends the XML property list to stdout; a second export writes the same domain to
    // a file inside the root.
    const ToolRun exported = defaults({"export", domain, "-"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_THAT(exported.out, HasSubstr("<key>colorAlpha</key>"));
    const fs::path file = device.root() / "exported.plist";
    ASSERT_EQ(defaults({"export", domain, file.string()}).status, 0);

    // The exported text is passed as the input that - names, so import reads the domain back from
    // standard input.
    const ToolRun imported =
        runTool({"defaults", "--device-root", device.root().string(), "import", "copy.domain", "-"},
                exported.out);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(defaults({"read", "copy.domain"}).out, defaults({"read", domain}).out);
    ASSERT_EQ(defaults({"import", "file.domain", file.string()}).status, 0);
    EXPECT_EQ(defaults({"read", "file.domain"}).out, defaults({"read", domain}).out);
    // domains lists every domain file, sorted and joined by ", ".
    EXPECT_EQ(defaults({"domains"}).out, "copy.domain, diva.norvale.luminprefs, file.domain\n");

    // Each bad input must exit 1 and give the expected message. The domain file must keep its
    // exact bytes: half the exported XML, an array root, a bare binary header and empty input all
    // replace nothing.
    const std::string before = readFile(device.settingsFile());
    const struct {
        const char* name;
        std::string bytes;
        const char* said;
    } bad[] = {
        {"text", "not a property list", "standard input: "},
        {"cut XML", exported.out.substr(0, exported.out.size() / 2), "standard input: "},
        {"an array", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
         "not a dictionary"},
        {"binary header only", "bplist00", "standard input: "},
        {"nothing", "", "standard input: "},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runTool(
            {"defaults", "--device-root", device.root().string(), "import", domain, "-"}, c.bytes);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr(c.said));
        EXPECT_EQ(readFile(device.settingsFile()), before) << "nothing replaced";
    }
    // An import file that does not exist is named in the error, and the domain stays unchanged.
    const ToolRun missing = defaults({"import", domain, "/nonexistent/lumin.plist"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.err, HasSubstr("/nonexistent/lumin.plist"));
    EXPECT_EQ(readFile(device.settingsFile()), before);
}

// The tool stores what it is told, as the phone's does, but reading Lumin's
// domain warns about a value its settings pane never writes.
TEST_F(DefaultsCommand, ReadingLuminsDomainWarnsOfValuesThePaneNeverWrites) {
    // Writes always succeed; only reads warn. colorAlpha warns at -0.5, at 10.5 and for a string,
    // but not at 10 or at integer 0. appearanceStyle warns at 2 and -1, but not at 0.
    const struct {
        const char* key;
        std::vector<std::string> value;
        bool warned;
    } cases[] = {
        {"colorAlpha", {"-float", "-0.5"}, true},
        {"colorAlpha", {"-float", "10.5"}, true},
        {"colorAlpha", {"-float", "10"}, false},
        {"colorAlpha", {"-int", "0"}, false},
        {"colorAlpha", {"ten"}, true},
        {"appearanceStyle", {"-int", "2"}, true},
        {"appearanceStyle", {"-int", "0"}, false},
        {"appearanceStyle", {"-int", "-1"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.back());
        // Each case starts from an empty domain, so the only possible warning comes from this
        // case's key.
        device.removeSettings();
        std::vector<std::string> write{"write", domain, c.key};
        write.insert(write.end(), c.value.begin(), c.value.end());
        const ToolRun written = defaults(write);
        EXPECT_EQ(written.status, 0) << "stored as asked";
        EXPECT_EQ(written.err, "");
        // Both the whole-domain read and the single-key read must warn or stay silent alike.
        for (const std::vector<std::string>& read :
             {std::vector<std::string>{"read", domain}, {"read", domain, c.key}}) {
            const ToolRun run = defaults(read);
            EXPECT_EQ(run.status, 0);
            if (c.warned) {
                EXPECT_THAT(run.err, HasSubstr("lumin defaults: warning: "));
                EXPECT_THAT(run.err, HasSubstr(std::string(c.key) + " is "));
            } else {
                EXPECT_EQ(run.err, "");
            }
        }
        // other.domain is never written here, so this read may fail. Only the absence of any
        // warning there is checked.
        const ToolRun other =
            runTool({"defaults", "--device-root", device.root().string(), "read", "other.domain"});
        EXPECT_THAT(other.err, Not(HasSubstr("warning")));
    }
}

// Many writers at once, each changing keys of its own: every change is
// there at the end, and nothing but the settings file is left.
TEST_F(DefaultsCommand, ConcurrentWritersLoseNoChangeAndLeaveNoFilesBehind) {
    // 8 writers times 6 writes gives 48 distinct keys. A write that overwrote the file with a copy
    // read before another writer's change would drop that key.
    constexpr int writers = 8;
    constexpr int writesEach = 6;
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        // A shell loop per writer, so that the writers overlap.
        std::string script;
        for (int write = 0; write < writesEach; ++write) {
            // sh -c makes LUMIN_TOOL $0 and the root $1, so the paths are never spliced into the
            // script text. "|| exit 1" makes the shell's status report any failed write.
            script += std::string("\"$0\" defaults --device-root \"$1\" write ") + domain + " key" +
                      std::to_string(writer) + "_" + std::to_string(write) + " -int " +
                      std::to_string(write) + " || exit 1; ";
        }
        std::vector<std::string> words{"/bin/sh", "-c", script, LUMIN_TOOL, device.root().string()};
        std::vector<char*> argv;
        for (std::string& word : words) {
            // argv points into the strings in words, which stay alive through posix_spawn in this
            // iteration.
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
        children.push_back(pid);
    }
    for (const pid_t child : children) {
        int status = 0;
        // Every child is awaited before the read, so all 48 writes are finished.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const ToolRun read = defaults({"read", domain});
    ASSERT_EQ(read.status, 0) << read.err;
    for (int writer = 0; writer < writers; ++writer) {
        for (int write = 0; write < writesEach; ++write) {
            // For example, writer 3's sixth write gives "    key3_5 = 5;", matched as a whole
            // line.
            const std::string line = "    key" + std::to_string(writer) + "_" +
                                     std::to_string(write) + " = " + std::to_string(write) + ";";
            EXPECT_THAT(read.out, HasSubstr(line + "\n"));
        }
    }
    // After the concurrent writes only the settings file may remain: no lock or temporary file is
    // left.
    EXPECT_THAT(filesInPreferences(), ElementsAre("diva.norvale.luminprefs.plist"));
}

} // namespace
