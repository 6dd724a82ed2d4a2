// `lumin defaults` run as a person runs it, on a device root of its own.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::runTool;
using lumin::testing::ToolRun;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* domain = "diva.norvale.luminprefs";

class DefaultsCommand : public ::testing::Test {
protected:
    DeviceRootFixture device;

    ToolRun defaults(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"defaults", "--device-root", device.root().string()});
        return runTool(arguments);
    }

    fs::path preferences() const { return device.settingsFile().parent_path(); }

    std::vector<std::string> filesInPreferences() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(preferences())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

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
        SCOPED_TRACE(c.value.back());
        std::vector<std::string> write{"write", domain, "key"};
        write.insert(write.end(), c.value.begin(), c.value.end());
        const ToolRun written = defaults(write);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.out, "");
        EXPECT_THAT(readFile(device.settingsFile()), HasSubstr(c.stored));
        const ToolRun read = defaults({"read", domain, "key"});
        EXPECT_EQ(read.status, 0) << read.err;
        EXPECT_EQ(read.out, c.printed + "\n");
    }
}

TEST_F(DefaultsCommand, AWriteKeepsEveryOtherKey) {
    device.writeSettings(DeviceRootFixture::settingsXml(
        "<key>colorAlpha</key><real>7.5</real><key>appearanceStyle</key><integer>1</integer>"
        "<key>list</key><array><string>a</string><integer>2</integer></array>"));
    ASSERT_EQ(defaults({"write", domain, "colorizeWidgets", "-bool", "true"}).status, 0);

    const ToolRun read = defaults({"read", domain});
    EXPECT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(read.out, "{\n"
                        "    appearanceStyle = 1;\n"
                        "    colorAlpha = 7.5;\n"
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

    EXPECT_EQ(defaults({"delete", domain, "a"}).status, 0);
    EXPECT_EQ(defaults({"read", domain}).out, "{\n    b = 2;\n}\n");

    EXPECT_EQ(defaults({"delete", domain}).status, 0);
    EXPECT_FALSE(fs::exists(device.settingsFile()));
    EXPECT_THAT(filesInPreferences(), ElementsAre());
}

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

    device.writeSettings("this is not a property list");
    const ToolRun damaged = defaults({"write", domain, "a", "-int", "2"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_THAT(damaged.err, HasSubstr(file + ":"));
    EXPECT_EQ(readFile(device.settingsFile()), "this is not a property list") << "left as it was";

    const ToolRun noRoot =
        runTool({"defaults", "--device-root", "/nonexistent/lumin-root", "read", domain});
    EXPECT_EQ(noRoot.status, 1);
    EXPECT_EQ(noRoot.err, "lumin defaults: /nonexistent/lumin-root: the device root does not exist "
                          "or is not a folder\n");
}

TEST_F(DefaultsCommand, WrongUsageExitsWithTwoAndTellsWhy) {
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
    } cases[] = {
        {{}, "which command: read, write or delete?"},
        {{"read"}, "read needs a DOMAIN"},
        {{"write", domain, "key"}, "write needs DOMAIN KEY [-type] VALUE"},
        {{"write", domain, "key", "-int", "five"}, "\"five\" is not a valid int value"},
        {{"write", domain, "key", "-float", "nan"}, "\"nan\" is not a valid float value"},
        {{"write", domain, "key", "-bool", "maybe"}, "\"maybe\" is not a valid bool value"},
        {{"write", domain, "key", "-date", "today"}, "unknown type -date"},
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

// Many writers at once, each changing keys of its own: every change is
// there at the end, and nothing but the settings file is left.
TEST_F(DefaultsCommand, ConcurrentWritersLoseNoChangeAndLeaveNoFilesBehind) {
    constexpr int writers = 8;
    constexpr int writesEach = 6;
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        // A shell loop per writer, so that the writers overlap.
        std::string script;
        for (int write = 0; write < writesEach; ++write) {
            script += std::string("\"$0\" defaults --device-root \"$1\" write ") + domain + " key" +
                      std::to_string(writer) + "_" + std::to_string(write) + " -int " +
                      std::to_string(write) + " || exit 1; ";
        }
        std::vector<std::string> words{"/bin/sh", "-c", script, LUMIN_TOOL, device.root().string()};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
        children.push_back(pid);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const ToolRun read = defaults({"read", domain});
    ASSERT_EQ(read.status, 0) << read.err;
    for (int writer = 0; writer < writers; ++writer) {
        for (int write = 0; write < writesEach; ++write) {
            const std::string line = "    key" + std::to_string(writer) + "_" +
                                     std::to_string(write) + " = " + std::to_string(write) + ";";
            EXPECT_THAT(read.out, HasSubstr(line + "\n"));
        }
    }
    EXPECT_THAT(filesInPreferences(), ElementsAre("diva.norvale.luminprefs.plist"));
}

} // namespace
