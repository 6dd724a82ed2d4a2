/*
 * Checks DarwinNotifyCenter, which posts named notifications and runs observers' callbacks later
 * on a RunLoop's thread, never inside post. Posts of a name made before the loop runs are merged
 * into one delivery. Centres sharing a device root each list a participant entry in its
 * participant folder and receive posts as datagrams on abstract Unix sockets named from that
 * entry. Posts report problems, how many other participants they reached, and how many dead
 * participants' entries they removed. DeliveryLog counts callbacks per name. Pipe and ChildProcess
 * let tests coordinate with forked processes.
 */
#include "platform/foundation/DarwinNotifyCenter.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumin::foundation {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dispatch::RunLoop;
using ::testing::HasSubstr;

// How long a post may take to reach another process.
constexpr auto kDeliveryDeadline = 1s;
// For waits that only a broken centre would exhaust.
constexpr auto kPatience = 10s;

class TemporaryFolder {
public:
    TemporaryFolder() {
        // mkdtemp replaces the XXXXXX in place, so it needs the string's writable buffer; on
        // failure path_ keeps the unreplaced pattern.
        std::string pattern = (fs::temp_directory_path() / "lumin-notify-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder: " << std::strerror(errno);
        }
        path_ = pattern;
    }
    // The error_code overload keeps the destructor from throwing if removal fails.
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> participantEntries(const fs::path& deviceRoot) {
    std::vector<std::string> entries;
    std::error_code error;
    // A missing folder sets error, so the result is an empty list rather than an exception; the
    // loop also stops at the first failed step.
    for (fs::directory_iterator it(DarwinNotifyCenter::participantFolder(deviceRoot), error), end;
         !error && it != end; it.increment(error)) {
        entries.push_back(it->path().filename().string());
    }
    return entries;
}

// Counts deliveries per name; touched on the loop's thread only.
class DeliveryLog {
public:
    DeliveryLog(DarwinNotifyCenter& centre, RunLoop& loop, std::vector<std::string> names) {
        for (std::string& name : names) {
            // name is captured by value, since the loop variable changes. The registrations are
            // kept in the log, so its observers stay registered for as long as the log exists.
            registrations_.push_back(centre.addObserver(name, [this, &loop, name] {
                ++counts_[name];
                // The flag is sticky: one callback off the loop's thread is enough to keep it
                // true.
                offLoopThread_ = offLoopThread_ || !loop.isCurrent();
            }));
        }
    }
    [[nodiscard]] int count(const std::string& name) const {
        // find rather than operator[] keeps this const and adds no entry for a name never
        // delivered.
        const auto found = counts_.find(name);
        return found == counts_.end() ? 0 : found->second;
    }
    [[nodiscard]] bool anyOffLoopThread() const { return offLoopThread_; }

private:
    std::map<std::string, int> counts_;
    bool offLoopThread_ = false;
    std::vector<DarwinNotifyCenter::ObserverRegistration> registrations_;
};

// Each test gets its own device root folder and loop.
class DarwinNotifyTest : public ::testing::Test {
protected:
    TemporaryFolder root;
    RunLoop loop;
};

using DarwinNotifyDelivery = DarwinNotifyTest;

TEST_F(DarwinNotifyDelivery, PostIsDeliveredOnTheLoopNotDuringThePost) {
    DarwinNotifyCenter centre(root.path(), loop);
    ASSERT_FALSE(centre.transportProblem()) << *centre.transportProblem();
    DeliveryLog log(centre, loop, {"com.example.changed"});

    const auto report = centre.post("com.example.changed");
    EXPECT_TRUE(report.ok()) << report.problems.front();
    // A count still at 0 right after post shows that callbacks are deferred; runUntilIdle is what
    // runs them.
    EXPECT_EQ(log.count("com.example.changed"), 0) << "delivered inside post";
    loop.runUntilIdle();
    EXPECT_EQ(log.count("com.example.changed"), 1);
    EXPECT_FALSE(log.anyOffLoopThread());
}

TEST_F(DarwinNotifyDelivery, PostFromAnotherThreadIsDeliveredOnTheLoopThread) {
    DarwinNotifyCenter centre(root.path(), loop);
    DeliveryLog log(centre, loop, {"from.worker"});
    // The worker is joined before the loop runs, so the post comes from another thread while the
    // callback must still run on the loop's thread.
    std::thread([&] { (void)centre.post("from.worker"); }).join();
    loop.runUntilIdle();
    EXPECT_EQ(log.count("from.worker"), 1);
    EXPECT_FALSE(log.anyOffLoopThread());
}

TEST_F(DarwinNotifyDelivery, EveryObserverOfTheNameIsCalledInOrderAndNoOther) {
    DarwinNotifyCenter centre(root.path(), loop);
    std::vector<std::string> calls;
    // The registrations are held in locals so they stay registered until the test ends; the
    // expected order is the order of registration.
    auto first = centre.addObserver("shared", [&] { calls.push_back("first"); });
    auto second = centre.addObserver("shared", [&] { calls.push_back("second"); });
    auto other = centre.addObserver("other", [&] { calls.push_back("other"); });
    (void)centre.post("shared");
    loop.runUntilIdle();
    EXPECT_THAT(calls, ::testing::ElementsAre("first", "second"));
}

using DarwinNotifyCoalescing = DarwinNotifyTest;

TEST_F(DarwinNotifyCoalescing, BurstBeforeTheLoopRunsDeliversOnce) {
    DarwinNotifyCenter centre(root.path(), loop);
    DeliveryLog log(centre, loop, {"burst"});
    int expected = 0;
    // Bursts of 1, 2 and 5 posts each add exactly one delivery, so the count goes 1, 2, 3.
    for (const int postsInBurst : {1, 2, 5}) {
        for (int i = 0; i < postsInBurst; ++i) {
            (void)centre.post("burst");
        }
        loop.runUntilIdle();
        ++expected;
        EXPECT_EQ(log.count("burst"), expected) << "burst of " << postsInBurst;
    }
}

TEST_F(DarwinNotifyCoalescing, CoalescingIsPerName) {
    DarwinNotifyCenter centre(root.path(), loop);
    DeliveryLog log(centre, loop, {"a", "b"});
    // Five posts of two names give one delivery of each.
    for (const char* name : {"a", "b", "a", "a", "b"}) {
        (void)centre.post(name);
    }
    loop.runUntilIdle();
    EXPECT_EQ(log.count("a"), 1);
    EXPECT_EQ(log.count("b"), 1);
}

TEST_F(DarwinNotifyCoalescing, PostFromAnObserverDeliversAgain) {
    // The pending mark goes before the callbacks run, or this post is lost.
    DarwinNotifyCenter centre(root.path(), loop);
    int calls = 0;
    // The first call posts the same name again; a second call within the same runUntilIdle shows
    // that post was not merged into the one being delivered.
    auto registration = centre.addObserver("again", [&] {
        if (++calls == 1) {
            (void)centre.post("again");
        }
    });
    (void)centre.post("again");
    loop.runUntilIdle();
    EXPECT_EQ(calls, 2);
}

using DarwinNotifyObservers = DarwinNotifyTest;

TEST_F(DarwinNotifyObservers, ObserverRemovedBeforeDeliveryIsNotCalled) {
    DarwinNotifyCenter centre(root.path(), loop);
    int calls = 0;
    auto registration = centre.addObserver("gone", [&] { ++calls; });
    (void)centre.post("gone");
    // Removal comes after the post but before the loop runs the delivery.
    registration.remove();
    EXPECT_FALSE(registration.isRegistered());
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

TEST_F(DarwinNotifyObservers, ObserverRemovedByAnotherDuringDeliveryIsNotCalled) {
    DarwinNotifyCenter centre(root.path(), loop);
    int laterCalls = 0;
    // later is declared first so that earlier's callback can capture it by reference. earlier is
    // registered first, so it runs first and removes later before later is reached.
    DarwinNotifyCenter::ObserverRegistration later;
    auto earlier = centre.addObserver("name", [&] { later.remove(); });
    later = centre.addObserver("name", [&] { ++laterCalls; });
    (void)centre.post("name");
    loop.runUntilIdle();
    EXPECT_EQ(laterCalls, 0);
}

TEST_F(DarwinNotifyObservers, ObserverMayRemoveItselfDuringDelivery) {
    DarwinNotifyCenter centre(root.path(), loop);
    auto captured = std::make_shared<int>(3);
    int seen = 0;
    DarwinNotifyCenter::ObserverRegistration self;
    // The closure holds a copy of captured and removes its own registration before reading it.
    self = centre.addObserver("name", [&, captured] {
        self.remove();
        seen = *captured; // the closure must outlive its own removal
    });
    (void)centre.post("name");
    loop.runUntilIdle();
    (void)centre.post("name");
    loop.runUntilIdle();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(captured.use_count(), 1) << "the removed observer was not released";
}

TEST_F(DarwinNotifyObservers, CentreDestroyedWithADeliveryQueuedLeavesNothingToRun) {
    int calls = 0;
    DarwinNotifyCenter::ObserverRegistration registration;
    {
        DarwinNotifyCenter centre(root.path(), loop);
        // The registration outlives the centre, and the loop runs only after the centre has been
        // destroyed.
        registration = centre.addObserver("late", [&] { ++calls; });
        (void)centre.post("late");
    }
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(registration.isRegistered());
    registration.remove(); // harmless once the centre is gone
}

TEST(DarwinNotifyNames, InvalidNamesAreReportedAndGoNowhere) {
    TemporaryFolder root;
    RunLoop loop;
    DarwinNotifyCenter centre(root.path(), loop);
    // A name of exactly kMaxNameLength bytes is valid; one more byte is not.
    const std::string longest(DarwinNotifyCenter::kMaxNameLength, 'n');
    DeliveryLog log(centre, loop, {longest, "a"});

    struct Case {
        std::string name;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"", "empty"},
        {longest + "n", "256 bytes"},
        {std::string("a\0b", 3), "NUL"},
    };
    for (const Case& c : cases) {
        const auto report = centre.post(c.name);
        ASSERT_EQ(report.problems.size(), 1u) << c.problem;
        EXPECT_THAT(report.problems.front(), HasSubstr(c.problem));
    }
    // Neither "a" nor the longest name was called, so the name with a NUL was not cut down to "a"
    // and the over-long one was not trimmed.
    loop.runUntilIdle();
    EXPECT_EQ(log.count("a"), 0);
    EXPECT_EQ(log.count(longest), 0);

    EXPECT_TRUE(centre.post(longest).ok());
    loop.runUntilIdle();
    EXPECT_EQ(log.count(longest), 1);
}

using DarwinNotifyTransport = DarwinNotifyTest;

TEST_F(DarwinNotifyTransport, CentreIsListedAsAParticipantWhileItLives) {
    {
        DarwinNotifyCenter centre(root.path(), loop);
        // Each live centre has its own entry, and destroying a centre removes its entry.
        EXPECT_EQ(participantEntries(root.path()).size(), 1u);
        {
            DarwinNotifyCenter second(root.path(), loop);
            EXPECT_EQ(participantEntries(root.path()).size(), 2u) << "entries must differ";
        }
        EXPECT_EQ(participantEntries(root.path()).size(), 1u);
    }
    EXPECT_TRUE(participantEntries(root.path()).empty());
}

TEST_F(DarwinNotifyTransport, AnotherParticipantOfTheRootReceivesThePost) {
    DarwinNotifyCenter poster(root.path(), loop);
    DarwinNotifyCenter listener(root.path(), loop);
    DeliveryLog posterLog(poster, loop, {"shared"});
    DeliveryLog listenerLog(listener, loop, {"shared"});

    const auto report = poster.post("shared");
    EXPECT_TRUE(report.ok());
    // participantsReached counts the other participant only; the poster's own observers are served
    // without it.
    EXPECT_EQ(report.participantsReached, 1);
    // runUntil returns whether the condition became true within kPatience; the runUntilIdle after
    // it lets the poster's own delivery run too.
    ASSERT_TRUE(loop.runUntil([&] { return listenerLog.count("shared") == 1; }, kPatience));
    loop.runUntilIdle();
    EXPECT_EQ(posterLog.count("shared"), 1) << "the poster's own observers count too";
    EXPECT_FALSE(listenerLog.anyOffLoopThread());
}

TEST_F(DarwinNotifyTransport, DeepDeviceRootWorks) {
    // Far past the 108 bytes a socket path may have.
    const fs::path deep = root.path() / std::string(120, 'd') / std::string(120, 'e');
    DarwinNotifyCenter poster(deep, loop);
    DarwinNotifyCenter listener(deep, loop);
    ASSERT_FALSE(listener.transportProblem()) << *listener.transportProblem();
    DeliveryLog log(listener, loop, {"deep"});
    // Posting through the deep root must still reach the listener, even though the root's path
    // cannot fit in a socket address.
    EXPECT_EQ(poster.post("deep").participantsReached, 1);
    EXPECT_TRUE(loop.runUntil([&] { return log.count("deep") == 1; }, kPatience));
}

TEST_F(DarwinNotifyTransport, DeviceRootsDoNotCross) {
    TemporaryFolder otherRoot;
    // here is alone in its root, so its post reaches no one; there and thereToo share the other
    // root.
    DarwinNotifyCenter here(root.path(), loop);
    DarwinNotifyCenter there(otherRoot.path(), loop);
    DarwinNotifyCenter thereToo(otherRoot.path(), loop);
    DeliveryLog hereLog(here, loop, {"x"});
    DeliveryLog thereLog(there, loop, {"x", "sentinel"});

    EXPECT_EQ(here.post("x").participantsReached, 0);
    // Datagrams reach a socket in the order they were sent, and a send is
    // done when post returns: once the sentinel is in, a stray "x" would be.
    EXPECT_EQ(thereToo.post("sentinel").participantsReached, 1);
    ASSERT_TRUE(loop.runUntil([&] { return thereLog.count("sentinel") == 1; }, kPatience));
    loop.runUntilIdle();
    EXPECT_EQ(hereLog.count("x"), 1);
    EXPECT_EQ(thereLog.count("x"), 0);
}

// Copying a running device root (cp -a) copies its participant files too:
// the copies name the original's processes, and must not be posted to.
TEST_F(DarwinNotifyTransport, AParticipantFileCopiedFromAnotherRootIsNotPostedTo) {
    TemporaryFolder otherRoot;
    DarwinNotifyCenter there(otherRoot.path(), loop);
    DeliveryLog thereLog(there, loop, {"x", "sentinel"});
    const std::vector<std::string> thereEntries = participantEntries(otherRoot.path());
    ASSERT_EQ(thereEntries.size(), 1u);
    DarwinNotifyCenter here(root.path(), loop);
    const fs::path folder = DarwinNotifyCenter::participantFolder(root.path());
    // The copy is named after there's participant entry but lies in here's folder.
    fs::copy_file(DarwinNotifyCenter::participantFolder(otherRoot.path()) / thereEntries.front(),
                  folder / thereEntries.front());

    DarwinNotifyCenter thereToo(otherRoot.path(), loop);

    // The copied entry must not be counted as reached.
    EXPECT_EQ(here.post("x").participantsReached, 0);
    // Datagrams reach a socket in the order they were sent: once the
    // sentinel is in, a stray "x" would be.
    EXPECT_EQ(thereToo.post("sentinel").participantsReached, 1);
    ASSERT_TRUE(loop.runUntil([&] { return thereLog.count("sentinel") == 1; }, kPatience));
    loop.runUntilIdle();
    EXPECT_EQ(thereLog.count("x"), 0);
}

// A participant that has stopped reading (a stopped process) fills its
// queue; every post after that skips it at once and says so.
TEST_F(DarwinNotifyTransport, AParticipantThatStoppedReadingNeverHoldsAPostUp) {
    DarwinNotifyCenter poster(root.path(), loop);
    const std::vector<std::string> own = participantEntries(root.path());
    ASSERT_EQ(own.size(), 1u);
    // A participant of this root that never reads its socket.
    const std::string entry = own.front().substr(0, own.front().find('-') + 1) + "1-999";
    const int silent = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(silent, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = std::string(DarwinNotifyCenter::kSocketNamePrefix) + entry;
    // sun_path[0] stays zero from the initialiser, which puts the name in Linux's abstract
    // namespace; the address length counts exactly the bytes used, because every one of them is
    // part of an abstract name.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(::bind(silent, reinterpret_cast<const sockaddr*>(&address),
                     static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    // Creating the file lists the silent socket as a participant.
    std::ofstream(DarwinNotifyCenter::participantFolder(root.path()) / entry);

    int skipped = 0;
    // Up to 5000 posts are made until three are skipped; once the unread queue is full, each post
    // must report a problem rather than wait.
    for (int post = 0; post < 5000 && skipped < 3; ++post) {
        const auto report = poster.post("burst");
        if (!report.problems.empty()) {
            EXPECT_THAT(report.problems.front(), HasSubstr("is not taking notifications"));
            ++skipped;
        }
    }
    EXPECT_EQ(skipped, 3) << "the silent participant's queue never filled";
    ::close(silent);
}

TEST_F(DarwinNotifyTransport, MalformedDatagramsAreIgnored) {
    DarwinNotifyCenter centre(root.path(), loop);
    const std::string longest(DarwinNotifyCenter::kMaxNameLength, 'a');
    // Names that a careless parser would make out of the datagrams below.
    DeliveryLog log(centre, loop, {"ping", "pi", longest, "sentinel"});

    const std::vector<std::string> entries = participantEntries(root.path());
    ASSERT_EQ(entries.size(), 1u);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is built as the centre builds its own, from the prefix and its participant
    // entry.
    const std::string socketName =
        std::string(DarwinNotifyCenter::kSocketNamePrefix) + entries.front();
    std::memcpy(address.sun_path + 1, socketName.data(), socketName.size());
    const auto addressLength =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + socketName.size());

    const int sender = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sender, 0);
    const std::string magic(DarwinNotifyCenter::kDatagramMagic);
    // Each malformed datagram could be misread as a name registered above: "ping", "pi", or the
    // longest name.
    const std::vector<std::string> datagrams = {
        "",                                 // nothing at all
        magic,                              // no name
        "JUNKping",                         // wrong magic
        magic + std::string("pi\0ng", 5),   // NUL inside the name
        magic + longest + "aaaaaaaaaaaaaa", // longer than any name
        magic + "sentinel",                 // the one valid datagram, sent last
    };
    for (const std::string& datagram : datagrams) {
        EXPECT_EQ(::sendto(sender, datagram.data(), datagram.size(), 0,
                           reinterpret_cast<const sockaddr*>(&address), addressLength),
                  static_cast<ssize_t>(datagram.size()))
            << std::strerror(errno);
    }
    ::close(sender);

    // Datagrams on one socket arrive in send order, so once the sentinel has been delivered, every
    // datagram before it has been handled.
    ASSERT_TRUE(loop.runUntil([&] { return log.count("sentinel") == 1; }, kPatience));
    loop.runUntilIdle();
    EXPECT_EQ(log.count("ping"), 0);
    EXPECT_EQ(log.count("pi"), 0);
    EXPECT_EQ(log.count(longest), 0);
}

TEST_F(DarwinNotifyTransport, UnusableDeviceRootStillDeliversInThisProcess) {
    const fs::path notAFolder = root.path() / "file";
    std::ofstream(notAFolder) << "in the way";
    // A regular file stands where the root's parent folder should be, so the participant folder
    // cannot be made.
    DarwinNotifyCenter centre(notAFolder / "root", loop);
    ASSERT_TRUE(centre.transportProblem());
    EXPECT_THAT(*centre.transportProblem(),
                HasSubstr(DarwinNotifyCenter::participantFolder(notAFolder / "root").string()));

    DeliveryLog log(centre, loop, {"local"});
    const auto report = centre.post("local");
    ASSERT_EQ(report.problems.size(), 1u);
    // The post reports one problem, yet observers in this process are still called.
    EXPECT_THAT(report.problems.front(), HasSubstr("reached this process only"));
    loop.runUntilIdle();
    EXPECT_EQ(log.count("local"), 1);
}

TEST_F(DarwinNotifyTransport, ManyCentresComeAndGoCleanly) {
    // Each one starts and joins a receive thread; sanitizers watch for leaks
    // and for a thread outliving its centre.
    for (int i = 0; i < 20; ++i) {
        DarwinNotifyCenter centre(root.path(), loop);
        DeliveryLog log(centre, loop, {"tick"});
        (void)centre.post("tick");
    }
    loop.runUntilIdle();
    // Each centre removed its entry when it was destroyed.
    EXPECT_TRUE(participantEntries(root.path()).empty());
}

// A one-byte signal between the test and a child process.
class Pipe {
public:
    Pipe() {
        // O_CLOEXEC keeps the pipe from passing into programs run by exec. On failure both ends
        // stay -1, which the destructor skips.
        if (::pipe2(ends_.data(), O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe2: " << std::strerror(errno);
        }
    }
    ~Pipe() {
        for (const int end : ends_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    // Writes one byte to the write end.
    bool signal() { return ::write(ends_[1], "!", 1) == 1; }

    // Whether the signal came within `timeout`.
    bool awaitSignal(std::chrono::milliseconds timeout) {
        // Returns false on a timeout or a poll error; otherwise it consumes exactly one byte, so
        // each signal is awaited once.
        pollfd readable{ends_[0], POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(timeout.count())) != 1) {
            return false;
        }
        char byte = 0;
        return ::read(ends_[0], &byte, 1) == 1;
    }

private:
    std::array<int, 2> ends_{-1, -1};
};

// A forked child running `body`; its result is the exit code. Killed and
// reaped on destruction if still around, so a failed test leaves nothing.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body) : pid_(::fork()) {
        // _exit skips destructors and atexit handlers that the child shares with the parent's test
        // framework.
        if (pid_ == 0) {
            ::_exit(body()); // never back into the test framework
        }
        // A failed fork leaves pid_ negative, which the destructor skips.
        if (pid_ < 0) {
            ADD_FAILURE() << "fork: " << std::strerror(errno);
        }
    }
    ~ChildProcess() {
        // A child never waited for is killed and reaped, so it is not left running or as a zombie.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Does not reap; wait() must follow.
    void kill() { ::kill(pid_, SIGKILL); }

    // The raw wait status, once the child has ended.
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Clearing pid_ stops the destructor from killing a process number that may have been
        // reused.
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

using DarwinNotifyAcrossProcesses = DarwinNotifyTest;

// What a process about to end (a stop signal, its exit) does for centres it
// never destroys: their files go, and destroying a centre afterwards is fine.
TEST_F(DarwinNotifyAcrossProcesses, EndingTheProcessRemovesTheFilesOfCentresStillAlive) {
    // Two centres give two entries. Removing this process's files empties the folder, and
    // destroying a centre afterwards must neither fail nor bring an entry back.
    const fs::path folder = DarwinNotifyCenter::participantFolder(root.path());
    auto first = std::make_unique<DarwinNotifyCenter>(root.path(), loop);
    DarwinNotifyCenter second(root.path(), loop);
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    DarwinNotifyCenter::removeParticipantFilesOfThisProcess();
    EXPECT_TRUE(fs::is_empty(folder));
    first.reset();
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(DarwinNotifyAcrossProcesses, PostInAChildProcessReachesTheParentsObserver) {
    // go holds the child back until the parent's centre and observer exist. posted tells the
    // parent the post is done, so the shorter kDeliveryDeadline measures delivery only.
    Pipe go;
    Pipe posted;
    // Forked before this process starts any thread.
    ChildProcess child([&] {
        if (!go.awaitSignal(std::chrono::milliseconds(kPatience))) {
            return 2;
        }
        int result = 0;
        {
            RunLoop childLoop;
            DarwinNotifyCenter centre(root.path(), childLoop);
            const auto report = centre.post("com.example.prefs-changed");
            // Exit code 3 marks a post that failed or did not reach exactly the parent.
            result = report.ok() && report.participantsReached == 1 ? 0 : 3;
            // The signal is sent while the child's centre still exists; the entry check below
            // waits for the child to end first.
            posted.signal();
        }
        return result;
    });

    DarwinNotifyCenter centre(root.path(), loop);
    DeliveryLog log(centre, loop, {"com.example.prefs-changed"});
    ASSERT_TRUE(go.signal());
    ASSERT_TRUE(posted.awaitSignal(std::chrono::milliseconds(kPatience))) << "child never posted";

    EXPECT_TRUE(loop.runUntil([&] { return log.count("com.example.prefs-changed") == 1; },
                              kDeliveryDeadline));
    EXPECT_FALSE(log.anyOffLoopThread());

    const int status = child.wait();
    ASSERT_TRUE(WIFEXITED(status)) << "child ended abnormally, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no go signal, 3: post did not reach the parent";
    // After a normal exit, only the parent's own entry remains.
    EXPECT_EQ(participantEntries(root.path()).size(), 1u) << "the child left its entry behind";
}

TEST_F(DarwinNotifyAcrossProcesses, DeadParticipantIsRemovedOnTheNextPost) {
    Pipe registered;
    ChildProcess child([&] {
        RunLoop childLoop;
        DarwinNotifyCenter centre(root.path(), childLoop);
        registered.signal();
        // Killed with SIGKILL, the child cannot remove its entry, which leaves a dead participant
        // behind.
        while (true) {
            ::pause(); // until killed, without a chance to clean up
        }
        return 0;
    });
    ASSERT_TRUE(registered.awaitSignal(std::chrono::milliseconds(kPatience)));
    const std::vector<std::string> childEntries = participantEntries(root.path());
    ASSERT_EQ(childEntries.size(), 1u);
    child.kill();
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));

    DarwinNotifyCenter centre(root.path(), loop);
    DeliveryLog log(centre, loop, {"after.death"});
    const auto report = centre.post("after.death");
    EXPECT_TRUE(report.ok());
    // The post finds that the entry's process has ended and removes the entry instead of sending
    // to it; the one entry left is the parent's own.
    EXPECT_EQ(report.staleParticipantsRemoved, 1);
    EXPECT_EQ(report.participantsReached, 0);
    const std::vector<std::string> remaining = participantEntries(root.path());
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_NE(remaining.front(), childEntries.front());

    const auto second = centre.post("after.death");
    // Nothing stale remains. Both posts came before the loop ran, so they merge into one delivery.
    EXPECT_EQ(second.staleParticipantsRemoved, 0);
    loop.runUntilIdle();
    EXPECT_EQ(log.count("after.death"), 1) << "both posts came before the loop ran";
}

} // namespace
} // namespace lumin::foundation
