#pragma once

#include "apps/settings/SettingsApp.h"

#include <atomic>

namespace lumin::apps {

// Runs the commands of standard input, one a line, against the app: each
// line is carried out to its end before the next is read, and the outputs
// are rewritten after commands that changed something, once no further line
// is waiting (so a burst of lines is drawn once, after its last). A line that is
// no command, or that names no row on the page, is said on standard error
// with its line number, and the session goes on. It ends at `quit`, at the
// end of the input unless `live`, or when `stopRequested` is set.
int runSettingsSession(SettingsApp& app, bool live, const std::atomic<bool>& stopRequested,
                       std::function<void(std::function<void()>)> setWakeUp);

} // namespace lumin::apps
