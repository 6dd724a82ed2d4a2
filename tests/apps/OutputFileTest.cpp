// Where `--report` and `--render` write: what stands at the path decides how.

#include "apps/common/OutputFile.h"

#include "tests/apps/ToolProcess.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using lumin::apps::writeOutputFile;
using lumin::testing::readFile;
using lumin::testing::TemporaryFolder;
using ::testing::HasSubstr;

mode_t kindAt(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

mode_t permissionsOf(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 07777) : 0;
}

// Run as root, replacing a device or a link would break the machine
// (`--report /dev/null`, `--report /dev/stdout`): they are written through.
TEST(OutputFile, WritesThroughDevicesAndLinksWithoutReplacingThem) {
    const TemporaryFolder folder;
    fs::create_symlink("/dev/null", folder.path() / "null");
    folder.write("real.json", "old");
    fs::create_symlink("real.json", folder.path() / "link.json");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);

    EXPECT_EQ(writeOutputFile(folder.path() / "null", "report"), "");
    EXPECT_EQ(kindAt(folder.path() / "null"), S_IFLNK);
    EXPECT_EQ(writeOutputFile(folder.path() / "link.json", "report"), "");
    EXPECT_EQ(kindAt(folder.path() / "link.json"), S_IFLNK);
    EXPECT_EQ(readFile(folder.path() / "real.json"), "report");
    // Nobody reads the FIFO: refused at once rather than waiting for a reader.
    EXPECT_THAT(writeOutputFile(folder.path() / "fifo", "report"),
                HasSubstr("a FIFO that no program is reading"));
    EXPECT_EQ(kindAt(folder.path() / "fifo"), S_IFIFO);
}

// `--report /dev/stdout` with standard output sent to a log: the report joins
// the log where it stands, and the log is neither replaced nor cut.
TEST(OutputFile, WritesIntoItsOwnOpenFilesWhereTheyStand) {
    const TemporaryFolder folder;
    const fs::path log = folder.write("log.txt", "earlier line\n");
    const int descriptor = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    for (const std::string folderOfDescriptors : {"/dev/fd/", "/proc/self/fd/"}) {
        EXPECT_EQ(writeOutputFile(folderOfDescriptors + std::to_string(descriptor), "report\n"),
                  "");
    }
    ::close(descriptor);
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced";
    EXPECT_EQ(readFile(log), "earlier line\nreport\nreport\n");
}

TEST(OutputFile, KeepsAnEarlierFilesModeAndANewOneFollowsTheUmask) {
    const TemporaryFolder folder;
    const fs::path earlier = folder.write("earlier.json", "old");
    ASSERT_EQ(::chmod(earlier.c_str(), 0600), 0);
    const mode_t before = ::umask(027);
    const std::string keptProblem = writeOutputFile(earlier, "report");
    const std::string newProblem = writeOutputFile(folder.path() / "new.json", "report");
    ::umask(before);
    EXPECT_EQ(keptProblem, "");
    EXPECT_EQ(newProblem, "");
    EXPECT_EQ(permissionsOf(earlier), 0600u);
    EXPECT_EQ(permissionsOf(folder.path() / "new.json"), 0640u);
}

} // namespace
