#pragma once

#include "apps/springboard/Scene.h"
#include "platform/foundation/Result.h"
#include "platform/objc/NSObject.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

class UIImage;

namespace lumin::apps {

// One image file of a scene: its bytes as they are in the file (what the
// now-playing information carries) and the image they decode to, at the
// scale its name announces ("@2x", "@3x"; otherwise 1).
struct SceneImage {
    std::vector<std::uint8_t> bytes;
    Ref<UIImage> image;
};

// Reads and decodes an image file; the failure names the file and the
// problem (missing, unreadable, not an image, does not decode).
lumin::Result<SceneImage> readSceneImage(const std::filesystem::path& file);

// Every image a scene names, read before anything is built, so that a
// scene with a bad image stops before the lock screen shows half of it.
class SceneImages {
public:
    // Fails on the first image that cannot be used, naming it.
    static lumin::Result<SceneImages> load(const Scene& scene);

    // The image of a file the scene names; none for none.
    Ref<UIImage> image(const std::optional<std::filesystem::path>& file) const;
    // Its bytes; none for none.
    std::optional<std::vector<std::uint8_t>>
    bytes(const std::optional<std::filesystem::path>& file) const;

private:
    std::map<std::filesystem::path, SceneImage> images_;
};

} // namespace lumin::apps
