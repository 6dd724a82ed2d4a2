/*
 * Tests UIImageLumin::iconImageForIdentifier against Objective-C classes that the tests register
 * at runtime under the names SBIconController, SBIconModel and SBApplicationIcon. The lookup goes
 * from the controller's shared instance to its model, then to the icon for an identifier, and then
 * asks that icon for an image. The global record captures every SBIconImageInfo the icon is asked
 * for and controls whether a model exists and whether an image is rendered. The first test checks
 * that none of these classes exist yet, so it must run before any test that calls
 * defineSpringBoard, because registered classes stay for the rest of the process.
 */
#include "colour/UIImage+Lumin.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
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
    // Every info the icon was asked for, in call order; cleared only by the tests themselves.
    std::vector<SBIconImageInfo> requests;
    // When false the icon answers nil, so the lookup reaches the icon but gets no image back.
    bool rendersImage = true;
    // When false the controller's model is nil, so the lookup stops before any icon is asked.
    bool hasModel = true;
};
IconRecord record; // this test process's only SpringBoard; main thread only

class FakeIcon : public NSObject {
    LUMIN_OBJECT(FakeIcon, NSObject)
public:
private:
    Ref<UIImage> generateIconImageWithInfoImpl(SBIconImageInfo info) const {
        record.requests.push_back(info);
        if (!record.rendersImage) {
            return nullptr;
        }
        // Pixel side is points times scale: a 60-point request at scale 3 gives a 180-pixel
        // bitmap, which at scale 3 is a 60 by 60 point image again.
        const int side = static_cast<int>(info.width * info.scale);
        return UIImage::fromBitmap(
            lumin::graphics::testing::uniformBitmap(side, side, {1, 2, 3, 255}), info.scale);
    }

public:
    // Its messages and named fields.
    using GenerateIconImageWithInfo =
        objc::Message<"generateIconImageWithInfo:", &FakeIcon::generateIconImageWithInfoImpl>;
};

class FakeIconModel : public NSObject {
    LUMIN_OBJECT(FakeIconModel, NSObject)
public:
private:
    Ref<NSObject> expectedIconForDisplayIdentifierImpl(NSString* identifier) const {
        // Only this one identifier, and never a null one, leads to an icon; anything else ends the
        // lookup with nil.
        if (!identifier || identifier->utf8() != "com.example.weather") {
            return nullptr;
        }
        return objc::make<FakeIcon>();
    }

public:
    // Its messages and named fields.
    using ExpectedIconForDisplayIdentifier =
        objc::Message<"expectedIconForDisplayIdentifier:",
                      &FakeIconModel::expectedIconForDisplayIdentifierImpl>;
};

class FakeIconController : public NSObject {
    LUMIN_OBJECT(FakeIconController, NSObject)
public:
private:
    static Ref<NSObject> sharedInstanceImpl() { return objc::make<FakeIconController>(); }
    Ref<NSObject> modelImpl() const {
        return record.hasModel ? Ref<NSObject>(objc::make<FakeIconModel>()) : nullptr;
    }

public:
    // Its messages and named fields.
    using SharedInstance =
        objc::ClassMessage<"sharedInstance", &FakeIconController::sharedInstanceImpl>;
    using Model = objc::Message<"model", &FakeIconController::modelImpl>;
};

// Binds each class to its SpringBoard runtime name and the messages listed after it, so the code
// under test finds them by name alone.
LUMIN_DEFINE_CLASS_NAMED(FakeIcon, "SBApplicationIcon", GenerateIconImageWithInfo)

LUMIN_DEFINE_CLASS_NAMED(FakeIconModel, "SBIconModel", ExpectedIconForDisplayIdentifier)

LUMIN_DEFINE_CLASS_NAMED(FakeIconController, "SBIconController", SharedInstance, Model)

void defineSpringBoard() {
    // Once these calls have run, objc_getClass finds the classes by their SpringBoard names.
    FakeIcon::staticClass();
    FakeIconModel::staticClass();
    FakeIconController::staticClass();
}

// Converts the C string so each test can pass a plain identifier.
Ref<UIImage> iconFor(const char* identifier) {
    return UIImageLumin::iconImageForIdentifier(NSString::from(identifier));
}

// The selector is looked up on UIImage's metaclass, so this checks for a class method, not an
// instance method.
TEST(IconImageForIdentifier, IsNoneWithoutSpringBoard) {
    // On UIImage as soon as the toolkit is loaded, before any face is called.
    EXPECT_TRUE(class_respondsToSelector(object_getClass(UIImage::staticClass()),
                                         sel_registerName("iconImageForIdentifier:")));
    // Fails if an earlier test already registered the classes, which makes this test depend on
    // running first.
    ASSERT_EQ(objc_getClass("SBIconController"), nullptr);
    EXPECT_FALSE(iconFor("com.example.weather"));
    // A null identifier yields no image instead of a crash.
    EXPECT_FALSE(UIImageLumin::iconImageForIdentifier(nullptr));
}

TEST(IconImageForIdentifier, AsksTheIconForSixtyPointsAtTheScreensScale) {
    defineSpringBoard();
    for (double scale : {3.0, 2.0}) {
        SCOPED_TRACE(scale);
        // The scale is set before each lookup so the request reflects the current screen.
        UIScreen::mainScreen()->setDisplayScale(scale);
        record.requests.clear();
        Ref<UIImage> icon = iconFor("com.example.weather");
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), CGSizeMake(60, 60));
        ASSERT_EQ(record.requests.size(), 1u);
        // The whole request is compared: 60 by 60 points at the scale just set.
        EXPECT_EQ(record.requests[0], (SBIconImageInfo{60, 60, scale, 12}));
    }
}

// The model knows nothing about this identifier, so no icon is reached and no request is recorded.
TEST(IconImageForIdentifier, IsNoneWhereSpringBoardHasNoImage) {
    defineSpringBoard();
    EXPECT_FALSE(iconFor("com.example.unknown"));
    EXPECT_FALSE(UIImageLumin::iconImageForIdentifier(nullptr));

    record.rendersImage = false;
    // Here the icon is reached and asked, and its nil answer comes back as no image.
    EXPECT_FALSE(iconFor("com.example.weather"));
    EXPECT_EQ(record.requests.size(), 1u);

    record.rendersImage = true;
    record.hasModel = false;
    EXPECT_FALSE(iconFor("com.example.weather"));
    // The missing model ends the lookup early, so the request count stays where the previous step
    // left it.
    EXPECT_EQ(record.requests.size(), 1u);
}

} // namespace
