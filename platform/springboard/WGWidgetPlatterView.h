#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

#include <cstddef>

class MTMaterialView;
class MTPlatterHeaderContentView;
class NSArray;
class NSString;

// The platter that frames one widget: a material background, a header (its
// own material under the widget's icon and name) and the widget's content
// below the header (a plain view, empty until a widget draws in it). The
// platter clips to its rounded corners.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the views,
// so whatever watches that initialiser sees every platter; `create` does
// both. The layout pass runs, in order:
// `_configureBackgroundMaterialViewIfNecessary` and
// `_configureHeaderViewsIfNecessary` (each puts back in its place a view of
// its own that was taken out of the platter), then `_layoutHeaderViews` and
// `_layoutContentView`. The name and icons reach the header as they are set.
//
// Private fields for key-value lookup: "_backgroundView",
// "_headerBackgroundView" (both MTMaterialView), "_headerContentView" (an
// MTPlatterHeaderContentView) and "_contentView".
class WGWidgetPlatterView : public UIView {
    LUMIN_OBJECT(WGWidgetPlatterView, UIView)
public:
    static constexpr CGFloat headerHeight = 40;
    static constexpr CGFloat contentHeight = 110;
    static constexpr CGFloat cornerRadius = 13;

    WGWidgetPlatterView();

    static Ref<WGWidgetPlatterView> create(CGRect frame = CGRectZero);

    // The widget's name, shown in the header.
    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    // The widget's icons (UIImages), the header shows the first; empty when
    // none.
    Ref<NSArray> icons() const;
    void setIcons(Borrowed<NSArray> icons);
    // Where the widget draws, below the header.
    Ref<UIView> contentView() const;

protected:
    ~WGWidgetPlatterView() override;

private:
    Ref<NSString> title_;
    Ref<NSArray> icons_;
    Ref<MTMaterialView> backgroundView_;
    Ref<MTMaterialView> headerBackgroundView_;
    Ref<MTPlatterHeaderContentView> headerContentView_;
    Ref<UIView> contentView_;

    // Puts the view at the index unless it is there already.
    void placeSubview(const Ref<UIView>& view, std::size_t index);

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSString> titleImpl() const;
    void setTitleImpl(NSString* title);
    Ref<NSArray> iconsImpl() const;
    void setIconsImpl(NSArray* icons);
    Ref<UIView> contentViewImpl() const { return contentView_; }
    void layoutSubviewsImpl();
    void configureBackgroundMaterialViewIfNecessaryImpl();
    void configureHeaderViewsIfNecessaryImpl();
    void layoutHeaderViewsImpl();
    void layoutContentViewImpl();
    // The given width; the header and the content.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &WGWidgetPlatterView::initWithFrameImpl>;
    using Title = objc::Message<"title", &WGWidgetPlatterView::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &WGWidgetPlatterView::setTitleImpl>;
    using Icons = objc::Message<"icons", &WGWidgetPlatterView::iconsImpl>;
    using SetIcons = objc::Message<"setIcons:", &WGWidgetPlatterView::setIconsImpl>;
    using ContentView = objc::Message<"contentView", &WGWidgetPlatterView::contentViewImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &WGWidgetPlatterView::layoutSubviewsImpl>;
    using ConfigureBackgroundMaterialViewIfNecessary =
        objc::Message<"_configureBackgroundMaterialViewIfNecessary",
                      &WGWidgetPlatterView::configureBackgroundMaterialViewIfNecessaryImpl>;
    using ConfigureHeaderViewsIfNecessary =
        objc::Message<"_configureHeaderViewsIfNecessary",
                      &WGWidgetPlatterView::configureHeaderViewsIfNecessaryImpl>;
    using LayoutHeaderViews =
        objc::Message<"_layoutHeaderViews", &WGWidgetPlatterView::layoutHeaderViewsImpl>;
    using LayoutContentView =
        objc::Message<"_layoutContentView", &WGWidgetPlatterView::layoutContentViewImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &WGWidgetPlatterView::sizeThatFitsImpl>;
    using BackgroundViewField =
        objc::Field<"_backgroundView", &WGWidgetPlatterView::backgroundView_>;
    using HeaderBackgroundViewField =
        objc::Field<"_headerBackgroundView", &WGWidgetPlatterView::headerBackgroundView_>;
    using HeaderContentViewField =
        objc::Field<"_headerContentView", &WGWidgetPlatterView::headerContentView_>;
    using ContentViewField = objc::Field<"_contentView", &WGWidgetPlatterView::contentView_>;
};
