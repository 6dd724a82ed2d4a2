// The studio's request handling on its own: who may ask, what each request
// becomes on the stand-ins' command lines, and what is refused.

#include "apps/studio/StudioRequests.h"

#include "apps/common/CommandWords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lumin::apps::largestDrop;
using lumin::apps::splitCommandWords;
using lumin::apps::StudioActions;
using lumin::apps::StudioArtwork;
using lumin::apps::StudioRequest;
using lumin::apps::StudioRequests;
using lumin::apps::StudioResponse;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

constexpr std::uint16_t port = 8642;

// Records what the requests hand on; a drop is kept unless it starts with
// "bad".
class Relay : public ::testing::Test {
protected:
    Lines springBoard;
    Lines settings;
    std::size_t dropsKept = 0;
    bool stopped = false;
    StudioRequests requests{
        port,
        {{"cover.png", "/scene/art/cover.png"}, {"it's.png", "/scene/icons/it's.png"}},
        StudioActions{[this](const std::string& line) { springBoard.push_back(line); },
                      [this](const std::string& line) { settings.push_back(line); },
                      [this](std::span<const std::uint8_t> bytes)
                          -> std::variant<std::filesystem::path, std::string> {
                          if (bytes.size() >= 3 && bytes[0] == 'b' && bytes[1] == 'a' &&
                              bytes[2] == 'd') {
                              return std::string("it does not decode");
                          }
                          ++dropsKept;
                          return std::filesystem::path("/studio/drop-1.image");
                      },
                      [this] {
                          stopped = true;
                      }}};

    static StudioRequest fromPage(std::string path, std::string body) {
        StudioRequest request;
        request.method = "POST";
        request.path = std::move(path);
        request.host = "127.0.0.1:" + std::to_string(port);
        request.origin = "http://127.0.0.1:" + std::to_string(port);
        request.fromPage = true;
        request.body = std::move(body);
        return request;
    }
};

TEST_F(Relay, OnlyTheStudiosOwnPageIsAnswered) {
    const std::string here = std::to_string(port);
    struct Case {
        const char* what;
        std::string method;
        std::string host;
        std::optional<std::string> origin;
        bool fromPage;
        int status;
    };
    const Case cases[] = {
        {"the loopback address and port", "GET", "127.0.0.1:" + here, std::nullopt, false, 200},
        {"localhost and the port", "GET", "localhost:" + here, std::nullopt, false, 200},
        {"the page's own POST", "POST", "127.0.0.1:" + here, "http://127.0.0.1:" + here, true, 200},
        {"another port", "GET", "127.0.0.1:8643", std::nullopt, false, 403},
        {"no port", "GET", "127.0.0.1", std::nullopt, false, 403},
        {"another name for the loopback address", "GET", "evil.example:" + here, std::nullopt,
         false, 403},
        {"a name that starts like ours", "GET", "127.0.0.1:" + here + ".evil.example", std::nullopt,
         false, 403},
        {"no Host header", "GET", "", std::nullopt, false, 403},
        {"another site's page", "POST", "127.0.0.1:" + here, "http://evil.example", true, 403},
        {"another port's page", "GET", "127.0.0.1:" + here, "http://127.0.0.1:1", false, 403},
        {"a POST without the page's header", "POST", "127.0.0.1:" + here, std::nullopt, false, 403},
    };
    for (const Case& c : cases) {
        StudioRequest request;
        request.method = c.method;
        request.path = c.method == "GET" ? "/" : "/style";
        request.host = c.host;
        request.origin = c.origin;
        request.fromPage = c.fromPage;
        request.body = "dark";
        const StudioResponse response = requests.handle(request);
        EXPECT_EQ(response.status, c.status) << c.what;
        EXPECT_EQ(requests.refusal(request).has_value(), c.status == 403) << c.what;
    }
    // Only the page's own POST reached the stand-ins.
    EXPECT_THAT(springBoard, ElementsAre("style dark"));
    EXPECT_THAT(settings, ElementsAre("style dark"));
}

TEST_F(Relay, RequestsBecomeTheStandInsCommands) {
    struct Case {
        const char* path;
        std::string body;
        int status;
        Lines springBoard;
        Lines settings;
    };
    const Case cases[] = {
        {"/touch", "down 10 20.5", 200, {}, {"touch down 10 20.5"}},
        {"/touch", "move -3.25 900", 200, {}, {"touch move -3.25 900"}},
        {"/touch", "up 0 0", 200, {}, {"touch up 0 0"}},
        {"/touch", "cancel 1 2", 200, {}, {"touch cancel 1 2"}},
        {"/touch", "hover 1 2", 400, {}, {}},
        {"/touch", "down 1", 400, {}, {}},
        {"/touch", "down nan 2", 400, {}, {}},
        {"/touch", "down 1e400 2", 400, {}, {}},
        {"/touch", "down 20000 2", 400, {}, {}},
        // A second line smuggled in is no touch at all.
        {"/touch", "down 1 2\nquit", 400, {}, {}},
        {"/style", "light", 200, {"style light"}, {"style light"}},
        {"/style", "dark\nquit", 400, {}, {}},
        {"/style", "sepia", 400, {}, {}},
        {"/track", "none", 200, {"track none"}, {}},
        {"/track", "0", 200, {"track '/scene/art/cover.png'"}, {}},
        {"/track", "1", 200, {"track '/scene/icons/it'\\''s.png'"}, {}},
        {"/track", "2", 400, {}, {}},
        {"/track", "-1", 400, {}, {}},
        {"/track", "/etc/passwd", 400, {}, {}},
        {"/bulletin",
         R"({"kind": "diva", "title": "It's", "message": "a b"})",
         200,
         {"bulletin diva 'It'\\''s' 'a b'"},
         {}},
        {"/bulletin",
         R"({"kind": "fake", "title": "", "message": "\"x\" \\ y"})",
         200,
         {R"(bulletin fake '' '"x" \ y')"},
         {}},
        {"/bulletin", R"({"kind": "fake", "title": "a\nquit", "message": "m"})", 400, {}, {}},
        {"/bulletin", R"({"kind": "other", "title": "t", "message": "m"})", 400, {}, {}},
        {"/bulletin", R"({"kind": "fake", "title": 3, "message": "m"})", 400, {}, {}},
        {"/bulletin", R"({"kind": "fake", "title": "t"})", 400, {}, {}},
        {"/bulletin", "fake t m", 400, {}, {}},
        {"/drop", "an image", 200, {"track '/studio/drop-1.image'"}, {}},
        {"/drop", "bad bytes", 415, {}, {}},
        {"/reboot", "", 404, {}, {}},
    };
    for (const Case& c : cases) {
        springBoard.clear();
        settings.clear();
        const StudioResponse response = requests.handle(fromPage(c.path, c.body));
        EXPECT_EQ(response.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(springBoard, c.springBoard) << c.path << " " << c.body;
        EXPECT_EQ(settings, c.settings) << c.path << " " << c.body;
    }
    EXPECT_FALSE(stopped);
}

TEST_F(Relay, ARefusedDropSaysWhyOnThePage) {
    struct Case {
        std::size_t size;
        char first;
        int status;
        const char* says;
        std::size_t kept;
    };
    const Case cases[] = {
        {largestDrop + 1, 'x', 413, "larger than 32 MiB", 0},
        {largestDrop, 'x', 200, "", 1},
        {100, 'b', 415, "it does not decode", 0},
    };
    for (const Case& c : cases) {
        dropsKept = 0;
        std::string body(c.size, 'a');
        body[0] = c.first;
        if (c.first == 'b') {
            body.replace(0, 3, "bad");
        }
        const StudioResponse response = requests.handle(fromPage("/drop", body));
        EXPECT_EQ(response.status, c.status) << c.size;
        EXPECT_THAT(response.body, HasSubstr(c.says)) << c.size;
        EXPECT_EQ(dropsKept, c.kept) << c.size;
    }
}

TEST_F(Relay, TheStopRequestStopsAndThePageIsServed) {
    EXPECT_EQ(requests.handle(fromPage("/stop", "")).status, 200);
    EXPECT_TRUE(stopped);
    StudioRequest get = fromPage("/", "");
    get.method = "GET";
    for (const char* path : {"/", "/studio.css", "/studio.js", "/state"}) {
        get.path = path;
        const StudioResponse response = requests.handle(get);
        EXPECT_EQ(response.status, 200) << path;
        EXPECT_FALSE(response.body.empty()) << path;
    }
    get.path = "/state";
    EXPECT_EQ(requests.handle(get).body, R"({"artworks":["cover.png","it's.png"],"scale":3})");
    get.path = "/etc/passwd";
    EXPECT_EQ(requests.handle(get).status, 404);
}

TEST(QuoteWord, EveryWordReadsBackAsItself) {
    const std::string words[] = {"",      "plain", "two words",      "it's",      "'''",    "\\",
                                 "a\\'b", "\"q\"", "#not a comment", "tab\there", "ünïcode"};
    for (const std::string& word : words) {
        const auto split = splitCommandWords("track " + StudioRequests::quoteWord(word));
        EXPECT_EQ(split.problem, "") << word;
        EXPECT_THAT(split.words, ElementsAre("track", word)) << word;
    }
}

} // namespace
