#include "platform/springboard/WGWidgetPlatterView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/uikit/CALayer.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(WGWidgetPlatterView, InitWithFrame, Title, SetTitle, Icons, SetIcons,
                      ContentView, LayoutSubviews, ConfigureBackgroundMaterialViewIfNecessary,
                      ConfigureHeaderViewsIfNecessary, LayoutHeaderViews, LayoutContentView,
                      SizeThatFits, BackgroundViewField, HeaderBackgroundViewField,
                      HeaderContentViewField, ContentViewField)

WGWidgetPlatterView::WGWidgetPlatterView() = default;
WGWidgetPlatterView::~WGWidgetPlatterView() = default;

Ref<WGWidgetPlatterView> WGWidgetPlatterView::create(CGRect frame) {
    return objc::cast<WGWidgetPlatterView>(
        objc::alloc<WGWidgetPlatterView>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSString> WGWidgetPlatterView::title() const {
    return Title::send(this);
}
void WGWidgetPlatterView::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
Ref<NSArray> WGWidgetPlatterView::icons() const {
    return Icons::send(this);
}
void WGWidgetPlatterView::setIcons(Borrowed<NSArray> icons) {
    SetIcons::send(this, icons.get());
}
Ref<UIView> WGWidgetPlatterView::contentView() const {
    return ContentView::send(this);
}

// ---- building --------------------------------------------------------------------

Ref<NSObject> WGWidgetPlatterView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    backgroundView_ = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeWidgetHosts);
    headerBackgroundView_ = MTMaterialView::materialViewWithRecipe(MTMaterialRecipeWidgetHeader);
    headerContentView_ = MTPlatterHeaderContentView::create();
    contentView_ = objc::cast<UIView>(objc::alloc<UIView>()->init());
    // Rounded as its background material is, so the square header does not
    // stand out at the top corners.
    layer()->setCornerRadius(cornerRadius);
    setClipsToBounds(true);
    // Back to front; the header lies over the top of the content.
    addSubview(backgroundView_);
    addSubview(headerBackgroundView_);
    addSubview(contentView_);
    addSubview(headerContentView_);
    return self;
}

Ref<NSString> WGWidgetPlatterView::titleImpl() const {
    return title_;
}

void WGWidgetPlatterView::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    headerContentView_->setTitle(title_);
}

Ref<NSArray> WGWidgetPlatterView::iconsImpl() const {
    return icons_ ? icons_ : NSArray::from({});
}

void WGWidgetPlatterView::setIconsImpl(NSArray* icons) {
    icons_ = Ref<NSArray>::retaining(icons);
    headerContentView_->setIcons(icons_);
}

void WGWidgetPlatterView::placeSubview(const Ref<UIView>& view, std::size_t index) {
    const Ref<NSArray> subviews = this->subviews();
    if (view->superview() == this && index < subviews->count() &&
        subviews->objectAtIndex(index) == view) {
        return;
    }
    // Putting a view back asks for another layout, which finds everything
    // in place; a platter left alone is laid out once per pass.
    insertSubviewAtIndex(view, index);
}

void WGWidgetPlatterView::configureBackgroundMaterialViewIfNecessaryImpl() {
    placeSubview(backgroundView_, 0);
}

void WGWidgetPlatterView::configureHeaderViewsIfNecessaryImpl() {
    placeSubview(headerBackgroundView_, 1);
    if (headerContentView_->superview() != this) {
        addSubview(headerContentView_);
    }
}

// ---- layout ----------------------------------------------------------------------------

void WGWidgetPlatterView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    ConfigureBackgroundMaterialViewIfNecessary::send(this);
    ConfigureHeaderViewsIfNecessary::send(this);
    backgroundView_->setFrame(bounds());
    LayoutHeaderViews::send(this);
    LayoutContentView::send(this);
}

void WGWidgetPlatterView::layoutHeaderViewsImpl() {
    const CGRect header = CGRectMake(0, 0, bounds().size.width, headerHeight);
    headerBackgroundView_->setFrame(header);
    headerContentView_->setFrame(header);
}

void WGWidgetPlatterView::layoutContentViewImpl() {
    const CGSize size = bounds().size;
    contentView_->setFrame(
        CGRectMake(0, headerHeight, size.width, std::max<CGFloat>(0, size.height - headerHeight)));
}

CGSize WGWidgetPlatterView::sizeThatFitsImpl(CGSize size) const {
    return CGSize{size.width, headerHeight + contentHeight};
}
