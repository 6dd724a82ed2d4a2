// The studio run as a person runs it: `lumin studio` on port 0, its page
// fetched and its events read over HTTP as a browser would, a touch sent on
// the settings picture, and the studio stopped in each way a person stops it.

#include "tests/apps/ToolProcess.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using lumin::testing::DeviceRootFixture;
using lumin::testing::eventually;
using lumin::testing::readFile;
using lumin::testing::RunningTool;
using lumin::testing::TemporaryFolder;
using nlohmann::json;
using ::testing::HasSubstr;

const fs::path exampleScene = LUMIN_EXAMPLE_SCENE;
// Bounds on waiting, not speed goals: three programs start, two of them load
// Lumin's libraries, slowly under the sanitizers.
constexpr auto startUpTime = std::chrono::seconds(60);
constexpr auto changeTime = std::chrono::seconds(30);

// The processes whose parent is this one.
std::vector<pid_t> children() {
    std::vector<pid_t> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid ...: the name may hold blanks and parentheses.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == getpid()) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

class Studio : public ::testing::Test {
protected:
    DeviceRootFixture device;
    // The studio's own temporary folder goes in here, so the test sees it
    // made and removed.
    TemporaryFolder temporary;
    std::unique_ptr<RunningTool> studio;
    int port = 0;

    std::optional<std::string> formerTemporary;

    void TearDown() override {
        if (formerTemporary) {
            setenv("TMPDIR", formerTemporary->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    // The folders the studio made in the temporary folder and left there.
    std::vector<std::string> studioFolders() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(temporary.path())) {
            if (entry.path().filename().string().starts_with("lumin-studio-")) {
                found.push_back(entry.path().filename().string());
            }
        }
        return found;
    }

    void SetUp() override {
        if (const char* former = std::getenv("TMPDIR")) {
            formerTemporary = former;
        }
        // Orphans come to this process, so a stand-in the studio left behind
        // would show up among its children.
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        setenv("TMPDIR", temporary.path().c_str(), 1);
        studio = std::make_unique<RunningTool>(
            std::vector<std::string>{"studio", "--device-root", device.root().string(), "--scene",
                                     exampleScene.string(), "--port", "0"});
        const std::regex address(R"(http://127\.0\.0\.1:([0-9]+)/)");
        // The port is read while the output it was found in still exists.
        ASSERT_TRUE(eventually(
            [&] {
                const std::string out = studio->out();
                std::smatch match;
                if (!std::regex_search(out, match, address)) {
                    return false;
                }
                port = std::stoi(match[1]);
                return true;
            },
            Clock::now() + startUpTime))
            << studio->err();
        ASSERT_THAT(studioFolders(), ::testing::SizeIs(1));
        // Both stand-ins are up once the settings picture and the lock
        // screen's report exist.
        ASSERT_TRUE(eventually(
            [&] {
                const fs::path folder = temporary.path() / studioFolders().front();
                return fs::exists(folder / "settings.png") &&
                       fs::exists(folder / "lockscreen.json");
            },
            Clock::now() + startUpTime));
    }

    httplib::Client client() const {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(std::chrono::seconds(60));
        return client;
    }

    httplib::Headers fromPage() const { return {{"X-Lumin-Studio", "1"}}; }

    int post(const std::string& path, const std::string& body) const {
        auto result = client().Post(path, fromPage(), body, "application/octet-stream");
        return result ? result->status : -1;
    }

    // The first update event for which `wanted` holds.
    json update(const std::function<bool(const json&)>& wanted) const {
        json found;
        std::string buffer;
        auto result = client().Get("/events", [&](const char* data, std::size_t length) {
            buffer.append(data, length);
            for (std::size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
                const std::string event = buffer.substr(0, end);
                buffer.erase(0, end + 2);
                const std::size_t data = event.find("data: ");
                if (event.starts_with("event: update") && data != std::string::npos) {
                    json parsed = json::parse(event.substr(data + 6), nullptr, false);
                    if (!parsed.is_discarded() && wanted(parsed)) {
                        found = std::move(parsed);
                        return false;
                    }
                }
            }
            return true;
        });
        return found;
    }

    std::string settingsFile() const {
        const fs::path file = device.settingsFile();
        return fs::exists(file) ? readFile(file) : std::string();
    }

    // The studio ends, and nothing of it is left: no process (a stand-in it
    // had not waited for would now be this process's child, if only as a
    // zombie), no folder, and no stand-in's participant file in the device
    // root (a stand-in killed rather than stopped leaves its own).
    void expectGoneWithoutTrace() {
        const std::optional<int> status = studio->waitForExit(std::chrono::seconds(60));
        ASSERT_TRUE(status.has_value()) << studio->err();
        EXPECT_THAT(children(), ::testing::IsEmpty());
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        EXPECT_THAT(studioFolders(), ::testing::IsEmpty());
        const fs::path participants = device.root() / "var/run/notify";
        EXPECT_TRUE(!fs::exists(participants) || fs::is_empty(participants));
    }
};

TEST_F(Studio, ServesThePagePushesPicturesAndTakesTouches) {
    auto page = client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_THAT(page->body, HasSubstr("Lumin Studio"));
    auto foreign = client().Get("/", {{"Host", "evil.example:" + std::to_string(port)}});
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 403);
    EXPECT_EQ(post("/drop", std::string((32u << 20) + 1, 'x')), 413);
    EXPECT_EQ(post("/drop", "no image"), 415);

    // Both pictures, and the settings page's places, arrive as an event.
    const json first = update([](const json& event) {
        return event["lockscreen"]["picture"] > 0 && event["settings"]["picture"] > 0 &&
               event["settings"]["report"].contains("places");
    });
    ASSERT_FALSE(first.is_null());
    for (const char* picture : {"/picture/lockscreen.png", "/picture/settings.png"}) {
        auto png = client().Get(picture);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->status, 200);
        EXPECT_TRUE(png->body.starts_with("\x89PNG")) << picture;
    }
    json widgetsSwitch;
    for (const json& place : first["settings"]["report"]["places"]) {
        if (place["name"] == "colorizeWidgetsSwitch") {
            widgetsSwitch = place["frame"];
        }
    }
    ASSERT_FALSE(widgetsSwitch.is_null());
    const double x = widgetsSwitch[0].get<double>() + widgetsSwitch[2].get<double>() / 2;
    const double y = widgetsSwitch[1].get<double>() + widgetsSwitch[3].get<double>() / 2;

    // A click on the switch, as the page sends it.
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    EXPECT_EQ(post("/touch", "down " + at), 200);
    EXPECT_EQ(post("/touch", "up " + at), 200);
    EXPECT_TRUE(eventually(
        [&] {
            const std::string settings = settingsFile();
            const std::size_t key = settings.find("<key>colorizeWidgets</key>");
            return key != std::string::npos &&
                   settings.substr(key).find("<true/>") < settings.substr(key).find("<key>", 5);
        },
        Clock::now() + changeTime))
        << settingsFile();
    // The lock screen follows through the real settings file and signal.
    const json tinted = update([](const json& event) {
        const json& report = event["lockscreen"]["report"];
        return report.is_object() && !report["widgets"].empty() &&
               !report["widgets"][0]["background"].is_null();
    });
    EXPECT_FALSE(tinted.is_null());

    EXPECT_EQ(post("/stop", ""), 200);
    expectGoneWithoutTrace();
}

// The page's stop is covered above; Ctrl-C in a terminal and a service
// manager's stop end it the same way.
class StudioSignal : public Studio, public ::testing::WithParamInterface<int> {};

TEST_P(StudioSignal, StopsItLeavingNothingBehind) {
    studio->signal(GetParam());
    expectGoneWithoutTrace();
}

INSTANTIATE_TEST_SUITE_P(Signals, StudioSignal, ::testing::Values(SIGINT, SIGTERM));

TEST(StudioCommand, AnUnknownDeviceIsRefusedBeforeAnythingStarts) {
    DeviceRootFixture device;
    const lumin::testing::ToolRun run = lumin::testing::runTool(
        {"studio", "--device-root", device.root().string(), "--device", "iphone12"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumin studio: unknown device iphone12: choose one of se2, 8, 8plus, 11, "
                       "11pro, 11promax\n");
    EXPECT_EQ(run.out, "") << "no address: nothing is served";
    EXPECT_TRUE(children().empty());
}

} // namespace
