#include "apps/studio/StudioRequests.h"

#include "apps/studio/StudioPage.h"

#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lumin::apps {
namespace {

StudioResponse answer(int status, std::string body) {
    return StudioResponse{status, "text/plain; charset=utf-8", std::move(body)};
}

std::optional<double> finiteNumber(std::string_view word) {
    double value = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || stop != word.data() + word.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    return words;
}

// Text for a command line: no control characters (a newline would end the
// command and start another), and not so long that a line is refused.
bool fitsALine(std::string_view text) {
    constexpr std::size_t longest = 4096;
    return text.size() <= longest && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}

std::string number(double value) {
    std::ostringstream out;
    out.precision(10);
    out << value;
    return out.str();
}

} // namespace

StudioRequests::StudioRequests(std::uint16_t port, std::vector<StudioArtwork> artworks,
                               StudioActions actions)
    : port_(port), artworks_(std::move(artworks)), actions_(std::move(actions)) {}

std::string StudioRequests::quoteWord(std::string_view word) {
    // Inside single quotes every character stands for itself; a quote
    // itself closes them, is given escaped, and opens them again.
    std::string out = "'";
    for (char c : word) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

bool StudioRequests::allowedHost(std::string_view host) const {
    const std::string port = ":" + std::to_string(port_);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

std::optional<StudioResponse> StudioRequests::refusal(const StudioRequest& request) const {
    if (!allowedHost(request.host)) {
        return answer(
            403, "refused: the studio answers only at 127.0.0.1:" + std::to_string(port_) + "\n");
    }
    if (request.origin) {
        const std::string port = ":" + std::to_string(port_);
        if (*request.origin != "http://127.0.0.1" + port &&
            *request.origin != "http://localhost" + port) {
            return answer(403, "refused: a request from another site's page\n");
        }
    }
    if (request.method == "POST" && !request.fromPage) {
        return answer(403, "refused: not from the studio's page\n");
    }
    return std::nullopt;
}

StudioResponse StudioRequests::handle(const StudioRequest& request) const {
    if (std::optional<StudioResponse> refused = refusal(request)) {
        return *refused;
    }
    if (request.method == "GET") {
        if (const StudioPageFile* file = studioPageFile(request.path)) {
            return StudioResponse{200, std::string(file->contentType), std::string(file->text)};
        }
        if (request.path == "/state") {
            nlohmann::json state;
            state["artworks"] = nlohmann::json::array();
            for (const StudioArtwork& artwork : artworks_) {
                state["artworks"].push_back(artwork.name);
            }
            state["scale"] = pictureScale;
            return StudioResponse{200, "application/json", state.dump()};
        }
        return answer(404, "no such page\n");
    }
    if (request.method != "POST") {
        return answer(405, "the studio takes GET and POST only\n");
    }
    using Handler = StudioResponse (StudioRequests::*)(const std::string&) const;
    static constexpr std::pair<std::string_view, Handler> handlers[] = {
        {"/touch", &StudioRequests::touch},
        {"/style", &StudioRequests::style},
        {"/track", &StudioRequests::track},
        {"/drop", &StudioRequests::drop},
        {"/bulletin", &StudioRequests::bulletin}};
    for (const auto& [path, handler] : handlers) {
        if (request.path == path) {
            return (this->*handler)(request.body);
        }
    }
    if (request.path == "/stop") {
        actions_.stop();
        return answer(200, "stopping\n");
    }
    return answer(404, "no such action\n");
}

StudioResponse StudioRequests::touch(const std::string& body) const {
    const std::vector<std::string_view> words = wordsOf(body);
    static constexpr std::array<std::string_view, 4> phases{"down", "move", "up", "cancel"};
    if (words.size() != 3 || std::find(phases.begin(), phases.end(), words[0]) == phases.end()) {
        return answer(400, "a touch is down, move, up or cancel, then X Y\n");
    }
    const std::optional<double> x = finiteNumber(words[1]);
    const std::optional<double> y = finiteNumber(words[2]);
    // A pointer reaches only the picture; a little beyond its edges is
    // still a finger sliding off the screen.
    constexpr double reach = 10000;
    if (!x || !y || std::abs(*x) > reach || std::abs(*y) > reach) {
        return answer(400, "a touch's X and Y are numbers of points on the screen\n");
    }
    actions_.toSettings("touch " + std::string(words[0]) + " " + number(*x) + " " + number(*y));
    return answer(200, "");
}

StudioResponse StudioRequests::style(const std::string& body) const {
    const std::vector<std::string_view> words = wordsOf(body);
    if (words.size() != 1 || (words[0] != "light" && words[0] != "dark")) {
        return answer(400, "the style is light or dark\n");
    }
    const std::string line = "style " + std::string(words[0]);
    actions_.toSpringBoard(line);
    actions_.toSettings(line);
    return answer(200, "");
}

StudioResponse StudioRequests::track(const std::string& body) const {
    const std::vector<std::string_view> words = wordsOf(body);
    if (words.size() == 1 && words[0] == "none") {
        actions_.toSpringBoard("track none");
        return answer(200, "");
    }
    std::size_t index = 0;
    const std::string_view word = words.size() == 1 ? words[0] : std::string_view();
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), index);
    if (word.empty() || error != std::errc() || stop != word.data() + word.size() ||
        index >= artworks_.size()) {
        return answer(400, "a track is none or the number of one of the scene's " +
                               std::to_string(artworks_.size()) + " artworks\n");
    }
    actions_.toSpringBoard("track " + quoteWord(artworks_[index].file.string()));
    return answer(200, "");
}

StudioResponse StudioRequests::drop(const std::string& body) const {
    if (body.size() > largestDrop) {
        return answer(413, "refused: the file is larger than 32 MiB\n");
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(body.data());
    auto kept = actions_.keepDrop(std::span<const std::uint8_t>(bytes, body.size()));
    if (const std::string* problem = std::get_if<std::string>(&kept)) {
        return answer(415, "refused: " + *problem + "\n");
    }
    actions_.toSpringBoard("track " + quoteWord(std::get<std::filesystem::path>(kept).string()));
    return answer(200, "");
}

StudioResponse StudioRequests::bulletin(const std::string& body) const {
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    const char* form = "a bulletin is {\"kind\": \"fake\" or \"diva\", \"title\": TEXT, "
                       "\"message\": TEXT}, without control characters\n";
    if (!parsed.is_object()) {
        return answer(400, form);
    }
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto found = parsed.find(key);
        if (found == parsed.end() || !found->is_string()) {
            return std::nullopt;
        }
        std::string value = found->get<std::string>();
        return fitsALine(value) ? std::optional(value) : std::nullopt;
    };
    const std::optional<std::string> kind = text("kind");
    const std::optional<std::string> title = text("title");
    const std::optional<std::string> message = text("message");
    if (!kind || (*kind != "fake" && *kind != "diva") || !title || !message) {
        return answer(400, form);
    }
    actions_.toSpringBoard("bulletin " + *kind + " " + quoteWord(*title) + " " +
                           quoteWord(*message));
    return answer(200, "");
}

} // namespace lumin::apps
