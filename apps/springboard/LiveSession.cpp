#include "apps/springboard/LiveSession.h"

#include "apps/common/LineReader.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/springboard/BBBulletin.h"
#include "platform/springboard/BBServer.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace lumin::apps {
namespace {

// The bulletin server's destinations of a notification: the lock screen,
// the notification centre and the alert.
constexpr unsigned long long notificationDestinations = 14;

using BulletinFunction = void (*)(const char* title, const char* message);

} // namespace

LiveSession::LiveSession(LockScreenStage& stage, SpringBoardHost& host, const StageOutputs& outputs)
    : stage_(stage), host_(host), outputs_(outputs),
      bulletinCallerQueue_(
          dispatch_queue_create("lumin.springboard.bulletin-caller", DISPATCH_QUEUE_SERIAL)) {}

void LiveSession::complain(const std::string& problem) const {
    std::fprintf(stderr, "lumin springboard: line %d: %s\n", lineNumber_, problem.c_str());
}

void LiveSession::writeOutputs() const {
    for (const std::string& problem : outputs_.writeAll(stage_)) {
        std::fprintf(stderr, "lumin springboard: %s\n", problem.c_str());
    }
}

void LiveSession::handleLine(const std::optional<std::string>& line) {
    ++lineNumber_;
    if (!line) {
        complain("longer than " + std::to_string(LineReader::defaultMaxLineBytes) +
                 " bytes; skipped");
        return;
    }
    LiveCommandParse parsed = parseLiveCommand(*line);
    if (!parsed.command) {
        complain(parsed.problem);
        return;
    }
    std::visit([this](const auto& command) { execute(command); }, *parsed.command);
}

void LiveSession::execute(const TrackCommand& command) {
    if (!command.artworkFile) {
        stage_.setTrack(std::nullopt);
        noteChange();
        finishThrough({});
        return;
    }
    lumin::Result<SceneImage> artwork = readSceneImage(*command.artworkFile);
    if (!artwork) {
        complain(artwork.error().message);
        return;
    }
    // A new artwork for what plays, or a track named after its file.
    std::optional<mediaremote::Track> track = mediaremote::NowPlaying::track();
    if (!track) {
        track =
            mediaremote::Track{.title = std::filesystem::path(*command.artworkFile).stem().string(),
                               .artist = {},
                               .artwork = {}};
    }
    track->artwork = std::move(artwork.value().bytes);
    stage_.setTrack(std::move(track));
    noteChange();
    // Lumin asks for the artwork's information on the main queue.
    finishThrough({});
}

void LiveSession::execute(const StyleCommand& command) {
    stage_.setStyle(command.style);
    noteChange();
    finishThrough({});
}

void LiveSession::execute(const NotifyCommand& command) {
    Ref<BBServer> server = host_.bulletinServer();
    if (!server) {
        complain("no bulletin server to publish to");
        return;
    }
    // The app's notification reaches the lock screen as its bulletin, through
    // the server; the sink shows it and notes the change.
    Ref<BBBulletin> bulletin = objc::cast<BBBulletin>(objc::alloc<BBBulletin>()->init());
    bulletin->setSectionID(NSString::from(command.app));
    bulletin->setTitle(NSString::from(command.title));
    bulletin->setMessage(NSString::from(command.message));
    bulletin->setDate(NSDate::date());
    dispatch_async(server->queue(), [server, bulletin] {
        server->publishBulletin(bulletin, notificationDestinations);
    });
    // The server hands the bulletin to the sink, which queues it for the
    // main thread.
    finishThrough({server->queue()});
}

void LiveSession::execute(const BulletinCommand& command) {
    const char* name = command.publisher == BulletinCommand::Publisher::fake ? "fakeNotification"
                                                                             : "divaNotification";
    auto publish = reinterpret_cast<BulletinFunction>(dlsym(RTLD_DEFAULT, name));
    if (!publish) {
        complain(std::string(name) + " is not there: Lumin is not loaded");
        return;
    }
    dispatch_async(bulletinCallerQueue_,
                   [publish, title = command.title, message = command.message] {
                       publish(title.c_str(), message.c_str());
                   });
    // The caller hands the bulletin to the server's queue, whose sink queues
    // it for the main thread.
    Ref<BBServer> server = host_.bulletinServer();
    if (server) {
        finishThrough({bulletinCallerQueue_, server->queue()});
    } else {
        finishThrough({bulletinCallerQueue_});
    }
}

void LiveSession::execute(const RenderCommand&) {
    if (std::string problem = outputs_.writeRender(stage_); !problem.empty()) {
        complain(problem);
    }
}

void LiveSession::execute(const ReportCommand&) {
    if (std::string problem = outputs_.writeReport(stage_); !problem.empty()) {
        complain(problem);
    }
}

void LiveSession::execute(const QuitCommand&) {
    quit_ = true;
}

void LiveSession::finishThrough(std::initializer_list<dispatch_queue_t> queues) {
    // A serial queue runs its work in order: once an empty block has run on
    // it, everything handed to it before has run, and whatever that handed
    // on to the next queue is there.
    for (const dispatch_queue_t& queue : queues) {
        dispatch_sync(queue, [] {});
    }
    stage_.settle();
}

std::optional<std::optional<std::string>> LiveSession::takeLine() {
    std::lock_guard lock(inboxMutex_);
    if (inbox_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> line = std::move(inbox_.front());
    inbox_.pop_front();
    return line;
}

void LiveSession::run(dispatch::RunLoop& loop, const std::atomic<bool>& stopRequested) {
    stage_.settle();
    writeOutputs();
    changed_ = false;

    LineReader input(STDIN_FILENO, [this, &loop](std::optional<std::string> line) {
        {
            std::lock_guard lock(inboxMutex_);
            inbox_.push_back(std::move(line));
        }
        loop.post([] {}); // wakes the loop to take it
    });
    auto stopping = [&] {
        return quit_ || stopRequested.load();
    };
    auto lineWaiting = [this] {
        std::lock_guard lock(inboxMutex_);
        return !inbox_.empty();
    };
    while (!stopping()) {
        // Lines are run here, between turns of the loop, never inside a task:
        // a command's own waits for the loop then cannot start the next one.
        // A day is only a bound on one wait.
        loop.runUntil([&] { return changed_ || stopping() || lineWaiting(); },
                      std::chrono::hours(24));
        while (!stopping()) {
            std::optional<std::optional<std::string>> line = takeLine();
            if (!line) {
                break;
            }
            handleLine(*line);
        }
        if (changed_) {
            // What the change set off (layout passes, the now-playing answer,
            // the tint's animation) runs before the outputs are written.
            stage_.settle();
            changed_ = false;
            writeOutputs();
        }
    }
}

} // namespace lumin::apps
