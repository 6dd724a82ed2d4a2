#include "apps/studio/DroppedImages.h"

#include "apps/springboard/SceneImages.h"
#include "platform/uikit/UIImage.h"

#include <fstream>

namespace lumin::apps {

std::variant<std::filesystem::path, std::string>
DroppedImages::keep(std::span<const std::uint8_t> bytes) {
    // Named by the studio, never by the page.
    const std::filesystem::path file = folder_ / ("drop-" + std::to_string(++count_) + ".image");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            return std::string("the file could not be kept");
        }
    }
    if (auto read = readSceneImage(file); !read) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return std::string("the file is no image that decodes (PNG or JPEG)");
    }
    return file;
}

} // namespace lumin::apps
