#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

namespace lumin::apps {

// The image files dropped onto the studio's page, kept in the studio's folder
// for the SpringBoard stand-in to read. Each is read back through the same
// guarded reader as a scene's images (size and header limits, PNG or JPEG
// that decodes), so a file that would not do there is refused here, with a
// message for the page, and not kept. Any thread may call `keep`.
class DroppedImages {
public:
    explicit DroppedImages(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The kept file's path, or why the bytes are refused.
    std::variant<std::filesystem::path, std::string> keep(std::span<const std::uint8_t> bytes);

private:
    std::filesystem::path folder_;
    std::atomic<unsigned> count_{0};
};

} // namespace lumin::apps
