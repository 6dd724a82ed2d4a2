#include "tests/tweak/LoadedLumin.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace lumin::testing {

LoadedLumin::LoadedLumin(const std::filesystem::path& deviceRoot) : host_(deviceRoot) {
    injection = host_.injectLibraries();
    read_ = reinterpret_cast<bool (*)(const char*, int*, float*, bool*)>(
        dlsym(RTLD_DEFAULT, "LuminModuleSettings"));
    EXPECT_TRUE(injection.problems.empty()) << injection.problems.front();
    EXPECT_NE(read_, nullptr) << "Lumin.dylib was not injected";
}

tweak::ModuleSettings LoadedLumin::settings(const char* module) const {
    tweak::ModuleSettings record{};
    if (!read_ || !read_(module, &record.appearanceStyle, &record.colorAlpha, &record.enabled)) {
        ADD_FAILURE() << "no settings for module " << module;
    }
    return record;
}

bool LoadedLumin::runUntil(const std::function<bool()>& condition,
                           std::chrono::milliseconds timeout) {
    return loop().runUntil(condition, timeout);
}

} // namespace lumin::testing
