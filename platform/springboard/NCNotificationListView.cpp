#include "platform/springboard/NCNotificationListView.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/springboard/NCNotificationListCell.h"
#include "platform/springboard/NCNotificationRequest.h"
#include "platform/springboard/NCNotificationViewController.h"

#include <algorithm>
#include <vector>

LUMIN_IMPLEMENT_CLASS(NCNotificationListView, VisibleViews, InsertNotificationRequest,
                      RecycleVisibleViews, RecycleViewIfNecessary,
                      RecycleViewIfNecessaryWithDataSource, LayoutSubviews, SizeThatFits)

Ref<NCNotificationListView> NCNotificationListView::create(CGRect frame) {
    return objc::cast<NCNotificationListView>(
        objc::alloc<NCNotificationListView>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSArray> NCNotificationListView::visibleViews() const {
    return VisibleViews::send(this);
}
Ref<NCNotificationListCell>
NCNotificationListView::insertNotificationRequest(Borrowed<NCNotificationRequest> request) {
    return InsertNotificationRequest::send(this, request.get());
}
void NCNotificationListView::recycleVisibleViews() {
    RecycleVisibleViews::send(this);
}
void NCNotificationListView::recycleViewIfNecessary(Borrowed<UIView> view) {
    RecycleViewIfNecessary::send(this, view.get());
}
void NCNotificationListView::recycleViewIfNecessary(Borrowed<UIView> view,
                                                    Borrowed<NSObject> dataSource) {
    RecycleViewIfNecessaryWithDataSource::send(this, view.get(), dataSource.get());
}

// ---- cells ------------------------------------------------------------------------

namespace {

std::vector<Ref<NCNotificationListCell>> cellsOf(const UIView& list) {
    std::vector<Ref<NCNotificationListCell>> cells;
    const Ref<NSArray> subviews = list.subviews();
    for (const Ref<NSObject>& subview : subviews->objects()) {
        if (auto cell = objc::cast<NCNotificationListCell>(subview)) {
            cells.push_back(cell);
        }
    }
    return cells;
}

} // namespace

Ref<NSArray> NCNotificationListView::visibleViewsImpl() const {
    const auto cells = cellsOf(*this);
    return NSArray::from(std::vector<Ref<NSObject>>(cells.begin(), cells.end()));
}

Ref<NCNotificationListCell>
NCNotificationListView::insertNotificationRequestImpl(NCNotificationRequest* request) {
    const Ref<NCNotificationViewController> controller =
        NCNotificationViewController::create(request);
    const Ref<NCNotificationListCell> cell = NCNotificationListCell::create();
    cell->setContentViewController(controller);
    insertSubviewAtIndex(cell, 0);
    superview()->setNeedsLayout();
    return cell;
}

void NCNotificationListView::recycleVisibleViewsImpl() {
    for (const Ref<NCNotificationListCell>& cell : cellsOf(*this)) {
        recycleViewIfNecessary(cell);
    }
}

void NCNotificationListView::recycleViewIfNecessaryImpl(UIView* view) {
    recycleViewIfNecessary(view, nullptr);
}

void NCNotificationListView::recycleViewWithDataSourceImpl(UIView* view, NSObject*) {
    if (!objc::cast<NCNotificationListCell>(view) || view->superview() != this) {
        return;
    }
    // Removing it drops the list's reference: the cell goes unless someone
    // else still holds it.
    view->removeFromSuperview();
    superview()->setNeedsLayout();
}

// ---- layout ----------------------------------------------------------------------------

void NCNotificationListView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGFloat width = std::max<CGFloat>(0, bounds().size.width - 2 * horizontalInset);
    CGFloat y = 0;
    for (const Ref<NCNotificationListCell>& cell : cellsOf(*this)) {
        const CGFloat height = cell->sizeThatFits(CGSize{width, 0}).height;
        cell->setFrame(CGRectMake(horizontalInset, y, width, height));
        y += height + rowSpacing;
    }
}

CGSize NCNotificationListView::sizeThatFitsImpl(CGSize size) const {
    const CGFloat width = std::max<CGFloat>(0, size.width - 2 * horizontalInset);
    const auto cells = cellsOf(*this);
    CGFloat height = 0;
    for (const Ref<NCNotificationListCell>& cell : cells) {
        height += cell->sizeThatFits(CGSize{width, 0}).height;
    }
    if (!cells.empty()) {
        height += rowSpacing * static_cast<CGFloat>(cells.size() - 1);
    }
    return CGSize{size.width, height};
}
