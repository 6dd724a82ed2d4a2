#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class MTMaterialView;

// A rounded platter of the lock screen: a frosted material over its whole
// area, and a content view on top of it where its owner puts what it shows.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds both views;
// `create` does both. Its own layout pass stretches the material and the
// content view over the platter.
//
// Private fields for key-value lookup: "_backgroundMaterialView" (an
// MTMaterialView) and "_customContentView".
class PLPlatterView : public UIView {
    LUMIN_OBJECT(PLPlatterView, UIView)
public:
    PLPlatterView();

    static Ref<PLPlatterView> create(CGRect frame = CGRectZero);

    // The material behind the content (an MTMaterialView). A background
    // colour set on it tints the platter.
    Ref<UIView> backgroundMaterialView() const;
    // Where the owner puts the platter's content.
    Ref<UIView> customContentView() const;

protected:
    ~PLPlatterView() override;

private:
    Ref<MTMaterialView> backgroundMaterialView_;
    Ref<UIView> customContentView_;

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<UIView> backgroundMaterialViewImpl() const;
    Ref<UIView> customContentViewImpl() const { return customContentView_; }
    void layoutSubviewsImpl();

public:
    // Its messages and named fields.
    using InitWithFrame = objc::Override<UIView::InitWithFrame, &PLPlatterView::initWithFrameImpl>;
    using BackgroundMaterialView =
        objc::Message<"backgroundMaterialView", &PLPlatterView::backgroundMaterialViewImpl>;
    using CustomContentView =
        objc::Message<"customContentView", &PLPlatterView::customContentViewImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &PLPlatterView::layoutSubviewsImpl>;
    using BackgroundMaterialViewField =
        objc::Field<"_backgroundMaterialView", &PLPlatterView::backgroundMaterialView_>;
    using CustomContentViewField =
        objc::Field<"_customContentView", &PLPlatterView::customContentView_>;
};
