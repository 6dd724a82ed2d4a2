#pragma once

#include "platform/objc/Message.h"
#include "platform/uikit/UIView.h"

class NSString;

// The view of a table section's header or footer. Made with plain `init` or
// with `initWithReuseIdentifier:`; what it shows is what is added to it (or
// to its content view, which fills it).
class UITableViewHeaderFooterView : public UIView {
    LUMIN_OBJECT(UITableViewHeaderFooterView, UIView)
public:
    UITableViewHeaderFooterView();

    Ref<NSObject> initWithReuseIdentifier(Borrowed<NSString> reuseIdentifier);
    Ref<NSString> reuseIdentifier() const;
    Ref<UIView> contentView() const;

protected:
    ~UITableViewHeaderFooterView() override;

private:
    Ref<NSString> reuseIdentifier_;
    Ref<UIView> contentView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSObject> initWithReuseIdentifierImpl(NSString* reuseIdentifier);
    Ref<NSString> reuseIdentifierImpl() const;
    Ref<UIView> contentViewImpl() const { return contentView_; }
    void layoutSubviewsImpl();

public:
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &UITableViewHeaderFooterView::initWithFrameImpl>;
    using InitWithReuseIdentifier =
        objc::Message<"initWithReuseIdentifier:",
                      &UITableViewHeaderFooterView::initWithReuseIdentifierImpl>;
    using ReuseIdentifier =
        objc::Message<"reuseIdentifier", &UITableViewHeaderFooterView::reuseIdentifierImpl>;
    using ContentView = objc::Message<"contentView", &UITableViewHeaderFooterView::contentViewImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &UITableViewHeaderFooterView::layoutSubviewsImpl>;
};
