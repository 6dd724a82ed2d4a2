#pragma once

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// What a navigation bar shows for one controller: its title, and the title
// of the back button that leads back to it from the next one.
class UINavigationItem : public NSObject {
    LUMIN_OBJECT(UINavigationItem, NSObject)
public:
    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);

private:
    Ref<NSString> title_;

    Ref<NSString> titleImpl() const { return title_; }
    void setTitleImpl(NSString* title);

public:
    using Title = objc::Message<"title", &UINavigationItem::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &UINavigationItem::setTitleImpl>;
};
