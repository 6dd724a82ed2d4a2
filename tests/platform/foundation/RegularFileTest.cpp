/*
 * Tests readRegularFile against whatever may stand at a path: files within and over a byte limit,
 * nothing at all, a FIFO, a folder and an endless device, then a large file read whole. Each case
 * gets its own ScratchFolder, prepares the path inside it and reads with a limit. It then checks
 * the Problem and that the message begins with the path and a colon and contains a telling phrase.
 */
#include "platform/foundation/RegularFile.h"

#include "tests/platform/foundation/PropertyListTestSupport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lumin::foundation {
namespace {

namespace fs = std::filesystem;
using plist::testing::ScratchFolder;
using Problem = RegularFileRead::Problem;

// Whatever stands at the path, the read answers at once: a FIFO with no
// writer or a device that never ends must not hang it or fill memory.
TEST(RegularFileTest, ReadsOnlyRegularFilesAndAnswersAtOnce) {
    // A row: how to make the path, the limit passed to the read, and the expected Problem with a
    // fragment of its message.
    struct Case {
        const char* name;
        std::function<fs::path(const ScratchFolder&)> prepare;
        std::size_t maxBytes;
        Problem problem;
        const char* messagePart;
    };
    // Makes a preparer that writes the text to a file named file in the folder and answers that
    // path.
    const auto file = [](std::string text) {
        return [text](const ScratchFolder& f) {
            std::ofstream(f / "file", std::ios::binary) << text;
            return f / "file";
        };
    };
    // The limit is 5 throughout: "bytes" is exactly 5 and passes, while "bytes!" is 6 and is
    // refused with both numbers in the message.
    const std::vector<Case> cases = {
        {"a file", file("bytes"), 5, Problem::none, ""},
        {"an empty file", file(""), 5, Problem::none, ""},
        {"a file over the limit", file("bytes!"), 5, Problem::tooLarge,
         "6 bytes, over the limit of 5 bytes"},
        {"nothing", [](const ScratchFolder& f) { return f / "missing"; }, 5, Problem::missing,
         "no such file"},
        {"a FIFO",
         [](const ScratchFolder& f) {
             ::mkfifo((f / "fifo").c_str(), 0600);
             // Opening a FIFO for reading blocks until a writer appears, so a read that opened it
             // before checking its type would hang here.
             return f / "fifo";
         },
         5, Problem::unreadable, "is not a regular file"},
        {"a folder", [](const ScratchFolder& f) { return f.path(); }, 5, Problem::unreadable,
         "is a folder, not a file"},
        {"an endless device", [](const ScratchFolder&) { return fs::path("/dev/zero"); }, 5,
         Problem::unreadable, "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so the file made by one case cannot be seen by the next.
        const ScratchFolder folder;
        const fs::path path = c.prepare(folder);
        const RegularFileRead read = readRegularFile(path, c.maxBytes);
        EXPECT_EQ(read.problem, c.problem) << read.message;
        if (c.problem != Problem::none) {
            // rfind from position 0 can only match at the start, so this checks that the message
            // begins with the path followed by a colon and a space.
            EXPECT_EQ(read.message.rfind(path.string() + ": ", 0), 0u) << read.message;
            EXPECT_NE(read.message.find(c.messagePart), std::string::npos) << read.message;
        }
    }
}

TEST(RegularFileTest, GivesTheWholeContent) {
    const ScratchFolder folder;
    // The limit given is exactly the size, so a file at the limit must still be read, and in full.
    const std::string text(100'000, 'x');
    std::ofstream(folder / "file", std::ios::binary) << text;
    const RegularFileRead read = readRegularFile(folder / "file", text.size());
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), text);
}

} // namespace
} // namespace lumin::foundation
