#include "platform/mediaremote/MediaRemote.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <gtest/gtest.h>
#include <thread>

using lumin::dispatch::RunLoop;
using lumin::mediaremote::NowPlaying;
using lumin::mediaremote::Track;

namespace {

struct Answer {
    int calls = 0;
    bool onMainThread = false;
    Ref<NSDictionary> information;
};

// Asks for the now-playing information on the main queue and runs the main
// loop until the answer came.
Answer ask() {
    Answer answer;
    MRMediaRemoteGetNowPlayingInfo(dispatch_get_main_queue(), [&](NSDictionary* information) {
        ++answer.calls;
        answer.onMainThread = RunLoop::main().isCurrent();
        answer.information = Ref<NSDictionary>::retaining(information);
    });
    EXPECT_EQ(answer.calls, 0) << "the completion runs on the queue, not inside the call";
    RunLoop::main().runUntilIdle();
    return answer;
}

} // namespace

TEST(NowPlayingInfo, IsEmptyWhenNothingPlays) {
    RunLoop::main();
    Answer answer = ask();
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.onMainThread);
    ASSERT_TRUE(answer.information);
    EXPECT_EQ(answer.information->count(), 0u);
}

TEST(NowPlayingInfo, HoldsTheTracksTitleArtistAndArtwork) {
    RunLoop::main();
    NowPlaying::setTrack(Track{"Song", "Singer", std::vector<std::uint8_t>{1, 2, 3}});
    Answer answer = ask();
    EXPECT_EQ(answer.calls, 1);
    auto information = answer.information;
    EXPECT_EQ(
        objc::cast<NSString>(information->objectForKey(kMRMediaRemoteNowPlayingInfoTitle))->utf8(),
        "Song");
    EXPECT_EQ(
        objc::cast<NSString>(information->objectForKey(kMRMediaRemoteNowPlayingInfoArtist))->utf8(),
        "Singer");
    EXPECT_EQ(objc::cast<NSData>(information->objectForKey(kMRMediaRemoteNowPlayingInfoArtworkData))
                  ->bytes(),
              (std::vector<std::uint8_t>{1, 2, 3}));

    NowPlaying::setTrack(Track{"Other", "Singer", std::nullopt});
    EXPECT_FALSE(ask().information->objectForKey(kMRMediaRemoteNowPlayingInfoArtworkData));
}

TEST(NowPlayingInfo, RequestedFromAnotherThreadIsAnsweredOnTheGivenQueue) {
    RunLoop::main();
    bool onMainThread = false;
    int calls = 0;
    std::thread([&] {
        MRMediaRemoteGetNowPlayingInfo(dispatch_get_main_queue(), [&](NSDictionary*) {
            ++calls;
            onMainThread = RunLoop::main().isCurrent();
        });
    }).join();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(NowPlaying::requestCount(), 1u);
}

namespace {
int changes = 0;
class ChangeCounter : public NSObject {
    LUMIN_OBJECT(ChangeCounter, NSObject)
public:
private:
    void changed() { ++changes; }

public:
    // Its messages and named fields.
    using Changed = objc::Message<"changed", &ChangeCounter::changed>;
};
LUMIN_DEFINE_CLASS_NAMED(ChangeCounter, "TestNowPlayingChangeCounter", Changed)
} // namespace

TEST(NowPlayingInfo, AChangeOfTrackIsPostedOnTheDefaultCentre) {
    RunLoop::main();
    auto counter = objc::make<ChangeCounter>();
    NSNotificationCenter::defaultCenter()->addObserver(
        counter, objc::sel<"changed">(), kMRMediaRemoteNowPlayingInfoDidChangeNotification,
        nullptr);
    NowPlaying::setTrack(Track{"Song", "Singer", std::nullopt});
    NowPlaying::setTrack(std::nullopt);
    EXPECT_EQ(changes, 2);
}
