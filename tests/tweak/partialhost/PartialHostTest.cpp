// Lumin injected into a host that defines SpringBoard's widget platter but
// none of its notification, media or bulletin classes: only the hooks whose
// classes exist go in, and they work.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/graphics/Bitmap.h"
#include "platform/objc/Message.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The host's own widget platter: the members Lumin reaches, nothing more.
class WidgetPlatter : public UIView {
    LUMIN_OBJECT(WidgetPlatter, UIView)
public:
    Ref<UIView> backgroundView = objc::make<UIView>();
    Ref<UIView> headerBackgroundView = objc::make<UIView>();
    Ref<UIView> headerContentView;

private:
    void layoutContentView() {}

public:
    // Its messages and named fields.
    using LayoutContentView =
        objc::Message<"_layoutContentView", &WidgetPlatter::layoutContentView>;
    using BackgroundViewField = objc::Field<"_backgroundView", &WidgetPlatter::backgroundView>;
    using HeaderBackgroundViewField =
        objc::Field<"_headerBackgroundView", &WidgetPlatter::headerBackgroundView>;
    using HeaderContentViewField =
        objc::Field<"_headerContentView", &WidgetPlatter::headerContentView>;
};

// Its header, whose icons are the widget's.
class WidgetHeader : public UIView {
    LUMIN_OBJECT(WidgetHeader, UIView)
public:
    Ref<NSArray> iconList = NSArray::from({});

private:
    Ref<NSArray> icons() const { return iconList; }

public:
    // Its messages and named fields.
    using Icons = objc::Message<"icons", &WidgetHeader::icons>;
};

LUMIN_IMPLEMENT_CLASS_NAMED(WidgetPlatter, "WGWidgetPlatterView", LayoutContentView,
                            BackgroundViewField, HeaderBackgroundViewField, HeaderContentViewField)

LUMIN_IMPLEMENT_CLASS_NAMED(WidgetHeader, "TestWidgetHeader", Icons)

} // namespace

TEST(PartialHost, LeavesTheMissingClassesUnhookedAndTintsWhatExists) {
    lumin::testing::DeviceRootFixture device;
    device.writeSettings(
        lumin::testing::DeviceRootFixture::settingsXml("<key>colorizeWidgets</key><true/>"));
    lumin::foundation::DeviceRoot::set(device.root());
    auto& loop = lumin::dispatch::RunLoop::main();
    ASSERT_TRUE(
        dlopen((device.root() / "Library/MobileSubstrate/DynamicLibraries/Lumin.dylib").c_str(),
               RTLD_NOW | RTLD_GLOBAL))
        << dlerror();

    // The absent classes stay absent; the present one answers Lumin's method.
    for (const char* name : {"NCNotificationShortLookView", "NCNotificationListView",
                             "CSAdjunctItemView", "BBServer"}) {
        EXPECT_EQ(objc_getClass(name), nullptr) << name;
    }
    EXPECT_TRUE(
        class_respondsToSelector(WidgetPlatter::staticClass(), objc::sel<"performLumination">()));

    auto platter = objc::cast<WidgetPlatter>(objc::alloc<WidgetPlatter>()->init());
    auto header = objc::make<WidgetHeader>();
    auto bitmap = lumin::graphics::Bitmap::create(2, 2);
    for (std::size_t i = 0; i < bitmap->bytes().size(); ++i) {
        bitmap->bytes()[i] = i % 4 == 3 ? 255 : 128;
    }
    header->iconList = NSArray::from({UIImage::fromBitmap(std::move(*bitmap))});
    platter->headerContentView = header;
    platter->setNeedsLayout();
    loop.runUntilIdle();

    auto tint = platter->backgroundView->backgroundColor();
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->components().rgba()->alpha, 0.4f);
    EXPECT_TRUE(tint->isEqual(platter->headerBackgroundView->backgroundColor()));
}
