#include "platform/springboard/WGWidgetPlatterView.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/uikit/CALayer.h"

#include <algorithm>

using objc::sel;
using objc::send;

Class WGWidgetPlatterView::staticClass() {
    using W = WGWidgetPlatterView;
    static const Class cls =
        objc::registerClass<W>("WGWidgetPlatterView", UIView::staticClass(), [](auto& c) {
            c.template method<&W::initWithFrameImpl>("initWithFrame:")
                .template method<&W::titleImpl>("title")
                .template method<&W::setTitleImpl>("setTitle:")
                .template method<&W::iconsImpl>("icons")
                .template method<&W::setIconsImpl>("setIcons:")
                .template method<&W::contentViewImpl>("contentView")
                .template method<&W::layoutSubviewsImpl>("layoutSubviews")
                .template method<&W::configureBackgroundMaterialViewIfNecessaryImpl>(
                    "_configureBackgroundMaterialViewIfNecessary")
                .template method<&W::configureHeaderViewsIfNecessaryImpl>(
                    "_configureHeaderViewsIfNecessary")
                .template method<&W::layoutHeaderViewsImpl>("_layoutHeaderViews")
                .template method<&W::layoutContentViewImpl>("_layoutContentView")
                .template method<&W::sizeThatFitsImpl>("sizeThatFits:")
                .template field<&W::backgroundView_>("_backgroundView")
                .template field<&W::headerBackgroundView_>("_headerBackgroundView")
                .template field<&W::headerContentView_>("_headerContentView")
                .template field<&W::contentView_>("_contentView");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(WGWidgetPlatterView)

WGWidgetPlatterView::WGWidgetPlatterView() = default;
WGWidgetPlatterView::~WGWidgetPlatterView() = default;

Ref<WGWidgetPlatterView> WGWidgetPlatterView::create(CGRect frame) {
    return objc::cast<WGWidgetPlatterView>(
        objc::alloc<WGWidgetPlatterView>()->initWithFrame(frame));
}

// ---- faces -------------------------------------------------------------------

Ref<NSString> WGWidgetPlatterView::title() const {
    return send<Ref<NSString>()>(this, sel<"title">());
}
void WGWidgetPlatterView::setTitle(Borrowed<NSString> title) {
    send<void(NSString*)>(this, sel<"setTitle:">(), title.get());
}
Ref<NSArray> WGWidgetPlatterView::icons() const {
    return send<Ref<NSArray>()>(this, sel<"icons">());
}
void WGWidgetPlatterView::setIcons(Borrowed<NSArray> icons) {
    send<void(NSArray*)>(this, sel<"setIcons:">(), icons.get());
}
Ref<UIView> WGWidgetPlatterView::contentView() const {
    return send<Ref<UIView>()>(this, sel<"contentView">());
}

// ---- building --------------------------------------------------------------------

Ref<NSObject> WGWidgetPlatterView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self =
        objc::sendSuper<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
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
    objc::sendSuper<void()>(this, sel<"layoutSubviews">());
    send<void()>(this, sel<"_configureBackgroundMaterialViewIfNecessary">());
    send<void()>(this, sel<"_configureHeaderViewsIfNecessary">());
    backgroundView_->setFrame(bounds());
    send<void()>(this, sel<"_layoutHeaderViews">());
    send<void()>(this, sel<"_layoutContentView">());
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
