#pragma once

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/CFNotificationCenter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class NSDictionary;

// The keys of the now-playing information, and the notification the process's
// default centre carries when the track changes.
extern const CFStringRef kMRMediaRemoteNowPlayingInfoTitle;
extern const CFStringRef kMRMediaRemoteNowPlayingInfoArtist;
extern const CFStringRef kMRMediaRemoteNowPlayingInfoArtworkData;
// NSNumber seconds; present only when the player gives them.
extern const CFStringRef kMRMediaRemoteNowPlayingInfoDuration;
extern const CFStringRef kMRMediaRemoteNowPlayingInfoElapsedTime;
extern const CFStringRef kMRMediaRemoteNowPlayingInfoDidChangeNotification;

using MRMediaRemoteGetNowPlayingInfoCompletion = std::function<void(NSDictionary* information)>;

// Calls the completion once, on the given queue, with the information about
// what plays now: a dictionary, empty when nothing plays.
void MRMediaRemoteGetNowPlayingInfo(Borrowed<DispatchQueue> queue,
                                    MRMediaRemoteGetNowPlayingInfoCompletion completion);

namespace lumin::mediaremote {

struct Track {
    std::string title;
    std::string artist;
    std::optional<std::vector<std::uint8_t>> artwork; // encoded image data
};

// How long the track is and how far it has played, in seconds, as far as
// the player says; none: not said.
struct PlaybackTimes {
    std::optional<double> duration;
    std::optional<double> elapsed;
};

// What the process plays. The host owns it and changes it on the main
// thread; requests may come from any thread.
class NowPlaying {
public:
    // Changes the track (none: nothing plays) and its times, and posts the
    // change notification on the default centre.
    static void setTrack(std::optional<Track> track, PlaybackTimes times = {});
    static std::optional<Track> track();
    static PlaybackTimes times();
    // How many requests have been made since the process started.
    static std::size_t requestCount();
};

} // namespace lumin::mediaremote
