#include "colour/UIImage+Lumin.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/SBIconImageInfo.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "tests/platform/graphics/TestImages.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using lumin::colour::UIImageLumin;

// Stand-ins for SpringBoard's icon classes, defined only by the tests that
// want them, so that the others run in a process without them.
struct IconRecord {
    std::vector<SBIconImageInfo> requests;
    bool rendersImage = true;
    bool hasModel = true;
};
IconRecord record; // this test process's only SpringBoard; main thread only

class FakeIcon : public NSObject {
public:
    static Class staticClass();

private:
    Ref<UIImage> generateIconImageWithInfoImpl(SBIconImageInfo info) const {
        record.requests.push_back(info);
        if (!record.rendersImage) {
            return nullptr;
        }
        const int side = static_cast<int>(info.width * info.scale);
        return UIImage::fromBitmap(graphics::testing::uniformBitmap(side, side, {1, 2, 3, 255}),
                                   info.scale);
    }
};

class FakeIconModel : public NSObject {
public:
    static Class staticClass();

private:
    Ref<NSObject> expectedIconForDisplayIdentifierImpl(NSString* identifier) const {
        if (!identifier || identifier->utf8() != "com.example.weather") {
            return nullptr;
        }
        return objc::make<FakeIcon>();
    }
};

class FakeIconController : public NSObject {
public:
    static Class staticClass();

private:
    static Ref<NSObject> sharedInstanceImpl() { return objc::make<FakeIconController>(); }
    Ref<NSObject> modelImpl() const {
        return record.hasModel ? Ref<NSObject>(objc::make<FakeIconModel>()) : nullptr;
    }
};

Class FakeIcon::staticClass() {
    static const Class cls =
        objc::registerClass<FakeIcon>("SBApplicationIcon", NSObject::staticClass(), [](auto& c) {
            c.template method<&FakeIcon::generateIconImageWithInfoImpl>(
                "generateIconImageWithInfo:");
        });
    return cls;
}

Class FakeIconModel::staticClass() {
    static const Class cls =
        objc::registerClass<FakeIconModel>("SBIconModel", NSObject::staticClass(), [](auto& c) {
            c.template method<&FakeIconModel::expectedIconForDisplayIdentifierImpl>(
                "expectedIconForDisplayIdentifier:");
        });
    return cls;
}

Class FakeIconController::staticClass() {
    static const Class cls = objc::registerClass<FakeIconController>(
        "SBIconController", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&FakeIconController::sharedInstanceImpl>("sharedInstance")
                .template method<&FakeIconController::modelImpl>("model");
        });
    return cls;
}

void defineSpringBoard() {
    FakeIcon::staticClass();
    FakeIconModel::staticClass();
    FakeIconController::staticClass();
}

Ref<UIImage> iconFor(const char* identifier) {
    return UIImageLumin::iconImageForIdentifier(NSString::from(identifier));
}

TEST(IconImageForIdentifier, IsNoneWithoutSpringBoard) {
    // On UIImage as soon as the toolkit is loaded, before any face is called.
    EXPECT_TRUE(class_respondsToSelector(object_getClass(UIImage::staticClass()),
                                         sel_registerName("iconImageForIdentifier:")));
    ASSERT_EQ(objc_getClass("SBIconController"), nullptr);
    EXPECT_FALSE(iconFor("com.example.weather"));
    EXPECT_FALSE(UIImageLumin::iconImageForIdentifier(nullptr));
}

TEST(IconImageForIdentifier, AsksTheIconForSixtyPointsAtTheScreensScale) {
    defineSpringBoard();
    for (double scale : {3.0, 2.0}) {
        SCOPED_TRACE(scale);
        UIScreen::mainScreen()->setDisplayScale(scale);
        record.requests.clear();
        Ref<UIImage> icon = iconFor("com.example.weather");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), CGSizeMake(60, 60));
        ASSERT_EQ(record.requests.size(), 1u);
        EXPECT_EQ(record.requests[0], (SBIconImageInfo{60, 60, scale, 12}));
    }
}

TEST(IconImageForIdentifier, IsNoneWhereSpringBoardHasNoImage) {
    defineSpringBoard();
    EXPECT_FALSE(iconFor("com.example.unknown"));
    EXPECT_FALSE(UIImageLumin::iconImageForIdentifier(nullptr));

    record.rendersImage = false;
    EXPECT_FALSE(iconFor("com.example.weather"));
    EXPECT_EQ(record.requests.size(), 1u);

    record.rendersImage = true;
    record.hasModel = false;
    EXPECT_FALSE(iconFor("com.example.weather"));
    EXPECT_EQ(record.requests.size(), 1u);
}

} // namespace
