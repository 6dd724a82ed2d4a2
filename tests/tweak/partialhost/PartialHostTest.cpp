// Lumin injected into a host that defines SpringBoard's widget platter but
// none of its notification, media or bulletin classes: only the hooks whose
// classes exist go in, and they work.

#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/graphics/Bitmap.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIView.h"
#include "tests/tweak/DeviceRootFixture.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The host's own widget platter: the members Lumin reaches, nothing more.
class WidgetPlatter : public UIView {
public:
    static Class staticClass();
    Ref<UIView> backgroundView = objc::make<UIView>();
    Ref<UIView> headerBackgroundView = objc::make<UIView>();
    Ref<UIView> headerContentView;

private:
    void layoutContentView() {}
};

// Its header, whose icons are the widget's.
class WidgetHeader : public UIView {
public:
    static Class staticClass();
    Ref<NSArray> iconList = NSArray::from({});

private:
    Ref<NSArray> icons() const { return iconList; }
};

Class WidgetPlatter::staticClass() {
    static const Class cls = objc::registerClass<WidgetPlatter>(
        "WGWidgetPlatterView", UIView::staticClass(), [](auto& c) {
            c.template method<&WidgetPlatter::layoutContentView>("_layoutContentView")
                .template field<&WidgetPlatter::backgroundView>("_backgroundView")
                .template field<&WidgetPlatter::headerBackgroundView>("_headerBackgroundView")
                .template field<&WidgetPlatter::headerContentView>("_headerContentView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(WidgetPlatter)

Class WidgetHeader::staticClass() {
    static const Class cls =
        objc::registerClass<WidgetHeader>("TestWidgetHeader", UIView::staticClass(), [](auto& c) {
            c.template method<&WidgetHeader::icons>("icons");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(WidgetHeader)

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
    auto bitmap = graphics::Bitmap::create(2, 2);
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
