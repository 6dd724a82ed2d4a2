#include "apps/springboard/SceneImages.h"

#include "platform/foundation/NSData.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/uikit/UIImage.h"

namespace lumin::apps {

namespace fs = std::filesystem;

lumin::Result<SceneImage> readSceneImage(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) {
        return Error{ErrorKind::FileMissing, file.string() + ": no such image file"};
    }
    lumin::Result<std::vector<std::uint8_t>> bytes = graphics::readImageFileBytes(file);
    if (!bytes) {
        return bytes.error();
    }
    // Upright, as the phone shows a picture a camera stored turned.
    lumin::Result<Ref<UIImage>> image =
        UIImage::fromEncodedData(NSData::from(bytes.value()), graphics::scaleFromFileName(file),
                                 {1, 1}, graphics::ExifOrientationUse::upright);
    if (!image) {
        return Error{image.error().kind,
                     file.string() + ": does not decode: " + image.error().message};
    }
    return SceneImage{std::move(bytes).value(), std::move(image).value()};
}

lumin::Result<SceneImages> SceneImages::load(const Scene& scene) {
    std::vector<fs::path> files;
    auto add = [&](const std::optional<fs::path>& file) {
        if (file) {
            files.push_back(*file);
        }
    };
    add(scene.wallpaper);
    for (const Scene::Notification& notification : scene.notifications) {
        add(notification.icon);
    }
    for (const Scene::Widget& widget : scene.widgets) {
        add(widget.icon);
    }
    if (scene.nowPlaying) {
        add(scene.nowPlaying->artwork);
    }

    SceneImages images;
    for (const fs::path& file : files) {
        if (images.images_.contains(file)) {
            continue; // one app's icon named by several notifications
        }
        lumin::Result<SceneImage> image = readSceneImage(file);
        if (!image) {
            return image.error();
        }
        images.images_.emplace(file, std::move(image).value());
    }
    return images;
}

Ref<UIImage> SceneImages::image(const std::optional<fs::path>& file) const {
    if (!file) {
        return nullptr;
    }
    const auto found = images_.find(*file);
    return found != images_.end() ? found->second.image : nullptr;
}

std::optional<std::vector<std::uint8_t>>
SceneImages::bytes(const std::optional<fs::path>& file) const {
    if (!file) {
        return std::nullopt;
    }
    const auto found = images_.find(*file);
    if (found == images_.end()) {
        return std::nullopt;
    }
    return found->second.bytes;
}

} // namespace lumin::apps
