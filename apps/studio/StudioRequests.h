#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lumin::apps {

// What the studio's page asks of it, and what it answers: plain values, so
// that the rules are tested without a socket.
struct StudioRequest {
    std::string method; // "GET", "POST"
    std::string path;   // without the query
    std::string host;   // the Host header ("" when missing)
    std::optional<std::string> origin;
    bool fromPage = false; // carries the page's own X-Lumin-Studio header
    std::string body;
};

struct StudioResponse {
    int status = 200;
    std::string contentType = "text/plain; charset=utf-8";
    std::string body;
};

// An artwork the page may choose: a name to show and the file the scene
// names (never shown to the page, never taken from it).
struct StudioArtwork {
    std::string name;
    std::filesystem::path file;
};

// What the studio does with a request once it has been checked.
struct StudioActions {
    std::function<void(const std::string& line)> toSpringBoard;
    std::function<void(const std::string& line)> toSettings;
    // Keeps a dropped image file where the SpringBoard stand-in can read it:
    // the file's path, or the message saying why it is refused.
    std::function<std::variant<std::filesystem::path, std::string>(std::span<const std::uint8_t>)>
        keepDrop;
    std::function<void()> stop;
};

// The largest dropped image file taken: far above any artwork, small enough
// that the page cannot make the studio hold much.
inline constexpr std::size_t largestDrop = std::size_t{32} << 20;

// Pixels a point in both pictures: the stand-ins draw at the phone's scale.
inline constexpr int pictureScale = 3;

// The page's requests:
//
//   GET  /, /studio.css, /studio.js  the page
//   GET  /state                      {"artworks": [NAME, ...], "scale": PIXELS_A_POINT}
//   POST /touch     "down|move|up|cancel X Y"     a finger on the settings picture,
//                                                 in points of the screen
//   POST /style     "light" | "dark"              both programs' display style
//   POST /track     "none" | "N"                  nothing playing, or artwork N (from 0)
//   POST /drop      the image file's bytes        play a track with that artwork
//   POST /bulletin  {"kind": "fake"|"diva", "title": T, "message": M}
//   POST /stop                                    end the studio
//
// (the pictures and the event stream are served beside these, after the same
// `allowed` check). Refused: a Host header other than the loopback address
// and the studio's port (127.0.0.1:PORT or localhost:PORT), so that a name
// of some other site made to point at the loopback address reaches nothing;
// an Origin other than the studio's own; and a POST without the page's
// header, which no other site's page can send without asking first (and
// asking is never answered).
class StudioRequests {
public:
    StudioRequests(std::uint16_t port, std::vector<StudioArtwork> artworks, StudioActions actions);

    // The refusal of a request from anywhere but the studio's own page;
    // none for a request that may go on.
    std::optional<StudioResponse> refusal(const StudioRequest& request) const;

    // Checks the request, then answers it.
    StudioResponse handle(const StudioRequest& request) const;

    // A word of a command line of the stand-ins, quoted so that it reads
    // back as itself (see splitCommandWords).
    static std::string quoteWord(std::string_view word);

private:
    StudioResponse touch(const std::string& body) const;
    StudioResponse style(const std::string& body) const;
    StudioResponse track(const std::string& body) const;
    StudioResponse drop(const std::string& body) const;
    StudioResponse bulletin(const std::string& body) const;
    bool allowedHost(std::string_view host) const;

    std::uint16_t port_;
    std::vector<StudioArtwork> artworks_;
    StudioActions actions_;
};

} // namespace lumin::apps
