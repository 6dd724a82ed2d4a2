#pragma once

#include "apps/springboard/SpringBoardHost.h"
#include "platform/dispatch/RunLoop.h"
#include "tweak/ModuleSettings.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace lumin::testing {

// The SpringBoard stand-in of this test process, with Lumin injected from a
// device root. One per process: ctest runs every test case in its own.
class LoadedLumin {
public:
    explicit LoadedLumin(const std::filesystem::path& deviceRoot);

    apps::Injection injection;

    // A module's record as Lumin holds it now: "widgets", "notifications"
    // or "coverSheet".
    tweak::ModuleSettings settings(const char* module) const;

    // Runs the main loop until the condition holds or a few seconds passed.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

    dispatch::RunLoop& loop() { return dispatch::RunLoop::main(); }
    apps::SpringBoardHost& host() { return host_; }

private:
    apps::SpringBoardHost host_;
    bool (*read_)(const char*, int*, float*, bool*) = nullptr;
};

} // namespace lumin::testing
