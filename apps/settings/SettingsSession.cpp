#include "apps/settings/SettingsSession.h"

#include "apps/common/LineReader.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/uikit/InteractionClock.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <unistd.h>

namespace lumin::apps {

int runSettingsSession(SettingsApp& app, bool live, const std::atomic<bool>& stopRequested,
                       std::function<void(std::function<void()>)> setWakeUp) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::optional<std::string>> lines;
    bool ended = false;
    // In real time the main loop keeps turning while the session waits, so
    // that the clock's timers (a press coming of age under a held finger)
    // fire on time; whatever wakes the session then wakes the loop as well.
    const bool realTime = uikit::InteractionClock::main().followsRealTime();
    dispatch::RunLoop& loop = dispatch::RunLoop::main();
    auto wakeLoop = [&] {
        if (realTime) {
            loop.post([] {});
        }
    };
    setWakeUp([&] {
        std::lock_guard lock(mutex);
        arrived.notify_all();
        wakeLoop();
    });
    LineReader reader(
        STDIN_FILENO,
        [&](std::optional<std::string> line) {
            std::lock_guard lock(mutex);
            lines.push_back(std::move(line));
            arrived.notify_all();
            wakeLoop();
        },
        LineReader::defaultMaxLineBytes,
        [&] {
            std::lock_guard lock(mutex);
            ended = true;
            arrived.notify_all();
            wakeLoop();
        });
    auto ready = [&] {
        std::lock_guard lock(mutex);
        return stopRequested.load() || !lines.empty() || (ended && !live);
    };
    bool turned = false;
    auto turns = loop.addTurnObserver([&] { turned = true; });

    int status = 0;
    bool pending = false; // a change not yet in the outputs
    auto commandWaiting = [&] {
        std::lock_guard lock(mutex);
        return !lines.empty();
    };
    auto writeOutputs = [&] {
        for (const std::string& problem : app.writeOutputs()) {
            std::cerr << "lumin settings: " << problem << "\n";
            status = 1;
        }
    };
    for (std::size_t number = 1;; ++number) {
        while (realTime && !ready()) {
            turned = false;
            loop.runUntil([&] { return turned || ready(); }, std::chrono::seconds(1));
            // A turn with no line to read was the page's own work (a timer
            // under a held finger): show what it did.
            if (turned && !ready()) {
                for (const std::string& problem : app.writeOutputs()) {
                    std::cerr << "lumin settings: " << problem << "\n";
                }
            }
        }
        std::optional<std::string> line;
        {
            std::unique_lock lock(mutex);
            arrived.wait(
                lock, [&] { return stopRequested.load() || !lines.empty() || (ended && !live); });
            if (stopRequested.load() || lines.empty()) {
                break;
            }
            line = std::move(lines.front());
            lines.pop_front();
        }
        if (!line) {
            std::cerr << "lumin settings: line " << number << ": too long, skipped\n";
            continue;
        }
        SettingsCommandParse parsed = parseSettingsCommand(*line);
        if (!parsed.command) {
            std::cerr << "lumin settings: line " << number << ": " << parsed.problem << "\n";
            continue;
        }
        if (std::holds_alternative<QuitCommand>(*parsed.command)) {
            break;
        }
        SettingsApp::Outcome outcome = app.execute(*parsed.command);
        if (!outcome.problem.empty()) {
            std::cerr << "lumin settings: line " << number << ": " << outcome.problem << "\n";
        }
        pending = pending || outcome.changed;
        // A finger that has just landed mostly lifts again at once (a click):
        // give its next phase a moment to come before drawing, so that the
        // lift, and what it changes, is not held up by a picture.
        if (pending && app.fingerDown()) {
            std::unique_lock lock(mutex);
            arrived.wait_for(lock, std::chrono::milliseconds(40),
                             [&] { return stopRequested.load() || !lines.empty(); });
        }
        // A burst of commands (a finger's phases) is drawn once, after its
        // last: drawing after each would hold up the ones behind it.
        if (pending && !commandWaiting()) {
            pending = false;
            writeOutputs();
        }
    }
    if (pending) {
        writeOutputs();
    }
    return status;
}

} // namespace lumin::apps
