// The drawing classes are registered when the library loads, so that code
// which knows them only by name (a settings pane's description, an
// extension) finds them under their superclasses.

#include "platform/objc/Runtime.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawingClasses, AreRegisteredByNameUnderTheirSuperclasses) {
    const struct {
        const char* className;
        const char* superclassName;
    } cases[] = {
        {"CALayer", "NSObject"},
        {"UIFont", "NSObject"},
        {"UIImageView", "UIView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        Class cls = objc_getClass(c.className);
        ASSERT_TRUE(cls);
        EXPECT_STREQ(class_getName(class_getSuperclass(cls)), c.superclassName);
    }
}

} // namespace
