#pragma once

#include "apps/springboard/LiveCommand.h"
#include "apps/springboard/LockScreenStage.h"
#include "apps/springboard/SpringBoardHost.h"
#include "apps/springboard/StageOutputs.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/RunLoop.h"

#include <string>

namespace lumin::apps {

// The stand-in in live mode: it keeps its main loop running, takes commands
// from standard input (see LiveCommand.h) and rewrites its outputs after
// every change, once the loop has settled (every layout pass has run and
// nothing is left queued).
//
// A change is whatever may change what the views hold: a command that
// changes the scene, a bulletin shown, or a layout request of the injected
// libraries (as after the settings' reload signal), which the host reports
// through `noteChange`.
//
// Main thread only, but for the stdin thread that hands it lines through
// the main loop.
class LiveSession {
public:
    LiveSession(LockScreenStage& stage, SpringBoardHost& host, const StageOutputs& outputs);

    // Something changed the views; the outputs are rewritten once the loop
    // has settled.
    void noteChange() { changed_ = true; }

    // Runs one line of standard input. A line that is no command is
    // reported on standard error with its line number; the session goes on.
    void handleLine(const std::string& line);

    // Reads standard input on a thread of its own and runs the main loop
    // until `quit`. Standard input ending is no quit: the session runs on
    // until stopped.
    void run(dispatch::RunLoop& loop);

private:
    void execute(const TrackCommand& command);
    void execute(const StyleCommand& command);
    void execute(const NotifyCommand& command);
    void execute(const BulletinCommand& command);
    void execute(const RenderCommand& command);
    void execute(const ReportCommand& command);
    void execute(const QuitCommand& command);
    void execute(const NoCommand&) {}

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
};

} // namespace lumin::apps
