#pragma once

#include <string>
#include <vector>

namespace lumin::apps {

// `lumin notifyutil`, named after the phone's own: posts Darwin notifications
// to every process of the device root (as the settings pane does after a
// change) and waits for them.
//
//   lumin notifyutil [--device-root DIR] ACTION...
//     -p NAME   post NAME
//     -w NAME   wait for posts of NAME and print the name of each, until stopped
//     -N NAME   (N a whole number, as -1) print the first N posts of NAME, then
//               stop waiting for it
//
// Waits are set up before any post of the same command, so a command may
// post what it waits for. The tool ends once every counted wait is done and
// no -w is left, or when it is stopped (SIGINT, SIGTERM). A post that
// reaches no other process says so on standard error.
//
// Takes the arguments after "notifyutil". Answers the exit status: 0 done,
// 1 failed (the problem on standard error), 2 wrong usage.
int runNotifyUtilCommand(const std::vector<std::string>& arguments);

} // namespace lumin::apps
