#pragma once

// A lock screen in this test process with Lumin injected: the settings file
// written first, then the views made as SpringBoard makes them, then the main
// loop's layout passes run.

#include "platform/springboard/LockScreen.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "tests/tweak/DeviceRootFixture.h"
#include "tests/tweak/LoadedLumin.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace lumin::testing {

// A colour as the views hold it: none, or its four components.
struct Rgba {
    double red, green, blue, alpha;
    bool operator==(const Rgba&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << "(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
    }
};
std::optional<Rgba> rgbaOf(const Ref<UIColor>& colour);

// A uniform opaque icon of the given 8-bit colour.
Ref<UIImage> uniformIcon(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The colour the toolkit's full mean gives a uniform icon of that colour with
// an alpha: each byte as a single-precision fraction of 255, widened.
Rgba fullMeanOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue, float alpha);

inline constexpr Rgba clear{0, 0, 0, 0};
inline constexpr Rgba translucentBlack{0, 0, 0, 0.4};

class ColouringScenario {
public:
    // Writes the settings (the entries of an XML dictionary; none for no
    // file), sets the display's style (2 is dark), then injects Lumin.
    explicit ColouringScenario(std::optional<std::string> settingsEntries, long style = 1);

    DeviceRootFixture device;
    std::optional<LoadedLumin> lumin;
    std::optional<springboard::LockScreen> screen;

    // Runs the main loop until every layout pass ran.
    void layOut();
    // Rewrites the settings file and posts the reload signal, then lays out.
    void changeSettings(const std::string& entries);
    void setStyle(long style);
};

} // namespace lumin::testing
