#include "platform/uikit/UINavigationBar.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UINavigationController.h"
#include "platform/uikit/UINavigationItem.h"
#include "platform/uikit/UITouch.h"
#include "platform/uikit/UIWindow.h"

LUMIN_IMPLEMENT_CLASS(UINavigationBar, Items, SetItems, TopItem, BackItem, SizeThatFits,
                      TouchesBegan, TouchesEnded)

Ref<NSArray> UINavigationBar::items() const {
    return Items::send(this);
}
void UINavigationBar::setItems(Borrowed<NSArray> items, bool animated) {
    SetItems::send(this, items.get(), animated);
}
Ref<UINavigationItem> UINavigationBar::topItem() const {
    return TopItem::send(this);
}
Ref<UINavigationItem> UINavigationBar::backItem() const {
    return BackItem::send(this);
}

void UINavigationBar::setOwner(UINavigationController* owner) {
    owner_ = owner;
}

Ref<NSString> UINavigationBar::backButtonTitle() const {
    Ref<UINavigationItem> back = backItem();
    if (!back) {
        return nullptr;
    }
    Ref<NSString> title = back->title();
    // A long title would crowd the middle; the phone says "Back" instead.
    if (!title || title->length() == 0 || title->length() > 14) {
        return NSString::from("Back");
    }
    return title;
}

Ref<NSArray> UINavigationBar::itemsImpl() const {
    return NSArray::from(std::vector<Ref<NSObject>>(items_.begin(), items_.end()));
}

void UINavigationBar::setItemsImpl(NSArray* items, bool) {
    std::vector<Ref<UINavigationItem>> kept;
    for (std::size_t i = 0; items && i < items->count(); ++i) {
        if (auto item = objc::cast<UINavigationItem>(items->objectAtIndex(i))) {
            kept.push_back(item);
        }
    }
    items_ = std::move(kept);
}

Ref<UINavigationItem> UINavigationBar::topItemImpl() const {
    return items_.empty() ? nullptr : items_.back();
}

Ref<UINavigationItem> UINavigationBar::backItemImpl() const {
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

CGSize UINavigationBar::sizeThatFitsImpl(CGSize size) const {
    return CGSize{size.width, height};
}

void UINavigationBar::touchesEndedImpl(NSArray* touches, UIEvent*) {
    auto touch = touches ? objc::cast<UITouch>(touches->firstObject()) : nullptr;
    if (!touch || !backItem()) {
        return;
    }
    const CGPoint point = touch->locationInView(this);
    if (point.x >= 0 && point.x < backButtonWidth && point.y >= statusBarHeight &&
        point.y < height) {
        if (Ref<UINavigationController> owner = owner_.lock()) {
            owner->goBack();
        }
    }
}
