// The Settings app stand-in's command parser on any line.
#include "apps/settings/SettingsInput.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)lumin::apps::parseSettingsCommand(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
