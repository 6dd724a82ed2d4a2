// The messages that code outside SpringBoard sends to its classes, found by
// name, with the exact signatures it sends them with: a drift here would stop
// such code at run time with a signature mismatch.

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Runtime.h"
#include "platform/uikit/SBIconImageInfo.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

class NSArray;
class NSString;
class UIImage;
class UITraitCollection;
class UIView;

namespace {

struct MessageCase {
    const char* className;
    const char* selector;
    std::function<bool(const IMP&)> hasSignature;
    bool classMethod = false;
};

template <class R, class... A>
std::function<bool(const IMP&)> signature() {
    return [](const IMP& imp) {
        return imp.hasSignature<R, A...>();
    };
}

TEST(SpringBoardClasses, AnswerTheMessagesOthersSendWithTheirExactSignatures) {
    const MessageCase cases[] = {
        {"NCNotificationShortLookView", "icons", signature<Ref<NSArray>>()},
        {"NCNotificationShortLookView", "setIcons:", signature<void, NSArray*>()},
        {"NCNotificationShortLookView", "backgroundMaterialView", signature<Ref<UIView>>()},
        {"NCNotificationShortLookView", "setBackgroundView:", signature<void, UIView*>()},
        {"NCNotificationShortLookView", "layoutSubviews", signature<void>()},
        {"NCNotificationShortLookView",
         "traitCollectionDidChange:", signature<void, UITraitCollection*>()},
        {"NCNotificationListCell", "contentViewController", signature<Ref<NSObject>>()},
        {"NCNotificationViewController", "viewForPreview", signature<Ref<UIView>>()},
        {"NCNotificationListCellActionButtonsView", "buttonsStackView", signature<Ref<UIView>>()},
        {"NCNotificationListCellActionButtonsView", "layoutSubviews", signature<void>()},
        {"UIStackView", "arrangedSubviews", signature<Ref<NSArray>>()},
        {"NCNotificationListCellActionButton", "backgroundView", signature<Ref<UIView>>()},
        {"NCNotificationListView", "recycleVisibleViews", signature<void>()},
        {"NCNotificationListView", "_recycleViewIfNecessary:", signature<void, UIView*>()},
        {"NCNotificationListView",
         "_recycleViewIfNecessary:withDataSource:", signature<void, UIView*, NSObject*>()},
        {"WGWidgetPlatterView", "initWithFrame:", signature<Ref<NSObject>, CGRect>()},
        {"WGWidgetPlatterView", "layoutSubviews", signature<void>()},
        {"WGWidgetPlatterView", "_layoutContentView", signature<void>()},
        {"WGWidgetPlatterView", "_layoutHeaderViews", signature<void>()},
        {"WGWidgetPlatterView", "_configureHeaderViewsIfNecessary", signature<void>()},
        {"WGWidgetPlatterView", "_configureBackgroundMaterialViewIfNecessary", signature<void>()},
        {"MTPlatterHeaderContentView", "icons", signature<Ref<NSArray>>()},
        {"CSAdjunctItemView", "layoutSubviews", signature<void>()},
        {"CSAdjunctItemView", "valueForKey:", signature<Ref<NSObject>, NSString*>()},
        {"CSAdjunctItemView", "traitCollectionDidChange:", signature<void, UITraitCollection*>()},
        {"CSAdjunctItemView", "setNeedsLayout", signature<void>()},
        {"PLPlatterView", "backgroundMaterialView", signature<Ref<UIView>>()},
        {"SBIconController", "sharedInstance", signature<Ref<NSObject>>(), true},
        {"SBIconController", "model", signature<Ref<NSObject>>()},
        {"SBIconModel", "expectedIconForDisplayIdentifier:", signature<Ref<NSObject>, NSString*>()},
        {"SBIcon", "generateIconImageWithInfo:", signature<Ref<UIImage>, SBIconImageInfo>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + c.selector);
        Class cls = objc_getClass(c.className);
        ASSERT_TRUE(cls);
        const IMP imp = class_getMethodImplementation(c.classMethod ? object_getClass(cls) : cls,
                                                      sel_registerName(c.selector));
        ASSERT_TRUE(imp);
        EXPECT_TRUE(c.hasSignature(imp)) << "answers with type " << imp.types();
    }
}

struct LineageCase {
    const char* className;
    const char* superclassName;
};

TEST(SpringBoardClasses, AreRegisteredWhenTheLibraryLoadsUnderTheirSuperclasses) {
    // Looked up by name only: nothing in this test names their C++ types.
    const LineageCase cases[] = {
        {"CSAdjunctItemView", "UIView"},
        {"CSCoverSheetView", "UIView"},
        {"MediaControlsHeaderView", "UIView"},
        {"MTMaterialView", "UIView"},
        {"MTPlatterHeaderContentView", "UIView"},
        {"NCNotificationContentView", "UIView"},
        {"NCNotificationListCell", "UIView"},
        {"NCNotificationListCellActionButton", "UIView"},
        {"NCNotificationListCellActionButtonsView", "UIView"},
        {"NCNotificationListView", "UIView"},
        {"NCNotificationRequest", "NSObject"},
        {"NCNotificationShortLookView", "UIView"},
        {"NCNotificationViewController", "NSObject"},
        {"PLPlatterView", "UIView"},
        {"SBIcon", "NSObject"},
        {"SBIconController", "NSObject"},
        {"SBIconModel", "NSObject"},
        {"UIStackView", "UIView"},
        {"WGWidgetPlatterView", "UIView"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        Class cls = objc_getClass(c.className);
        ASSERT_TRUE(cls);
        EXPECT_STREQ(class_getName(class_getSuperclass(cls)), c.superclassName);
    }
}

} // namespace
