/*
 * Checks how device paths are placed under a process-wide device root: while no root is set they
 * pass through untouched, and once one is set, every path lands under it. This holds whether the
 * path is relative or absolute, and leading .. parts are clamped at the root.
 */
#include "platform/foundation/DeviceRoot.h"

#include <gtest/gtest.h>

using lumin::foundation::DeviceRoot;

// Expects that no root has been set yet in this process, so even a relative path stays relative.
TEST(DeviceRoot, WithoutARootPathsAreUsedAsTheyAre) {
    EXPECT_EQ(DeviceRoot::map("/var/mobile/x.plist"), "/var/mobile/x.plist");
    EXPECT_EQ(DeviceRoot::map("relative/file"), "relative/file");
}

TEST(DeviceRoot, MapsEveryDevicePathUnderTheRootAndNeverOutOfIt) {
    DeviceRoot::set("/tmp/device");
    struct Case {
        const char* devicePath;
        const char* expected;
    };
    const Case cases[] = {
        {"/var/mobile/Library/Preferences/a.plist",
         "/tmp/device/var/mobile/Library/Preferences/a.plist"},
        {"/User/Library/Preferences/a.plist", "/tmp/device/User/Library/Preferences/a.plist"},
        {"var/relative", "/tmp/device/var/relative"},
        {"/../../etc/passwd", "/tmp/device/etc/passwd"},
        {"/var/../../../x", "/tmp/device/x"},
        {"/", "/tmp/device/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceRoot::map(c.devicePath), c.expected) << c.devicePath;
    }
}
