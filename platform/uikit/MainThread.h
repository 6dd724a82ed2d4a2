#pragma once

namespace lumin::uikit {

// Views and the display belong to the process's main thread, the one the
// main run loop is bound to.
bool isMainThread();

// Aborts with a message naming `operation` when called off the main thread:
// in every build, since a silent data race on the view tree would be far
// harder to find.
void requireMainThread(const char* operation);

} // namespace lumin::uikit
