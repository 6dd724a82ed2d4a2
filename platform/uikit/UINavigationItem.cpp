#include "platform/uikit/UINavigationItem.h"

#include "platform/foundation/NSString.h"

LUMIN_IMPLEMENT_CLASS(UINavigationItem, Title, SetTitle)

Ref<NSString> UINavigationItem::title() const {
    return Title::send(this);
}
void UINavigationItem::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
void UINavigationItem::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
}
