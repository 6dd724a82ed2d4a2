#include "platform/mediaremote/MediaRemote.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

using lumin::dispatch::RunLoop;
using lumin::mediaremote::NowPlaying;
using lumin::mediaremote::PlaybackTimes;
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

TEST(NowPlayingInfo, HoldsTheTimesAsNumbersOnlyWhenGiven) {
    RunLoop::main();
    auto seconds = [](NSDictionary* information, CFStringRef key) -> std::optional<double> {
        const Ref<NSNumber> number = objc::cast<NSNumber>(information->objectForKey(key));
        return number ? std::optional(number->doubleValue()) : std::nullopt;
    };
    struct Case {
        PlaybackTimes times;
        std::optional<double> duration, elapsed;
    } cases[] = {
        {{.duration = 225.5, .elapsed = 83}, 225.5, 83},
        {{.duration = 0, .elapsed = 0}, 0, 0},
        {{.duration = 225, .elapsed = std::nullopt}, 225, std::nullopt},
        {{}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        NowPlaying::setTrack(Track{"Song", "Singer", std::nullopt}, c.times);
        const Ref<NSDictionary> information = ask().information;
        EXPECT_EQ(seconds(information.get(), kMRMediaRemoteNowPlayingInfoDuration), c.duration);
        EXPECT_EQ(seconds(information.get(), kMRMediaRemoteNowPlayingInfoElapsedTime), c.elapsed);
    }
    // A new track without times has none, whatever the last one had.
    NowPlaying::setTrack(Track{"Song", "Singer", std::nullopt}, {.duration = 60, .elapsed = 1});
    NowPlaying::setTrack(Track{"Next", "Singer", std::nullopt});
    EXPECT_FALSE(ask().information->objectForKey(kMRMediaRemoteNowPlayingInfoDuration));
    // Nothing plays: no times either.
    NowPlaying::setTrack(std::nullopt, {.duration = 60, .elapsed = 1});
    EXPECT_EQ(ask().information->count(), 0u);
    NowPlaying::setTrack(std::nullopt);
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
