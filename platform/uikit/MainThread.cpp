#include "platform/uikit/MainThread.h"

#include "platform/objc/Fatal.h"

#include <string>
#include <unistd.h>

namespace lumin::uikit {

bool isMainThread() {
    // The main run loop insists on the same thread, so this agrees with it
    // without binding the loop as a side effect.
    return gettid() == getpid();
}

void requireMainThread(const char* operation) {
    if (!isMainThread()) {
        objc::fatal(std::string(operation) + " called off the main thread");
    }
}

} // namespace lumin::uikit
