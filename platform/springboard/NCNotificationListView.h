#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NCNotificationListCell;
class NCNotificationRequest;
class NSArray;

// The cover sheet's list of notifications: a column of NCNotificationListCell
// rows, the newest on top, inset from the sides with a gap between rows.
//
// The list owns its cells (they are its subviews). Recycling a cell takes it
// out of the list and drops it, as a list does with rows it no longer shows:
// - `recycleVisibleViews` recycles every visible cell, each through
//   `_recycleViewIfNecessary:`;
// - `_recycleViewIfNecessary:` recycles the view through
//   `_recycleViewIfNecessary:withDataSource:` with no data source;
// - `_recycleViewIfNecessary:withDataSource:` recycles the view if it is one
//   of the list's cells, and does nothing otherwise. The data source (the
//   object that supplied the view, or none) is not consulted: cells here are
//   inserted by request, not pulled from a data source.
// Inserting or recycling a cell changes the list's height, so the list asks
// its superview for layout too.
class NCNotificationListView : public UIView {
    LUMIN_OBJECT(NCNotificationListView, UIView)
public:
    static constexpr CGFloat horizontalInset = 8;
    static constexpr CGFloat rowSpacing = 8;

    // An empty list, made with alloc and an initialiser.
    static Ref<NCNotificationListView> create(CGRect frame = CGRectZero);

    // The cells, top to bottom.
    Ref<NSArray> visibleViews() const;
    // Shows a notification as SpringBoard does: a content view controller
    // for the request (which makes the platter), a cell that shows it with
    // the request's actions, put on top of the list. Answers the cell.
    Ref<NCNotificationListCell> insertNotificationRequest(Borrowed<NCNotificationRequest> request);

    void recycleVisibleViews();
    void recycleViewIfNecessary(Borrowed<UIView> view);
    void recycleViewIfNecessary(Borrowed<UIView> view, Borrowed<NSObject> dataSource);

private:
    Ref<NSArray> visibleViewsImpl() const;
    Ref<NCNotificationListCell> insertNotificationRequestImpl(NCNotificationRequest* request);
    void recycleVisibleViewsImpl();
    void recycleViewIfNecessaryImpl(UIView* view);
    void recycleViewWithDataSourceImpl(UIView* view, NSObject* dataSource);
    void layoutSubviewsImpl();
    // The given width; the rows' heights with the gaps between them.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using VisibleViews = objc::Message<"visibleViews", &NCNotificationListView::visibleViewsImpl>;
    using InsertNotificationRequest =
        objc::Message<"insertNotificationRequest:",
                      &NCNotificationListView::insertNotificationRequestImpl>;
    using RecycleVisibleViews =
        objc::Message<"recycleVisibleViews", &NCNotificationListView::recycleVisibleViewsImpl>;
    using RecycleViewIfNecessary =
        objc::Message<"_recycleViewIfNecessary:",
                      &NCNotificationListView::recycleViewIfNecessaryImpl>;
    using RecycleViewIfNecessaryWithDataSource =
        objc::Message<"_recycleViewIfNecessary:withDataSource:",
                      &NCNotificationListView::recycleViewWithDataSourceImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &NCNotificationListView::layoutSubviewsImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &NCNotificationListView::sizeThatFitsImpl>;
};
