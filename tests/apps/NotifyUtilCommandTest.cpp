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

using lumin::dispatch::RunLoop;
using lumin::foundation::DarwinNotifyCenter;
using lumin::testing::runTool;
using lumin::testing::TemporaryFolder;
using lumin::testing::ToolRun;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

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

TEST(NotifyUtilCommand, ANameThatCannotBePostedOrAMissingRootFailsWithOne) {
    TemporaryFolder root;
    const ToolRun longName =
        runTool({"notifyutil", "--device-root", root.path().string(), "-p", std::string(300, 'n')});
    EXPECT_EQ(longName.status, 1);
    EXPECT_THAT(longName.err, HasSubstr("lumin notifyutil: "));

    const ToolRun noRoot =
        runTool({"notifyutil", "--device-root", "/nonexistent/lumin-root", "-p", "a.name"});
    EXPECT_EQ(noRoot.status, 1);
    EXPECT_EQ(noRoot.err, "lumin notifyutil: /nonexistent/lumin-root: the device root does not "
                          "exist or is not a folder\n");

    const ToolRun noName = runTool({"notifyutil", "--device-root", root.path().string()});
    EXPECT_EQ(noName.status, 2) << "wrong usage";
}

} // namespace
