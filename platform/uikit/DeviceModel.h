#pragma once

#include "platform/graphics/CGGeometry.h"

#include <span>
#include <string>
#include <string_view>

namespace lumin::uikit {

// An iPhone the display can stand in for: its screen in points, pixels a
// point, and whether it unlocks by face (a notch at the top, a home
// indicator at the bottom) or has a home button under the screen. Plain
// values, so that the host's command line and the lock screen's geometry
// read the same table.
struct DeviceModel {
    std::string_view name;        // the word a command line names it by
    std::string_view displayName; // as the phone's About page says it
    CGSize size;                  // points, portrait
    CGFloat scale;
    bool faceID;
    // The sensor housing's width at the top of a Face ID phone's screen;
    // the status bar's two ears are what is left either side. 0: none.
    CGFloat notchWidth;

    // The status bar: as tall as the notch on a Face ID phone, one line of
    // small type on a phone with a home button.
    constexpr CGFloat statusBarHeight() const { return faceID ? 44 : 20; }

    friend constexpr bool operator==(const DeviceModel&, const DeviceModel&) = default;
};

// The phones of the iOS 13 era, smallest first.
inline constexpr DeviceModel deviceModels[] = {
    {"se2", "iPhone SE (2nd generation)", {375, 667}, 2, false, 0},
    {"8", "iPhone 8", {375, 667}, 2, false, 0},
    {"8plus", "iPhone 8 Plus", {414, 736}, 3, false, 0},
    // The same housing on a screen of fewer points an inch is more points.
    {"11", "iPhone 11", {414, 896}, 2, true, 230},
    {"11pro", "iPhone 11 Pro", {375, 812}, 3, true, 209},
    {"11promax", "iPhone 11 Pro Max", {414, 896}, 3, true, 209},
};

// The display until a host picks another: the iPhone 11 Pro.
inline constexpr const DeviceModel& defaultDeviceModel = deviceModels[4];

// The model of that name; none for a name the table does not hold.
constexpr const DeviceModel* deviceModelNamed(std::string_view name) {
    for (const DeviceModel& model : deviceModels) {
        if (model.name == name) {
            return &model;
        }
    }
    return nullptr;
}

// "se2, 8, 8plus, ...": the names, for a message that lists them.
inline std::string deviceModelNames() {
    std::string names;
    for (const DeviceModel& model : deviceModels) {
        if (!names.empty()) {
            names += ", ";
        }
        names += model.name;
    }
    return names;
}

} // namespace lumin::uikit
