#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIView.h"

#include <vector>

class NSArray;
class NSString;
class UINavigationController;
class UINavigationItem;

// The bar at the top of a navigation controller: the status bar's strip,
// then the top item's title in the middle and, when there is an item below
// it, a back button (a chevron and the title of the item it leads back to,
// or "Back"), drawn in the bar's tint colour. A touch that ends on the back
// button pops the controller that owns the bar.
class UINavigationBar : public UIView {
    LUMIN_OBJECT(UINavigationBar, UIView)
public:
    // The status bar's strip and the bar itself, in points.
    static constexpr CGFloat statusBarHeight = 44;
    static constexpr CGFloat barHeight = 44;
    static constexpr CGFloat height = statusBarHeight + barHeight;
    // Where a touch counts as one on the back button.
    static constexpr CGFloat backButtonWidth = 120;

    // The items, bottom to top.
    Ref<NSArray> items() const;
    void setItems(Borrowed<NSArray> items, bool animated);
    Ref<UINavigationItem> topItem() const;
    // The item below the top one, or none.
    Ref<UINavigationItem> backItem() const;

    // ---- C++ only ----------------------------------------------------------------
    // The title of the back button, or none when there is none to show.
    Ref<NSString> backButtonTitle() const;
    void setOwner(UINavigationController* owner);

private:
    std::vector<Ref<UINavigationItem>> items_;
    WeakRef<UINavigationController> owner_;

    Ref<NSArray> itemsImpl() const;
    void setItemsImpl(NSArray* items, bool animated);
    Ref<UINavigationItem> topItemImpl() const;
    Ref<UINavigationItem> backItemImpl() const;
    CGSize sizeThatFitsImpl(CGSize size) const;
    void touchesEndedImpl(NSArray* touches, UIEvent* event);
    void touchesBeganImpl(NSArray*, UIEvent*) {}

public:
    using Items = objc::Message<"items", &UINavigationBar::itemsImpl>;
    using SetItems = objc::Message<"setItems:animated:", &UINavigationBar::setItemsImpl>;
    using TopItem = objc::Message<"topItem", &UINavigationBar::topItemImpl>;
    using BackItem = objc::Message<"backItem", &UINavigationBar::backItemImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &UINavigationBar::sizeThatFitsImpl>;
    using TouchesBegan =
        objc::Override<UIResponder::TouchesBegan, &UINavigationBar::touchesBeganImpl>;
    using TouchesEnded =
        objc::Override<UIResponder::TouchesEnded, &UINavigationBar::touchesEndedImpl>;
};
