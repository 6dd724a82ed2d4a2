#pragma once

#include "apps/springboard/LiveCommand.h"
#include "apps/springboard/LockScreenStage.h"
#include "apps/springboard/SpringBoardHost.h"
#include "apps/springboard/StageOutputs.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"

#include <atomic>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>

namespace lumin::apps {

// The stand-in in live mode: it keeps its main loop running, takes commands
// from standard input (see LiveCommand.h) and rewrites its outputs after
// changes, once the loop has settled (every layout pass has run and nothing
// is left queued).
//
// Order. Commands run one at a time, in the order of their lines, and each
// is complete before the next line is taken: whatever it handed to another
// queue (a bulletin to the server's queue, Lumin's bulletin functions on a
// caller's queue, the now-playing answer to the main queue) has run and the
// layout passes it caused are done. That holds by construction: after a
// command the session waits through each queue the command touched, in the
// order work flows between them, then runs the main loop until it is idle.
// So `report` and `render` show every command before them, and `quit` (or a
// stop signal) writes the outputs with everything asked for in them.
//
// A change is whatever may change what the views hold: a command that
// changes the scene, a bulletin shown, or a layout request of the injected
// libraries (as after the settings' reload signal, which arrives from
// another process whenever it arrives), which the host reports through
// `noteChange`. The outputs are rewritten once no command is waiting, so a
// burst of commands writes them once.
//
// Main thread only, but for the stdin thread that hands it lines.
class LiveSession {
public:
    LiveSession(LockScreenStage& stage, SpringBoardHost& host, const StageOutputs& outputs);

    // Something changed the views; the outputs are rewritten once the loop
    // has settled.
    void noteChange() { changed_ = true; }

    // Runs one line of standard input to its end (see Order above); none
    // stands for a line that was too long to keep. A line that is no command
    // is reported on standard error with its line number; the session goes on.
    void handleLine(const std::optional<std::string>& line);

    // Reads standard input on a thread of its own and runs the main loop
    // until `quit`, or until `stopRequested` is set (by any thread, which
    // then posts to the loop to wake it): the session stops after the
    // command under way. Standard input ending is no quit: the session runs
    // on until stopped. Before it returns, the outputs show every command
    // that was run.
    void run(dispatch::RunLoop& loop, const std::atomic<bool>& stopRequested);

private:
    void execute(const TrackCommand& command);
    void execute(const StyleCommand& command);
    void execute(const NotifyCommand& command);
    void execute(const BulletinCommand& command);
    void execute(const RenderCommand& command);
    void execute(const ReportCommand& command);
    void execute(const QuitCommand& command);
    void execute(const NoCommand&) {}

    // Waits until the work handed to each queue, in this order, has run,
    // then settles the main loop: the end of a command.
    void finishThrough(std::initializer_list<dispatch_queue_t> queues);
    std::optional<std::optional<std::string>> takeLine();
    void complain(const std::string& problem) const;
    void writeOutputs() const;

    LockScreenStage& stage_;
    SpringBoardHost& host_;
    const StageOutputs& outputs_;
    // Lumin's bulletin functions are called here, off the main thread, as
    // any caller in SpringBoard would call them.
    dispatch_queue_t bulletinCallerQueue_;
    int lineNumber_ = 0;
    bool changed_ = false;
    bool quit_ = false;

    // Lines read but not yet run, from the stdin thread.
    std::mutex inboxMutex_;
    std::deque<std::optional<std::string>> inbox_; // guarded by inboxMutex_
};

} // namespace lumin::apps
