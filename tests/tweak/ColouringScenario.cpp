#include "tests/tweak/ColouringScenario.h"

#include "platform/foundation/CFNotificationCenter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/uikit/UIScreen.h"

#include <gtest/gtest.h>

namespace lumin::testing {

std::optional<Rgba> rgbaOf(const Ref<UIColor>& colour) {
    if (!colour) {
        return std::nullopt;
    }
    auto rgba = colour->components().rgba();
    if (!rgba) {
        ADD_FAILURE() << "a colour without RGB components";
        return std::nullopt;
    }
    return Rgba{rgba->red, rgba->green, rgba->blue, rgba->alpha};
}

Ref<UIImage> uniformIcon(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    auto bitmap = graphics::Bitmap::create(6, 6);
    auto bytes = bitmap->bytes();
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = red;
        bytes[i + 1] = green;
        bytes[i + 2] = blue;
        bytes[i + 3] = 255;
    }
    return UIImage::fromBitmap(std::move(*bitmap), 1.0);
}

Rgba fullMeanOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float alpha) {
    auto component = [](std::uint8_t value) {
        return static_cast<double>(static_cast<float>(value) / 255.0f);
    };
    return {component(red), component(green), component(blue), static_cast<double>(alpha)};
}

ColouringScenario::ColouringScenario(std::optional<std::string> settingsEntries, long style) {
    if (settingsEntries) {
        device.writeSettings(DeviceRootFixture::settingsXml(*settingsEntries));
    }
    lumin.emplace(device.root());
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(style);
    screen.emplace();
}

void ColouringScenario::layOut() {
    lumin->loop().runUntilIdle();
}

void ColouringScenario::changeSettings(const std::string& entries) {
    device.writeSettings(DeviceRootFixture::settingsXml(entries));
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                         CFSTR("diva.norvale.luminprefs.reload"), nullptr, nullptr,
                                         true);
    // A post reaches this process's own observers through its main loop.
    layOut();
}

void ColouringScenario::setStyle(long style) {
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(style);
}

} // namespace lumin::testing
