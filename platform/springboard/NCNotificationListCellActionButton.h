#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class MTMaterialView;
class NSString;

// One action beside a notification platter ("Reply", "Clear", ...): a
// material backdrop under the action's title.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the
// backdrop; `create` does both and sets the title. Its own layout pass
// spreads the backdrop over the button and centres the title.
class NCNotificationListCellActionButton : public UIView {
public:
    static constexpr CGFloat titleInset = 8;
    static constexpr CGFloat titleHeight = 20;

    static Class staticClass();

    NCNotificationListCellActionButton();

    static Ref<NCNotificationListCellActionButton> create(Borrowed<NSString> title);

    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    // The backdrop (an MTMaterialView).
    Ref<UIView> backgroundView() const;

    // Where the last layout placed the title, for the renderer (C++ only).
    CGRect titleFrame() const { return titleFrame_; }

protected:
    ~NCNotificationListCellActionButton() override;

private:
    Ref<NSString> title_;
    Ref<MTMaterialView> backgroundView_;
    CGRect titleFrame_ = CGRectZero;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    Ref<UIView> backgroundViewImpl() const;
    void layoutSubviewsImpl();
};
