// `lumin notifyutil` run as a person runs it: its posts reach an observer in
// another process (this test) of the same device root.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DarwinNotifyCenter.h"
#include "tests/apps/ToolProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using lumin::dispatch::RunLoop;
using lumin::foundation::DarwinNotifyCenter;
using lumin::testing::eventually;
using lumin::testing::RunningTool;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(NotifyUtilCommand, EveryPostedNameReachesTheObserversOfTheDeviceRoot) {
    TemporaryFolder root;
    RunLoop& loop = RunLoop::main();
    DarwinNotifyCenter centre(root.path(), loop);
    ASSERT_FALSE(centre.transportProblem()) << *centre.transportProblem();
    std::vector<std::string> delivered;
    auto reload = centre.addObserver("diva.norvale.luminprefs.reload",
                                     [&] { delivered.push_back("reload"); });
    auto other = centre.addObserver("other.name", [&] { delivered.push_back("other"); });

    const ToolRun run = runTool({"notifyutil", "--device-root", root.path().string(), "-p",
                                 "diva.norvale.luminprefs.reload", "-p", "other.name"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");

    loop.runUntil([&] { return delivered.size() == 2; }, std::chrono::seconds(5));
    EXPECT_THAT(delivered, ElementsAre("reload", "other"));
}

// A name the centre cannot carry is wrong usage, told before anything is
// posted, naming the name; a missing device root is a failure.
TEST(NotifyUtilCommand, ABadNameIsWrongUsageAndAMissingRootFails) {
    TemporaryFolder root;
    struct Case {
        std::vector<std::string> words;
        const char* said;
    };
    const Case cases[] = {
        {{"-p", std::string(300, 'n')}, "is 300 bytes long; names are at most 255"},
        {{"-w", ""}, "a notification name is empty"},
        {{"-p", "fine", "-1", std::string(256, 'n')}, "is 256 bytes long"},
        {{}, "nothing to do"},
        {{"-p"}, "-p needs a NAME"},
        {{"-x", "name"}, "unknown word \"-x\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words{"notifyutil", "--device-root", root.path().string()};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const ToolRun run = runTool(words);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_THAT(run.err, StartsWith("lumin notifyutil: "));
        EXPECT_THAT(run.err, HasSubstr(c.said));
        EXPECT_THAT(run.err, HasSubstr("usage: lumin notifyutil"));
    }
    EXPECT_FALSE(fs::exists(DarwinNotifyCenter::participantFolder(root.path())))
        << "nothing was posted";

    const ToolRun noRoot =
        runTool({"notifyutil", "--device-root", "/nonexistent/lumin-root", "-p", "a.name"});
    EXPECT_EQ(noRoot.status, 1);
    EXPECT_EQ(noRoot.err, "lumin notifyutil: /nonexistent/lumin-root: the device root does not "
                          "exist or is not a folder\n");
}

// Waiting in one process sees the posts of another; -1 ends after the first
// post of each name, and a post that nobody hears says so.
TEST(NotifyUtilCommand, AWaitInOneProcessSeesThePostsOfAnother) {
    TemporaryFolder root;
    const std::string rootWord = root.path().string();
    const ToolRun unheard = runTool({"notifyutil", "--device-root", rootWord, "-p", "a.name"});
    EXPECT_EQ(unheard.status, 0);
    EXPECT_THAT(unheard.err, HasSubstr("\"a.name\" reached no other process: the device root "
                                       "had no "));

    RunningTool waiter(
        {"notifyutil", "--device-root", rootWord, "-1", "first.name", "-1", "second.name"});
    const fs::path folder = DarwinNotifyCenter::participantFolder(root.path());
    ASSERT_TRUE(eventually([&] { return !fs::is_empty(folder); },
                           std::chrono::steady_clock::now() + std::chrono::seconds(30)));
    const ToolRun posted = runTool({"notifyutil", "--device-root", rootWord, "-p", "second.name",
                                    "-p", "other.name", "-p", "first.name"});
    EXPECT_EQ(posted.status, 0) << posted.err;
    EXPECT_EQ(posted.err, "");
    EXPECT_EQ(waiter.waitForExit(std::chrono::seconds(30)), 0) << waiter.err();
    EXPECT_EQ(waiter.out(), "second.name\nfirst.name\n");
    EXPECT_TRUE(fs::is_empty(folder)) << "the waiter took its participant file away";
}

} // namespace
