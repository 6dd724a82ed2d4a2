/*
 * Checks that NSClassFromString resolves a registered class name to its class object and returns
 * null for unknown, empty or null names.
 */
#include "platform/foundation/NSObjCRuntime.h"

#include "platform/foundation/NSString.h"

#include <gtest/gtest.h>

TEST(NSClassFromString, FindsLoadedClassesByNameAndNothingElse) {
    EXPECT_EQ(NSClassFromString(NSString::from("NSString")), NSString::staticClass());
    EXPECT_EQ(NSClassFromString(NSString::from("SBIconController")), nullptr);
    EXPECT_EQ(NSClassFromString(NSString::from("")), nullptr);
    EXPECT_EQ(NSClassFromString(nullptr), nullptr);
}
