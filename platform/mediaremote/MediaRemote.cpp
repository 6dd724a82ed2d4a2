#include "platform/mediaremote/MediaRemote.h"

#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

#include <atomic>
#include <mutex>

const CFStringRef kMRMediaRemoteNowPlayingInfoTitle = CFSTR("kMRMediaRemoteNowPlayingInfoTitle");
const CFStringRef kMRMediaRemoteNowPlayingInfoArtist = CFSTR("kMRMediaRemoteNowPlayingInfoArtist");
const CFStringRef kMRMediaRemoteNowPlayingInfoArtworkData =
    CFSTR("kMRMediaRemoteNowPlayingInfoArtworkData");
const CFStringRef kMRMediaRemoteNowPlayingInfoDuration =
    CFSTR("kMRMediaRemoteNowPlayingInfoDuration");
const CFStringRef kMRMediaRemoteNowPlayingInfoElapsedTime =
    CFSTR("kMRMediaRemoteNowPlayingInfoElapsedTime");
const CFStringRef kMRMediaRemoteNowPlayingInfoDidChangeNotification =
    CFSTR("kMRMediaRemoteNowPlayingInfoDidChangeNotification");

namespace lumin::mediaremote {
namespace {

struct State {
    std::mutex mutex;
    std::optional<Track> track;
    PlaybackTimes times;
    std::atomic<std::size_t> requests{0};
};

State& state() {
    // Never destroyed: a request's completion may still be queued at exit.
    static State* instance = new State;
    return *instance;
}

Ref<NSDictionary> informationOf(const std::optional<Track>& track, const PlaybackTimes& times) {
    foundation::ObjectMap entries;
    if (track) {
        entries.emplace(Ref<NSObject>::retaining(kMRMediaRemoteNowPlayingInfoTitle),
                        NSString::from(track->title));
        entries.emplace(Ref<NSObject>::retaining(kMRMediaRemoteNowPlayingInfoArtist),
                        NSString::from(track->artist));
        if (track->artwork) {
            entries.emplace(Ref<NSObject>::retaining(kMRMediaRemoteNowPlayingInfoArtworkData),
                            NSData::from(*track->artwork));
        }
        if (times.duration) {
            entries.emplace(Ref<NSObject>::retaining(kMRMediaRemoteNowPlayingInfoDuration),
                            NSNumber::numberWithDouble(*times.duration));
        }
        if (times.elapsed) {
            entries.emplace(Ref<NSObject>::retaining(kMRMediaRemoteNowPlayingInfoElapsedTime),
                            NSNumber::numberWithDouble(*times.elapsed));
        }
    }
    return NSDictionary::from(std::move(entries));
}

} // namespace

void NowPlaying::setTrack(std::optional<Track> track, PlaybackTimes times) {
    {
        std::lock_guard lock(state().mutex);
        // Nothing playing has no times.
        state().times = track ? times : PlaybackTimes{};
        state().track = std::move(track);
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(
        kMRMediaRemoteNowPlayingInfoDidChangeNotification, nullptr);
}

std::optional<Track> NowPlaying::track() {
    std::lock_guard lock(state().mutex);
    return state().track;
}

PlaybackTimes NowPlaying::times() {
    std::lock_guard lock(state().mutex);
    return state().times;
}

std::size_t NowPlaying::requestCount() {
    return state().requests.load();
}

} // namespace lumin::mediaremote

void MRMediaRemoteGetNowPlayingInfo(Borrowed<DispatchQueue> queue,
                                    MRMediaRemoteGetNowPlayingInfoCompletion completion) {
    using lumin::mediaremote::NowPlaying;
    lumin::mediaremote::state().requests.fetch_add(1);
    if (!queue || !completion) {
        return;
    }
    Ref<NSDictionary> information = [] {
        // The track and its times as one snapshot.
        std::lock_guard lock(lumin::mediaremote::state().mutex);
        return lumin::mediaremote::informationOf(lumin::mediaremote::state().track,
                                                 lumin::mediaremote::state().times);
    }();
    dispatch_async(queue, [completion = std::move(completion), information] {
        completion(information.get());
    });
}
