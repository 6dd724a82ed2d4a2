// The two preview functions of the loaded Lumin.dylib, publishing into the
// SpringBoard stand-in's bulletin server.

#include "apps/springboard/SpringBoardHost.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/BBAction.h"
#include "platform/springboard/BBBulletin.h"
#include "platform/springboard/BBServer.h"
#include "tests/tweak/DeviceRootFixture.h"
#include "tests/tweak/LoadedLumin.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using lumin::apps::SpringBoardHost;
using lumin::testing::DeviceRootFixture;
using lumin::testing::LoadedLumin;
using Initialiser = SpringBoardHost::BulletinServerInitialiser;

namespace {

using PreviewFunction = void (*)(const char* title, const char* message);

// The six sections fakeNotification may pick from; every fake bulletin must land in one of them,
// and all six must come up about equally often.
const std::array<std::string, 6> fakeSections{
    "com.apple.MobileSMS", "com.apple.Preferences", "com.apple.Music",
    "com.apple.AppStore",  "com.apple.mobilemail",  "com.apple.mobileslideshow",
};

// What reaches the lock screen: the bulletins the host's sink receives, from
// whichever server queue.
class ReceivedBulletins {
public:
    // Called by the host's sink from whichever server queue publishes, so the vector is touched
    // only under the mutex.
    void add(const Ref<BBBulletin>& bulletin) {
        std::lock_guard lock(mutex_);
        bulletins_.push_back(bulletin);
    }
    // Returns a copy taken under the lock, so callers can inspect it while publishing goes on.
    std::vector<Ref<BBBulletin>> all() const {
        std::lock_guard lock(mutex_);
        return bulletins_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Ref<BBBulletin>> bulletins_;
};

// Runs a call on a thread of its own, as a caller other than SpringBoard's
// main thread would, and returns once it has returned.
void callFromAnotherThread(PreviewFunction function, const char* title, const char* message) {
    // The lambda captures the arguments by reference, which holds because join returns before they
    // go out of scope.
    std::jthread([&] { function(title, message); }).join();
}

class PreviewBulletins : public ::testing::Test {
protected:
    // Looks up the three exports by name in the loaded images, so a missing export fails here with
    // its name rather than crashing at a call.
    void SetUp() override {
        fake = reinterpret_cast<PreviewFunction>(dlsym(RTLD_DEFAULT, "fakeNotification"));
        diva = reinterpret_cast<PreviewFunction>(dlsym(RTLD_DEFAULT, "divaNotification"));
        // Takes a module name and returns the address of the server that module holds, or null;
        // the tests compare it with server pointers.
        heldServerOf = reinterpret_cast<const void* (*)(const char*)>(
            dlsym(RTLD_DEFAULT, "LuminHeldBulletinServer"));
        ASSERT_NE(fake, nullptr) << "fakeNotification is not exported";
        ASSERT_NE(diva, nullptr) << "divaNotification is not exported";
        ASSERT_NE(heldServerOf, nullptr);
        // The sink keeps its own copy of the shared pointer, so the collection stays valid for as
        // long as the sink holds it.
        lumin.host().setBulletinSink(
            [received = received](const Ref<BBBulletin>& bulletin, unsigned long long) {
                received->add(bulletin);
            });
    }

    // WithQueue is the default; the server tests run both initialisers.
    Ref<BBServer> startServer(Initialiser initialiser = Initialiser::WithQueue) {
        return lumin.host().startBulletinServer(initialiser);
    }

    // Members are initialised in declaration order, so device exists before lumin takes its root.
    DeviceRootFixture device;
    LoadedLumin lumin{device.root()};
    std::shared_ptr<ReceivedBulletins> received = std::make_shared<ReceivedBulletins>();
    PreviewFunction fake = nullptr;
    PreviewFunction diva = nullptr;
    const void* (*heldServerOf)(const char* module) = nullptr;
};

// ---- one bulletin per call -------------------------------------------------

struct CallCase {
    const char* name;
    const char* function;
    const char* title;
    const char* message;

    friend void PrintTo(const CallCase& c, std::ostream* out) { *out << c.name; }
};

// ASCII, non-ASCII text with emoji and a newline, and empty texts; each must come back byte for
// byte as UTF-8.
const CallCase callCases[] = {
    {"FakeAscii", "fakeNotification", "Hello", "A preview"},
    {"DivaAscii", "divaNotification", "Hello", "A preview"},
    {"FakeNonAscii", "fakeNotification", "Grüße — 日本語 🎉", "Ça va ? ✓\nsecond line"},
    {"DivaNonAscii", "divaNotification", "Grüße — 日本語 🎉", "Ça va ? ✓\nsecond line"},
    {"DivaEmptyTexts", "divaNotification", "", ""},
};

class PreviewCall : public PreviewBulletins, public ::testing::WithParamInterface<CallCase> {};

// A single call must give exactly one publication. It is sent on the server queue and handed to
// the sink, and it carries the texts, a current date, and the function's own section and action.
TEST_P(PreviewCall, PublishesOneBulletinWithItsTextsSectionActionAndDate) {
    const CallCase& c = GetParam();
    Ref<BBServer> server = startServer();
    auto function = reinterpret_cast<PreviewFunction>(dlsym(RTLD_DEFAULT, c.function));
    ASSERT_NE(function, nullptr);

    // The two timestamps bracket the call, and the date check allows one second on either side of
    // them.
    double before = NSDate::date()->timeIntervalSinceReferenceDate();
    callFromAnotherThread(function, c.title, c.message);
    double after = NSDate::date()->timeIntervalSinceReferenceDate();

    std::vector<BBServer::Publication> published = server->publishedBulletins();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].destinations, 14u);
    // The call came from another thread, yet the publish must run on the server's queue.
    EXPECT_TRUE(published[0].sentOnServerQueue);
    EXPECT_EQ(received->all(), std::vector<Ref<BBBulletin>>{published[0].bulletin});

    const Ref<BBBulletin>& bulletin = published[0].bulletin;
    EXPECT_EQ(bulletin->title()->utf8(), c.title);
    EXPECT_EQ(bulletin->message()->utf8(), c.message);
    ASSERT_TRUE(bulletin->date());
    double date = bulletin->date()->timeIntervalSinceReferenceDate();
    EXPECT_GE(date, before - 1.0);
    EXPECT_LE(date, after + 1.0);

    std::string section = bulletin->sectionID()->utf8();
    // divaNotification always uses the Preferences section with no default action.
    // fakeNotification picks one of the six sections and adds an action that launches that same
    // bundle, without a callblock.
    if (std::string(c.function) == "divaNotification") {
        EXPECT_EQ(section, "com.apple.Preferences");
        EXPECT_FALSE(bulletin->defaultAction());
    } else {
        EXPECT_NE(std::find(fakeSections.begin(), fakeSections.end(), section), fakeSections.end())
            << section;
        Ref<BBAction> action = bulletin->defaultAction();
        ASSERT_TRUE(action);
        EXPECT_EQ(action->launchBundleID()->utf8(), section);
        EXPECT_FALSE(action->hasCallblock());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewCall, ::testing::ValuesIn(callCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten rounds of both functions give 20 bulletins. Their 60 identifiers, three per bulletin, must
// all be non-empty and distinct, so no identifier repeats within a bulletin or across bulletins.
TEST_F(PreviewBulletins, IdentifiersDifferWithinEachBulletinAndAcrossBulletins) {
    Ref<BBServer> server = startServer();
    for (int i = 0; i < 10; ++i) {
        callFromAnotherThread(fake, "t", "m");
        callFromAnotherThread(diva, "t", "m");
    }
    std::vector<BBServer::Publication> published = server->publishedBulletins();
    ASSERT_EQ(published.size(), 20u);
    std::set<std::string> identifiers;
    for (const BBServer::Publication& publication : published) {
        for (const Ref<NSString>& identifier :
             {publication.bulletin->bulletinID(), publication.bulletin->recordID(),
              publication.bulletin->publisherBulletinID()}) {
            ASSERT_TRUE(identifier);
            EXPECT_FALSE(identifier->utf8().empty());
            identifiers.insert(identifier->utf8());
        }
    }
    EXPECT_EQ(identifiers.size(), 3u * published.size());
}

// Six thousand fake calls, made from one other thread, followed by a chi-square check that the six
// sections come up evenly.
TEST_F(PreviewBulletins, FakeSectionsAreEquallyLikely) {
    Ref<BBServer> server = startServer();
    constexpr int calls = 6000;
    std::jthread([&] {
        for (int i = 0; i < calls; ++i) {
            fake("t", "m");
        }
    }).join();
    std::map<std::string, int> counts;
    for (const BBServer::Publication& publication : server->publishedBulletins()) {
        ++counts[publication.bulletin->sectionID()->utf8()];
    }
    // Each section expects 1000; a count of 1050, for example, adds 50 × 50 ÷ 1000 = 2.5 to the
    // statistic.
    double expected = calls / 6.0;
    double chiSquare = 0;
    int total = 0;
    for (const std::string& section : fakeSections) {
        // Indexing the map inserts zero for a section that never occurred, which the next check
        // then reports.
        int count = counts[section];
        EXPECT_GT(count, 0) << section << " never occurred";
        chiSquare += (count - expected) * (count - expected) / expected;
        total += count;
    }
    // Only the six sections are summed, so any bulletin filed under another section leaves the
    // total short of 6000.
    EXPECT_EQ(total, calls) << "a section outside the six occurred";
    // Five degrees of freedom: a fair draw exceeds 35.9 once in a million runs.
    EXPECT_LT(chiSquare, 35.9);
}

// ---- the held server --------------------------------------------------------

class PreviewServers : public PreviewBulletins,
                       public ::testing::WithParamInterface<Initialiser> {};

// Before any server exists, both modules hold none. Each server the host starts becomes the one
// both modules hold, replacing the older one.
TEST_P(PreviewServers, BothModulesHoldTheServerSpringBoardCreatesAndTheNewestWins) {
    EXPECT_EQ(heldServerOf("fakeNotification"), nullptr);
    EXPECT_EQ(heldServerOf("divaNotification"), nullptr);

    Ref<BBServer> first = startServer(GetParam());
    EXPECT_EQ(heldServerOf("fakeNotification"), first.get());
    EXPECT_EQ(heldServerOf("divaNotification"), first.get());
    callFromAnotherThread(fake, "t", "m");
    callFromAnotherThread(diva, "t", "m");
    EXPECT_EQ(first->publishedBulletins().size(), 2u);

    // The module does not keep SpringBoard's server alive.
    WeakRef<BBServer> firstWeak(first);
    // Once the test drops its reference, the first server can go as soon as the host replaces it;
    // the failed lock below confirms that it did.
    first = nullptr;
    Ref<BBServer> second = startServer(GetParam());
    EXPECT_FALSE(firstWeak.lock());
    EXPECT_EQ(heldServerOf("fakeNotification"), second.get());
    EXPECT_EQ(heldServerOf("divaNotification"), second.get());
    callFromAnotherThread(fake, "t", "m");
    callFromAnotherThread(diva, "t", "m");
    EXPECT_EQ(second->publishedBulletins().size(), 2u);
    // The sink saw all four publications, two per server.
    EXPECT_EQ(received->all().size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Initialisers, PreviewServers,
                         ::testing::Values(Initialiser::WithQueue,
                                           Initialiser::WithQueueAndCollaborators),
                         [](const auto& info) {
                             // Names each instance after its initialiser, giving readable test
                             // names.
                             return info.param == Initialiser::WithQueue
                                        ? std::string("WithQueue")
                                        : std::string("WithQueueAndCollaborators");
                         });

// Stopping the host's server destroys it once the test's reference is gone. Both modules then hold
// nothing, and later calls return without publishing, so the sink stays at two.
TEST_F(PreviewBulletins, AfterTheServerIsDestroyedNeitherPublishesAndCallsReturn) {
    Ref<BBServer> server = startServer();
    callFromAnotherThread(fake, "before", "m");
    callFromAnotherThread(diva, "before", "m");
    ASSERT_EQ(received->all().size(), 2u);

    WeakRef<BBServer> weak(server);
    server = nullptr;
    lumin.host().stopBulletinServer();
    EXPECT_FALSE(weak.lock()) << "the server outlived SpringBoard's last reference";
    EXPECT_EQ(heldServerOf("fakeNotification"), nullptr);
    EXPECT_EQ(heldServerOf("divaNotification"), nullptr);

    callFromAnotherThread(fake, "after", "m");
    callFromAnotherThread(diva, "after", "m");
    EXPECT_EQ(received->all().size(), 2u);
}

TEST_F(PreviewBulletins, AServerDestroyedBeforeAnyCallLeavesCallsToReturn) {
    // The returned reference is discarded, so the host holds the only one when it stops the
    // server.
    startServer();
    lumin.host().stopBulletinServer();
    // Neither the server nor its queue is left.
    callFromAnotherThread(fake, "t", "m");
    callFromAnotherThread(diva, "t", "m");
    EXPECT_TRUE(received->all().empty());
}

// A call made while there is no server is dropped, not kept for later: only the two "in time"
// bulletins appear once a server starts.
TEST_F(PreviewBulletins, ACallBeforeTheServerExistsIsDroppedAndALaterOnePublishes) {
    callFromAnotherThread(fake, "too early", "m");
    callFromAnotherThread(diva, "too early", "m");
    EXPECT_TRUE(received->all().empty());

    Ref<BBServer> server = startServer();
    callFromAnotherThread(fake, "in time", "m");
    callFromAnotherThread(diva, "in time", "m");
    std::vector<BBServer::Publication> published = server->publishedBulletins();
    ASSERT_EQ(published.size(), 2u);
    for (const BBServer::Publication& publication : published) {
        EXPECT_EQ(publication.bulletin->title()->utf8(), "in time");
        EXPECT_TRUE(publication.sentOnServerQueue);
    }
}

// A publish in progress keeps its server alive. The release and the stop happen while the sink
// blocks, and the server, still reported as held, goes only when the publish finishes.
TEST_F(PreviewBulletins, APublishKeepsTheServerItReadUntilItIsDone) {
    Ref<BBServer> server = startServer();
    const void* identity = server.get();
    WeakRef<BBServer> weak(server);

    // The sink holds the publish on the server's queue until the test lets go.
    std::mutex mutex;
    std::condition_variable changed;
    bool publishing = false;
    bool letGo = false;
    // Replaces the fixture's sink. It signals that a publish has reached it, then blocks the
    // server queue until letGo is set.
    lumin.host().setBulletinSink([&](const Ref<BBBulletin>&, unsigned long long) {
        std::unique_lock lock(mutex);
        publishing = true;
        changed.notify_all();
        changed.wait(lock, [&] { return letGo; });
    });
    // diva blocks inside its publish, so it runs on a thread of its own that is joined only after
    // the sink is released.
    std::jthread caller([&] { diva("t", "m"); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return publishing; });
    }

    // SpringBoard lets go of its server while the publish is under way.
    server = nullptr;
    // stopBulletinServer has to return while the sink is still blocked on the server's queue, or
    // the test would hang here.
    lumin.host().stopBulletinServer();
    EXPECT_TRUE(weak.lock()) << "the server went while a publish was using it";
    EXPECT_EQ(heldServerOf("divaNotification"), identity);

    {
        std::lock_guard lock(mutex);
        letGo = true;
        changed.notify_all();
    }
    caller.join();
    // The publish held the last reference, so once it ends the server goes and neither module
    // holds it any more.
    EXPECT_FALSE(weak.lock());
    EXPECT_EQ(heldServerOf("fakeNotification"), nullptr);
    EXPECT_EQ(heldServerOf("divaNotification"), nullptr);
}

// ---- many threads -------------------------------------------------------------
// These also run under ThreadSanitizer.

TEST_F(PreviewBulletins, EightThreadsCallingBothFunctionsAtOncePublishEveryBulletinOnce) {
    // 8 threads × 25 rounds × 2 calls gives 400 publications. Each must have a distinct bulletin
    // ID, the 200 from diva must be in Preferences, and the sink must receive all 400.
    Ref<BBServer> server = startServer();
    constexpr int threads = 8;
    constexpr int rounds = 25;
    {
        // Destroying the vector at the end of the block joins every caller, so all publications
        // exist before they are read.
        std::vector<std::jthread> callers;
        for (int t = 0; t < threads; ++t) {
            callers.emplace_back([&] {
                for (int i = 0; i < rounds; ++i) {
                    fake("fake", "m");
                    diva("diva", "m");
                }
            });
        }
    }
    std::vector<BBServer::Publication> published = server->publishedBulletins();
    ASSERT_EQ(published.size(), 2u * threads * rounds);
    std::set<std::string> identifiers;
    int fromDiva = 0;
    for (const BBServer::Publication& publication : published) {
        EXPECT_TRUE(publication.sentOnServerQueue);
        identifiers.insert(publication.bulletin->bulletinID()->utf8());
        if (publication.bulletin->title()->utf8() == "diva") {
            ++fromDiva;
            EXPECT_EQ(publication.bulletin->sectionID()->utf8(), "com.apple.Preferences");
        }
    }
    EXPECT_EQ(fromDiva, threads * rounds);
    EXPECT_EQ(identifiers.size(), published.size());
    EXPECT_EQ(received->all().size(), published.size());
}

// Callers run while the host starts and stops 20 servers. Every call must return, and the sink
// sees at most one bulletin per call, 640 in all, because calls that find no server are dropped.
TEST_F(PreviewBulletins, EightThreadsCallingWhileSpringBoardMakesAndDropsServers) {
    constexpr int threads = 8;
    constexpr int rounds = 40;
    // Counts finished rounds across threads; reaching 8 × 40 = 320 shows that no call hung.
    std::atomic<int> returned{0};
    {
        std::vector<std::jthread> callers;
        for (int t = 0; t < threads; ++t) {
            callers.emplace_back([&] {
                for (int i = 0; i < rounds; ++i) {
                    fake("fake", "m");
                    diva("diva", "m");
                    ++returned;
                }
            });
        }
        for (int i = 0; i < 20; ++i) {
            // Alternates between the two initialisers on each cycle.
            startServer(i % 2 == 0 ? Initialiser::WithQueue
                                   : Initialiser::WithQueueAndCollaborators);
            // Keeps each server up for about a millisecond, so some calls land on it before it
            // stops.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            lumin.host().stopBulletinServer();
        }
    }
    EXPECT_EQ(returned, threads * rounds);
    EXPECT_LE(received->all().size(), 2u * threads * rounds);
}

} // namespace
