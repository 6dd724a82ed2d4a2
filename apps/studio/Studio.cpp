#include "apps/studio/Studio.h"

#include "apps/common/CommandLine.h"
#include "apps/common/DefaultDeviceRoot.h"
#include "apps/common/StopSignals.h"
#include "apps/springboard/Scene.h"
#include "apps/studio/ChildProcess.h"
#include "apps/studio/DroppedImages.h"
#include "apps/studio/StudioOutputs.h"
#include "apps/studio/StudioRequests.h"
#include "platform/uikit/DeviceModel.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <httplib.h>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

namespace lumin::apps {
namespace {

// A folder of the studio's own for the pictures, reports and dropped files,
// removed with everything in it.
class StudioFolder {
public:
    StudioFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumin-studio-XXXXXX");
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~StudioFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    StudioFolder(const StudioFolder&) = delete;
    StudioFolder& operator=(const StudioFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The images a scene names that may stand for a track's artwork, each once,
// the track's own first.
std::vector<StudioArtwork> artworksOf(const Scene& scene) {
    std::vector<StudioArtwork> artworks;
    std::set<std::filesystem::path> seen;
    auto add = [&](const std::optional<std::filesystem::path>& file) {
        if (file && seen.insert(*file).second) {
            artworks.push_back({file->filename().string(), *file});
        }
    };
    if (scene.nowPlaying) {
        add(scene.nowPlaying->artwork);
    }
    for (const Scene::Notification& notification : scene.notifications) {
        add(notification.icon);
    }
    for (const Scene::Widget& widget : scene.widgets) {
        add(widget.icon);
    }
    return artworks;
}

// One line of JSON for the page: the report as the stand-in wrote it, or
// null before there is one or when it does not read.
nlohmann::json reportJson(const std::shared_ptr<const std::string>& text) {
    if (!text) {
        return nullptr;
    }
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    return parsed.is_discarded() ? nlohmann::json(nullptr) : parsed;
}

std::string updateEvent(const StudioOutputs& outputs) {
    nlohmann::json event;
    auto side = [&](const char* name, StudioOutput picture, StudioOutput report) {
        event[name] = {{"picture", outputs.latest(picture).second},
                       {"report", reportJson(outputs.latest(report).first)}};
    };
    side("lockscreen", StudioOutput::LockScreenPicture, StudioOutput::LockScreenReport);
    side("settings", StudioOutput::SettingsPicture, StudioOutput::SettingsReport);
    return "event: update\ndata: " + event.dump() + "\n\n";
}

StudioRequest requestOf(const httplib::Request& request) {
    StudioRequest plain;
    plain.method = request.method;
    plain.path = request.path;
    plain.host = request.get_header_value("Host");
    if (request.has_header("Origin")) {
        plain.origin = request.get_header_value("Origin");
    }
    plain.fromPage = request.has_header("X-Lumin-Studio");
    plain.body = request.body;
    return plain;
}

} // namespace

void configureStudioCommand(CLI::App& command, StudioOptions& options, int& exitCode) {
    options.deviceRoot = defaultDeviceRoot();
    command.add_option("--device-root", options.deviceRoot,
                       "The device root both stand-ins run on (default: $LUMIN_DEVICE_ROOT, else "
                       "the build's)");
    command.add_option("--scene", options.scene, "The lock screen's scene (JSON)");
    command.add_option("--device", options.device,
                       "The phone the lock screen is drawn for (see lumin springboard --help)");
    command.add_option("--port", options.port,
                       "The port on 127.0.0.1 to serve the page at (0, the default: any free one)");
    command.callback([&options, &exitCode] { exitCode = runStudio(options); });
}

namespace {

struct StopRequest {
    std::atomic<bool> requested{false};
    std::mutex mutex;
    std::condition_variable changed;

    void request() {
        std::lock_guard lock(mutex);
        requested = true;
        changed.notify_all();
    }
};

// Everything the studio holds lives in here, so that it is all ended and
// removed before a stop signal ends the process.
int serve(const StudioOptions& options, StopRequest& stop) {
    auto requestStop = [&] {
        stop.request();
    };

    std::vector<StudioArtwork> artworks;
    std::string style = "light"; // both stand-ins' display default
    if (options.scene) {
        SceneRead read = readSceneFile(*options.scene);
        if (!read.scene) {
            std::cerr << "lumin studio: " << read.problem << "\n";
            return 1;
        }
        artworks = artworksOf(*read.scene);
        if (read.scene->style == UIUserInterfaceStyleDark) {
            style = "dark";
        }
    }
    if (options.device && !uikit::deviceModelNamed(*options.device)) {
        std::cerr << "lumin studio: unknown device " << *options.device << ": choose one of "
                  << uikit::deviceModelNames() << "\n";
        return 1;
    }
    if (!std::filesystem::is_directory(options.deviceRoot)) {
        std::cerr << "lumin studio: " << options.deviceRoot.string()
                  << ": the device root does not exist\n";
        return 1;
    }
    StudioFolder folder;
    if (folder.path().empty()) {
        std::cerr << "lumin studio: cannot make a folder for the pictures: " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    StudioOutputs outputs(folder.path());
    auto output = [&](StudioOutput which) {
        return (folder.path() / studioOutputFileName(which)).string();
    };

    const std::filesystem::path tools =
        std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string root = std::filesystem::absolute(options.deviceRoot).string();
    std::vector<std::string> springBoardWords{"--device-root",
                                              root,
                                              "--live",
                                              "--render",
                                              output(StudioOutput::LockScreenPicture),
                                              "--report",
                                              output(StudioOutput::LockScreenReport)};
    if (options.device) {
        springBoardWords.push_back("--device");
        springBoardWords.push_back(*options.device);
    }
    if (options.scene) {
        springBoardWords.push_back("--scene");
        springBoardWords.push_back(std::filesystem::absolute(*options.scene).string());
    }
    ChildProcess springBoard(tools / "lumin-springboard", springBoardWords);
    ChildProcess settings(tools / "lumin-settings",
                          {"--device-root", root, "--style", style, "--live", "--real-time",
                           "--render", output(StudioOutput::SettingsPicture), "--report",
                           output(StudioOutput::SettingsReport)});
    if (!springBoard.started() || !settings.started()) {
        return 1;
    }
    // Both draw at once when they start; ask again so the page has pictures
    // even if they started before the folder was watched.
    springBoard.send("render");
    springBoard.send("report");

    DroppedImages drops(folder.path());
    httplib::Server server;
    const int port = options.port == 0
                         ? server.bind_to_any_port("127.0.0.1")
                         : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port <= 0) {
        std::cerr << "lumin studio: cannot listen on 127.0.0.1:" << options.port << ": "
                  << std::strerror(errno) << "\n";
        return 1;
    }
    StudioRequests requests(
        static_cast<std::uint16_t>(port), artworks,
        StudioActions{[&](const std::string& line) { springBoard.send(line); },
                      [&](const std::string& line) { settings.send(line); },
                      [&](std::span<const std::uint8_t> bytes) { return drops.keep(bytes); },
                      requestStop});

    server.set_payload_max_length(largestDrop + 1);
    server.set_pre_routing_handler(
        [&](const httplib::Request& request, httplib::Response& response) {
            if (auto refused = requests.refusal(requestOf(request))) {
                response.status = refused->status;
                response.set_content(refused->body, refused->contentType);
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    auto relay = [&](const httplib::Request& request, httplib::Response& response) {
        StudioResponse answer = requests.handle(requestOf(request));
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType);
    };
    for (const char* path : {"/", "/studio.css", "/studio.js", "/state"}) {
        server.Get(path, relay);
    }
    server.Post(R"(/[a-z]+)", relay);
    auto picture = [&](StudioOutput which) {
        return [&, which](const httplib::Request&, httplib::Response& response) {
            auto [bytes, version] = outputs.latest(which);
            if (!bytes) {
                response.status = 404;
                return;
            }
            response.set_header("Cache-Control", "no-store");
            response.set_content(*bytes, "image/png");
        };
    };
    server.Get("/picture/lockscreen.png", picture(StudioOutput::LockScreenPicture));
    server.Get("/picture/settings.png", picture(StudioOutput::SettingsPicture));
    // Server-Sent Events: an update at once, then at each change. A comment
    // every few seconds finds a page that has gone.
    server.Get("/events", [&](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        auto seen = std::make_shared<std::optional<StudioOutputsSnapshot>>();
        response.set_chunked_content_provider(
            "text/event-stream", [&, seen](std::size_t, httplib::DataSink& sink) {
                StudioOutputsSnapshot now =
                    *seen ? outputs.waitForChange(**seen, std::chrono::seconds(5))
                          : outputs.snapshot();
                if (now.closed) {
                    sink.done();
                    return true;
                }
                std::string event = (*seen && now.versions == (*seen)->versions)
                                        ? std::string(": still here\n\n")
                                        : updateEvent(outputs);
                *seen = now;
                return sink.write(event.data(), event.size());
            });
    });
    std::thread listening([&] { server.listen_after_bind(); });

    std::cout << "Lumin Studio: http://127.0.0.1:" << port << "/" << std::endl;
    int status = 0;
    {
        std::unique_lock lock(stop.mutex);
        while (!stop.requested) {
            stop.changed.wait_for(lock, std::chrono::milliseconds(250));
            if (!stop.requested && (!springBoard.running() || !settings.running())) {
                std::cerr << "lumin studio: a stand-in ended; stopping\n";
                status = 1;
                break;
            }
        }
    }
    outputs.close();
    server.stop();
    listening.join();
    return status;
}

} // namespace

int runStudio(const StudioOptions& options) {
    StopRequest stop;
    // Before any thread: they inherit the blocked stop signals.
    StopSignals signals([&] { stop.request(); });
    // A child gone while the studio writes to it is no reason to end.
    std::signal(SIGPIPE, SIG_IGN);
    const int status = serve(options, stop);
    return signals.endAsStopped(status);
}

} // namespace lumin::apps
