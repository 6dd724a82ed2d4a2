#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/BBAction.h"
#include "platform/springboard/BBBulletin.h"
#include "platform/springboard/BBServer.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using objc::sel;

namespace {

enum class Initialiser { WithQueue, WithQueueAndCollaborators };

void PrintTo(Initialiser initialiser, std::ostream* out) {
    *out << (initialiser == Initialiser::WithQueue ? "initWithQueue:"
                                                   : "the nine-argument initialiser");
}

Ref<BBServer> makeServer(Initialiser initialiser, const dispatch_queue_t& queue) {
    Ref<BBServer> blank = objc::alloc<BBServer>();
    Ref<NSObject> made = initialiser == Initialiser::WithQueue
                             ? blank->initWithQueue(queue)
                             : blank->initWithQueue(queue, nullptr, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr, nullptr, nullptr);
    return objc::cast<BBServer>(made);
}

Ref<BBBulletin> bulletinTitled(const char* title) {
    auto bulletin = objc::cast<BBBulletin>(objc::alloc<BBBulletin>()->init());
    bulletin->setTitle(NSString::from(title));
    return bulletin;
}

class BulletinServerInitialisers : public ::testing::TestWithParam<Initialiser> {};

TEST_P(BulletinServerInitialisers, SetUpTheServerOnItsQueueAndAnnounceTheQueue) {
    dispatch_queue_t queue = dispatch_queue_create("test.bbserver", DISPATCH_QUEUE_SERIAL);
    EXPECT_FALSE(__BBServerQueue.load());
    Ref<BBServer> server = makeServer(GetParam(), queue);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->queue(), queue);
    EXPECT_EQ(__BBServerQueue.load(), queue);
    // The variable holds the queue weakly: it goes with its last owner.
    server = nullptr;
    queue = nullptr;
    EXPECT_FALSE(__BBServerQueue.load());
}

INSTANTIATE_TEST_SUITE_P(Both, BulletinServerInitialisers,
                         ::testing::Values(Initialiser::WithQueue,
                                           Initialiser::WithQueueAndCollaborators),
                         [](const auto& info) {
                             return info.param == Initialiser::WithQueue
                                        ? std::string("WithQueue")
                                        : std::string("WithQueueAndCollaborators");
                         });

// Hook slots of the test's own, one per initialiser, to show that neither
// initialiser goes through the other.
Ref<NSObject> (*originalInitWithQueue)(id, SEL, DispatchQueue*) = nullptr;
int initWithQueueHookRuns = 0;
Ref<NSObject> countingInitWithQueue(id self, SEL cmd, DispatchQueue* queue) {
    ++initWithQueueHookRuns;
    return originalInitWithQueue(self, cmd, queue);
}

TEST(BulletinServer, TheLongInitialiserDoesNotGoThroughTheShortOne) {
    MSHookMessageEx(objc_getClass("BBServer"), sel<"initWithQueue:">(), &countingInitWithQueue,
                    &originalInitWithQueue);
    dispatch_queue_t queue = dispatch_queue_create("test.bbserver", DISPATCH_QUEUE_SERIAL);
    makeServer(Initialiser::WithQueueAndCollaborators, queue);
    EXPECT_EQ(initWithQueueHookRuns, 0);
    makeServer(Initialiser::WithQueue, queue);
    EXPECT_EQ(initWithQueueHookRuns, 1);
}

void (*originalServerDealloc)(id, SEL) = nullptr;
std::vector<const NSObject*> destroyedServers;
void recordingServerDealloc(id self, SEL cmd) {
    destroyedServers.push_back(self);
    originalServerDealloc(self, cmd);
}

TEST(BulletinServer, DeallocIsAHookableMessageSentWhenTheServerGoes) {
    MSHookMessageEx(objc_getClass("BBServer"), sel<"dealloc">(), &recordingServerDealloc,
                    &originalServerDealloc);
    dispatch_queue_t queue = dispatch_queue_create("test.bbserver", DISPATCH_QUEUE_SERIAL);
    Ref<BBServer> server = makeServer(Initialiser::WithQueue, queue);
    const NSObject* identity = server.get();
    WeakRef<BBServer> weak(server);
    EXPECT_TRUE(destroyedServers.empty());
    server = nullptr;
    EXPECT_EQ(destroyedServers, std::vector<const NSObject*>{identity});
    EXPECT_FALSE(weak.lock());
    // Other objects' dealloc does not run the server's hook.
    objc::make<BBBulletin>();
    EXPECT_EQ(destroyedServers.size(), 1u);
}

struct Delivery {
    Ref<BBBulletin> bulletin;
    unsigned long long destinations;
    bool onServerQueue;
};

TEST(BulletinServer, PublishingOnItsQueueRecordsTheBulletinAndHandsItToTheSink) {
    dispatch_queue_t queue = dispatch_queue_create("test.bbserver", DISPATCH_QUEUE_SERIAL);
    Ref<BBServer> server = makeServer(Initialiser::WithQueue, queue);
    std::mutex mutex;
    std::vector<Delivery> delivered;
    server->setBulletinSink([&](const Ref<BBBulletin>& bulletin, unsigned long long destinations) {
        std::lock_guard lock(mutex);
        delivered.push_back({bulletin, destinations, queue->isCurrent()});
    });
    Ref<BBBulletin> first = bulletinTitled("first");
    Ref<BBBulletin> second = bulletinTitled("second");
    dispatch_sync(queue, [&] {
        server->publishBulletin(first, 14);
        server->publishBulletin(second, 2);
        server->publishBulletin(nullptr, 14); // nothing to publish
    });

    std::vector<BBServer::Publication> published = server->publishedBulletins();
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[0].bulletin, first);
    EXPECT_EQ(published[0].destinations, 14u);
    EXPECT_TRUE(published[0].sentOnServerQueue);
    EXPECT_EQ(published[1].bulletin, second);
    EXPECT_EQ(published[1].destinations, 2u);
    std::lock_guard lock(mutex);
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].bulletin, first);
    EXPECT_TRUE(delivered[0].onServerQueue);
    EXPECT_EQ(delivered[1].bulletin, second);
}

TEST(BulletinServer, APublishSentFromElsewhereIsMovedOntoTheQueueAndMarked) {
    dispatch_queue_t queue = dispatch_queue_create("test.bbserver", DISPATCH_QUEUE_SERIAL);
    Ref<BBServer> server = makeServer(Initialiser::WithQueue, queue);
    bool sinkOnServerQueue = false;
    server->setBulletinSink([&](const Ref<BBBulletin>&, unsigned long long) {
        sinkOnServerQueue = queue->isCurrent();
    });
    server->publishBulletin(bulletinTitled("stray"), 14);
    std::vector<BBServer::Publication> published = server->publishedBulletins();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_FALSE(published[0].sentOnServerQueue);
    EXPECT_TRUE(sinkOnServerQueue);
}

TEST(Bulletin, KeepsEveryPropertyItIsGiven) {
    auto bulletin = objc::cast<BBBulletin>(objc::alloc<BBBulletin>()->init());
    ASSERT_TRUE(bulletin);
    EXPECT_FALSE(bulletin->title());
    EXPECT_FALSE(bulletin->defaultAction());
    Ref<NSDate> date = NSDate::from(12345.5);
    Ref<BBAction> action =
        BBAction::actionWithLaunchBundleID(NSString::from("com.apple.Music"), nullptr);
    bulletin->setTitle(NSString::from("Tïtle"));
    bulletin->setMessage(NSString::from("Body"));
    bulletin->setSectionID(NSString::from("com.apple.Music"));
    bulletin->setBulletinID(NSString::from("b"));
    bulletin->setRecordID(NSString::from("r"));
    bulletin->setPublisherBulletinID(NSString::from("p"));
    bulletin->setDate(date);
    bulletin->setDefaultAction(action);
    EXPECT_EQ(bulletin->title()->utf8(), "Tïtle");
    EXPECT_EQ(bulletin->message()->utf8(), "Body");
    EXPECT_EQ(bulletin->sectionID()->utf8(), "com.apple.Music");
    EXPECT_EQ(bulletin->bulletinID()->utf8(), "b");
    EXPECT_EQ(bulletin->recordID()->utf8(), "r");
    EXPECT_EQ(bulletin->publisherBulletinID()->utf8(), "p");
    EXPECT_EQ(bulletin->date(), date);
    EXPECT_EQ(bulletin->defaultAction(), action);
    bulletin->setDefaultAction(nullptr);
    EXPECT_FALSE(bulletin->defaultAction());
}

TEST(Action, LaunchesTheAppItWasMadeFor) {
    Ref<BBAction> plain =
        BBAction::actionWithLaunchBundleID(NSString::from("com.apple.MobileSMS"), nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->launchBundleID()->utf8(), "com.apple.MobileSMS");
    EXPECT_FALSE(plain->hasCallblock());
    Ref<BBAction> withBlock =
        BBAction::actionWithLaunchBundleID(NSString::from("com.apple.Music"), [] {});
    EXPECT_TRUE(withBlock->hasCallblock());
}

using BulletinServerDeathTest = ::testing::Test;

TEST_F(BulletinServerDeathTest, ObjectsOfTheWrongClassAreRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dispatch_queue_t queue = dispatch_queue_create("test.bbserver", DISPATCH_QUEUE_SERIAL);
    Ref<BBServer> server = makeServer(Initialiser::WithQueue, queue);
    EXPECT_DEATH((objc::send<void(NSObject*, unsigned long long)>(
                     server.get(), sel<"publishBulletin:destinations:">(),
                     NSString::from("x").get(), 14ULL)),
                 "publishBulletin:destinations: was given an instance of NSString");
    EXPECT_DEATH(objc::send<void(NSObject*)>(objc::make<BBBulletin>().get(),
                                             sel<"setDefaultAction:">(), NSString::from("x").get()),
                 "setDefaultAction: was given an instance of NSString, not a BBAction");
    EXPECT_DEATH(objc::alloc<BBServer>()->initWithQueue(nullptr), "without a queue");
}

} // namespace
