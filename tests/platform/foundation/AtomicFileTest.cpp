#include "platform/foundation/AtomicFile.h"

#include "tests/platform/foundation/PropertyListTestSupport.h"

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumin::foundation {
namespace {

namespace fs = std::filesystem;
using plist::testing::ScratchFolder;

std::string contentOf(const fs::path& file) {
    // An unopenable file yields an empty string rather than an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void makeFile(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct stat statusOf(const fs::path& file) {
    // lstat reports a symbolic link itself, not its target, which the kind checks on links rely
    // on; on failure the test is marked failed and a zeroed struct is returned.
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file;
    return status;
}

// A process number no process has: one that just ended.
pid_t endedProcess() {
    // The child exits at once; reaping it with waitpid frees its process number, which a zombie
    // would otherwise still hold.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(AtomicFileTest, ReplacesARegularFileAndLeavesNoTemporaryFile) {
    const ScratchFolder folder;
    makeFile(folder / "out.txt", "old");
    ASSERT_TRUE(writeAtomically(folder / "out.txt", "new"));
    EXPECT_EQ(contentOf(folder / "out.txt"), "new");
    // Listing only out.txt shows that no temporary file was left next to it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.txt"});
}

// What stands at the path is never replaced unless it is a regular file: a
// device, FIFO or link is written through or refused, and stays what it was.
TEST(AtomicFileTest, NeverReplacesWhatIsNotARegularFile) {
    // Each case makes "out" into one kind of entry and gives the expected outcome, a fragment of
    // the message, and the file kind out must still have afterwards.
    struct Case {
        const char* name;
        std::function<void(const ScratchFolder&)> prepare; // makes "out" in the folder
        OtherTargets otherTargets;
        bool written;
        const char* messagePart;
        mode_t kindAfter;
    };
    // Returns a prepare function that makes "out" a symbolic link to `to`.
    const auto link = [](const fs::path& to) {
        return [to](const ScratchFolder& f) {
            fs::create_symlink(to, f / "out");
        };
    };
    const auto fifo = [](const ScratchFolder& f) {
        ASSERT_EQ(::mkfifo((f / "out").c_str(), 0600), 0);
    };
    const std::vector<Case> cases = {
        {"a link to a device, written through", link("/dev/null"), OtherTargets::writeThrough, true,
         "", S_IFLNK},
        {"a link to a device, refused", link("/dev/null"), OtherTargets::refuse, false,
         "a symbolic link", S_IFLNK},
        {"a link leading nowhere", link("/nonexistent/lumin"), OtherTargets::writeThrough, false,
         "leads nowhere", S_IFLNK},
        {"a FIFO nobody reads", fifo, OtherTargets::writeThrough, false,
         "a FIFO that no program is reading", S_IFIFO},
        {"a FIFO, refused", fifo, OtherTargets::refuse, false, "a FIFO", S_IFIFO},
        {"a folder", [](const ScratchFolder& f) { fs::create_directory(f / "out"); },
         OtherTargets::writeThrough, false, "a folder", S_IFDIR},
        {"a socket",
         [](const ScratchFolder& f) {
             // Binding a Unix socket to the path creates a socket file there, and the file stays
             // after close. Copying at most sizeof sun_path - 1 bytes leaves the zeroed last byte
             // as the terminator.
             const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (f / "out").string();
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(socket);
         },
         OtherTargets::writeThrough, false, "a socket", S_IFSOCK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        c.prepare(folder);
        const AtomicWriteResult result =
            writeAtomically(folder / "out", "report", {.otherTargets = c.otherTargets});
        EXPECT_EQ(static_cast<bool>(result), c.written) << result.message;
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        // Refused writes must start their message with "cannot write <path>"; rfind with position
        // 0 tests only that prefix.
        if (!c.written) {
            EXPECT_EQ(result.message.rfind("cannot write " + (folder / "out").string(), 0), 0u)
                << result.message;
        }
        // The entry must keep its kind, and the folder must hold nothing but it, so no temporary
        // file was made or left.
        EXPECT_EQ(statusOf(folder / "out").st_mode & S_IFMT, c.kindAfter);
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"out"});
    }
}

TEST(AtomicFileTest, WritesThroughAFifoThatIsRead) {
    const ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "out").c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO for reading blocks until a writer opens it, so the reader is started on its
    // own thread.
    std::thread reader([&] { received = contentOf(folder / "out"); });
    // The reader opens the FIFO at some point; until then there is nobody to
    // write to, which is refused, so try until it is there.
    AtomicWriteResult result;
    // Up to 500 attempts 10ms apart gives the reader about 5s to open the FIFO.
    for (int attempt = 0; attempt < 500; ++attempt) {
        result =
            writeAtomically(folder / "out", "report", {.otherTargets = OtherTargets::writeThrough});
        if (result) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    EXPECT_TRUE(result) << result.message;
    EXPECT_EQ(received, "report");
    EXPECT_TRUE(S_ISFIFO(statusOf(folder / "out").st_mode));
}

TEST(AtomicFileTest, ALinkToARegularFileKeepsLeadingThereAndTheFileIsReplaced) {
    const ScratchFolder folder;
    fs::create_directory(folder / "real");
    makeFile(folder / "real" / "report.txt", "old");
    ::chmod((folder / "real" / "report.txt").c_str(), 0640);
    // The relative target resolves from the link's folder, so the link leads to real/report.txt.
    fs::create_symlink("real/report.txt", folder / "out");
    ASSERT_TRUE(
        writeAtomically(folder / "out", "new", {.otherTargets = OtherTargets::writeThrough}));
    EXPECT_TRUE(S_ISLNK(statusOf(folder / "out").st_mode));
    EXPECT_EQ(contentOf(folder / "real" / "report.txt"), "new");
    // Replacing the target must keep its 0640 mode and leave out as a link.
    EXPECT_EQ(statusOf(folder / "real" / "report.txt").st_mode & 07777, 0640u);
}

// A replaced file keeps its mode, owner and group; a new file follows the umask.
TEST(AtomicFileTest, KeepsModeOwnerAndGroupAndFollowsTheUmask) {
    // An existing file keeps its mode whatever the umask, so 0640 stays 0640 under umask 077. A
    // new file gets 0666 minus the umask: 0666 & ~022 = 0644, and 0666 & ~077 = 0600.
    struct Case {
        const char* name;
        std::optional<mode_t> oldMode; // nothing: no file before
        mode_t umask;
        mode_t modeAfter;
    };
    const std::vector<Case> cases = {
        {"a private file", 0600, 022, 0600},
        {"a group-readable file", 0640, 077, 0640},
        {"an executable file", 0755, 077, 0755},
        {"a new file under umask 022", std::nullopt, 022, 0644},
        {"a new file under umask 077", std::nullopt, 077, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScratchFolder folder;
        const fs::path file = folder / "settings.plist";
        if (c.oldMode) {
            makeFile(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), *c.oldMode), 0);
        }
        // The umask is changed only around the write and then restored, so later cases and tests
        // run under the process's usual umask.
        const mode_t before = ::umask(c.umask);
        const AtomicWriteResult result = writeAtomically(file, "new");
        ::umask(before);
        ASSERT_TRUE(result) << result.message;
        EXPECT_EQ(statusOf(file).st_mode & 07777, c.modeAfter);
    }
}

TEST(AtomicFileTest, KeepsAnotherUsersOwnershipWhenRunAsRoot) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const ScratchFolder folder;
    const fs::path file = folder / "settings.plist";
    makeFile(file, "old");
    // Handing the file to uid 4321 and gid 5432 needs root; the replaced file must keep both.
    ASSERT_EQ(::chown(file.c_str(), 4321, 5432), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(writeAtomically(file, "new"));
    const struct stat status = statusOf(file);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 5432u);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(contentOf(file), "new");
}

// Temporary files of writers killed before they finished are removed by the
// next write of the same file; nothing else in the folder is.
TEST(AtomicFileTest, RemovesTemporaryFilesOfWritersThatAreGone) {
    const ScratchFolder folder;
    // gone names a process that has ended, and alive names this test's parent, which is still
    // running.
    const std::string gone = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    // Only a hidden name for "out" whose process has ended counts as stale. Each kept name differs
    // in exactly one way: a live writer, another file, a malformed number, or no leading dot.
    const std::vector<std::string> stale = {".out." + gone + ".123.tmp"};
    const std::vector<std::string> kept = {
        ".out." + alive + ".456.tmp",  // a writer still running
        ".other." + gone + ".123.tmp", // another file's
        ".out.x" + gone + ".123.tmp",  // not our naming
        "out." + gone + ".123.tmp",    // not hidden: not ours
    };
    for (const std::string& name : stale) {
        makeFile(folder / name, "half");
    }
    for (const std::string& name : kept) {
        makeFile(folder / name, "other");
    }
    ASSERT_TRUE(writeAtomically(folder / "out", "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("out");
    // expected is sorted before the comparison, so entries() must list names in sorted order for
    // the test to pass.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.entries(), expected);
}

TEST(AtomicFileTest, RecognisesOnlyItsOwnTemporaryNames) {
    struct Case {
        const char* name;
        bool ours;
    };
    // Only the first name is valid. Each of the others breaks the pattern in one place: a missing
    // or empty number, no .tmp, no leading dot, another file's name, a non-digit, or an extra
    // number.
    const std::vector<Case> cases = {
        {".a.plist.12.34.tmp", true},  {".a.plist.12.tmp", false},
        {".a.plist..34.tmp", false},   {".a.plist.12.34", false},
        {"a.plist.12.34.tmp", false},  {".b.plist.12.34.tmp", false},
        {".a.plist.1x.34.tmp", false}, {".a.plist.12.34.5.tmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporaryFileFor(c.name, "a.plist"), c.ours) << c.name;
    }
}

} // namespace
} // namespace lumin::foundation
