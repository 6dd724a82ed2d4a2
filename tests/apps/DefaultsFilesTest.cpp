// What `lumin defaults write` leaves on disk when the device root holds
// something hostile: nothing outside the root, nothing another reader cannot
// read, no leftovers of writers killed before.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lumin::testing::DeviceRootFixture;
using lumin::testing::readFile;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using ::testing::HasSubstr;

constexpr const char* domain = "diva.norvale.luminprefs";

ToolRun writeSetting(const DeviceRootFixture& device, const std::string& key,
                     const std::string& value) {
    return runTool({"defaults", "--device-root", device.root().string(), "write", domain, key,
                    "-string", value});
}

TEST(DefaultsFiles, ALockFileThatIsALinkIsNeverFollowed) {
    const DeviceRootFixture device;
    const TemporaryFolder outside;
    const fs::path lock = device.settingsFile().string() + ".lock";
    fs::create_directories(lock.parent_path());
    fs::create_symlink(outside.path() / "planted", lock);

    const ToolRun run = writeSetting(device, "key", "value");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(lock.string()));
    EXPECT_THAT(run.err, HasSubstr("symbolic link"));
    EXPECT_FALSE(fs::exists(outside.path() / "planted")) << "created outside the device root";
    EXPECT_FALSE(fs::exists(device.settingsFile()));
}

// Other property-list readers reject what is not UTF-8 or what XML cannot
// carry: such keys and strings are refused, and the file stays as it was.
TEST(DefaultsFiles, KeysAndStringsOtherReadersRejectAreRefused) {
    const DeviceRootFixture device;
    ASSERT_EQ(writeSetting(device, "kept", "yes").status, 0);
    const std::string before = readFile(device.settingsFile());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ke\xFFy", "value"},
        {"key", "val\xC3"},
        {"key", "bell\a"},
        {"\xED\xA0\x80", "surrogate"},
    };
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key + " " + value);
        const ToolRun run = writeSetting(device, key, value);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr(device.settingsFile().string()));
        EXPECT_EQ(readFile(device.settingsFile()), before);
    }
    EXPECT_EQ(writeSetting(device, "caf\xC3\xA9", "\xE2\x9C\x93").status, 0) << "UTF-8 is fine";
}

// A writer killed between making its temporary file and renaming it leaves
// the file behind; the next write removes it.
TEST(DefaultsFiles, TemporaryFilesOfKilledWritersAreRemovedByTheNextWrite) {
    const DeviceRootFixture device;
    ASSERT_EQ(writeSetting(device, "first", "1").status, 0);
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const fs::path folder = device.settingsFile().parent_path();
    const fs::path stale = folder / ("." + device.settingsFile().filename().string() + "." +
                                     std::to_string(gone) + ".42.tmp");
    std::ofstream(stale) << "half a file";

    ASSERT_EQ(writeSetting(device, "second", "2").status, 0);
    EXPECT_FALSE(fs::exists(stale));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{device.settingsFile().filename().string()});
}

} // namespace
