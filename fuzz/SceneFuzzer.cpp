// The stand-in's scene reader on any text.
#include "apps/springboard/Scene.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    (void)lumin::apps::parseScene(json, "scenes/fuzz/scene.json");
    return 0;
}
