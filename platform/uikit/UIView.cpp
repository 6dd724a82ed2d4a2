#include "platform/uikit/UIView.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/LayoutPass.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <utility>

using lumin::uikit::AnimationLog;
using lumin::uikit::LayoutPass;
using objc::sel;
using objc::send;

Class UIView::staticClass() {
    static const Class cls =
        objc::registerClass<UIView>("UIView", UIResponder::staticClass(), [](auto& c) {
            c.template method<&UIView::initImpl>("init")
                .template method<&UIView::initWithFrameImpl>("initWithFrame:")
                .template method<&UIView::frameImpl>("frame")
                .template method<&UIView::setFrameImpl>("setFrame:")
                .template method<&UIView::boundsImpl>("bounds")
                .template method<&UIView::superviewImpl>("superview")
                .template method<&UIView::subviewsImpl>("subviews")
                .template method<&UIView::addSubviewImpl>("addSubview:")
                .template method<&UIView::insertSubviewAtIndexImpl>("insertSubview:atIndex:")
                .template method<&UIView::removeFromSuperviewImpl>("removeFromSuperview")
                .template method<&UIView::viewWithTagImpl>("viewWithTag:")
                .template method<&UIView::backgroundColorImpl>("backgroundColor")
                .template method<&UIView::setBackgroundColorImpl>("setBackgroundColor:")
                .template method<&UIView::alphaImpl>("alpha")
                .template method<&UIView::setAlphaImpl>("setAlpha:")
                .template method<&UIView::tagImpl>("tag")
                .template method<&UIView::setTagImpl>("setTag:")
                .template method<&UIView::isHiddenImpl>("isHidden")
                .template method<&UIView::setHiddenImpl>("setHidden:")
                .template method<&UIView::tintColorImpl>("tintColor")
                .template method<&UIView::setTintColorImpl>("setTintColor:")
                .template method<&UIView::clipsToBoundsImpl>("clipsToBounds")
                .template method<&UIView::setClipsToBoundsImpl>("setClipsToBounds:")
                .template method<&UIView::layerImpl>("layer")
                .template method<&UIView::contentModeImpl>("contentMode")
                .template method<&UIView::setContentModeImpl>("setContentMode:")
                .template method<&UIView::traitCollectionImpl>("traitCollection")
                .template method<&UIView::overrideStyleImpl>("overrideUserInterfaceStyle")
                .template method<&UIView::setOverrideStyleImpl>("setOverrideUserInterfaceStyle:")
                .template method<&UIView::traitCollectionDidChangeImpl>("traitCollectionDidChange:")
                .template method<&UIView::setNeedsLayoutImpl>("setNeedsLayout")
                .template method<&UIView::layoutIfNeededImpl>("layoutIfNeeded")
                .template method<&UIView::layoutSubviewsImpl>("layoutSubviews")
                .template method<&UIView::sizeThatFitsImpl>("sizeThatFits:")
                .template method<&UIView::sizeToFitImpl>("sizeToFit")
                .template method<&UIView::didMoveToSuperviewImpl>("didMoveToSuperview")
                .template method<&UIView::nextResponderImpl>("nextResponder")
                .template classMethod<&UIView::animateImpl>("animateWithDuration:animations:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(UIView)

UIView::UIView()
    : layer_(objc::make<CALayer>()), style_(UIScreen::shared().displayUserInterfaceStyle()),
      reportedStyle_(style_) {
    UIScreen::shared().registerView(this);
}

UIView::~UIView() {
    // Our weak references already read none; the subviews' traits follow.
    const std::vector<Ref<UIView>> orphans = std::move(subviews_);
    for (const Ref<UIView>& orphan : orphans) {
        orphan->superview_ = nullptr;
        orphan->updateTraitCollection();
        orphan->didMoveToSuperview();
    }
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UIView::initWithFrame(CGRect frame) {
    return send<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), frame);
}
CGRect UIView::frame() const {
    return send<CGRect()>(this, sel<"frame">());
}
void UIView::setFrame(CGRect frame) {
    send<void(CGRect)>(this, sel<"setFrame:">(), frame);
}
CGRect UIView::bounds() const {
    return send<CGRect()>(this, sel<"bounds">());
}
Ref<UIView> UIView::superview() const {
    return send<Ref<UIView>()>(this, sel<"superview">());
}
Ref<NSArray> UIView::subviews() const {
    return send<Ref<NSArray>()>(this, sel<"subviews">());
}
void UIView::addSubview(Borrowed<UIView> view) {
    send<void(UIView*)>(this, sel<"addSubview:">(), view.get());
}
void UIView::insertSubviewAtIndex(Borrowed<UIView> view, std::size_t index) {
    send<void(UIView*, std::size_t)>(this, sel<"insertSubview:atIndex:">(), view.get(), index);
}
void UIView::removeFromSuperview() {
    send<void()>(this, sel<"removeFromSuperview">());
}
Ref<UIView> UIView::viewWithTag(long tag) const {
    return send<Ref<UIView>(long)>(this, sel<"viewWithTag:">(), tag);
}
Ref<UIColor> UIView::backgroundColor() const {
    return send<Ref<UIColor>()>(this, sel<"backgroundColor">());
}
void UIView::setBackgroundColor(Borrowed<UIColor> color) {
    send<void(UIColor*)>(this, sel<"setBackgroundColor:">(), color.get());
}
CGFloat UIView::alpha() const {
    return send<CGFloat()>(this, sel<"alpha">());
}
void UIView::setAlpha(CGFloat alpha) {
    send<void(CGFloat)>(this, sel<"setAlpha:">(), alpha);
}
long UIView::tag() const {
    return send<long()>(this, sel<"tag">());
}
void UIView::setTag(long tag) {
    send<void(long)>(this, sel<"setTag:">(), tag);
}
bool UIView::isHidden() const {
    return send<bool()>(this, sel<"isHidden">());
}
void UIView::setHidden(bool hidden) {
    send<void(bool)>(this, sel<"setHidden:">(), hidden);
}
Ref<UIColor> UIView::tintColor() const {
    return send<Ref<UIColor>()>(this, sel<"tintColor">());
}
void UIView::setTintColor(Borrowed<UIColor> color) {
    send<void(UIColor*)>(this, sel<"setTintColor:">(), color.get());
}
bool UIView::clipsToBounds() const {
    return send<bool()>(this, sel<"clipsToBounds">());
}
void UIView::setClipsToBounds(bool clips) {
    send<void(bool)>(this, sel<"setClipsToBounds:">(), clips);
}
Ref<CALayer> UIView::layer() const {
    return send<Ref<CALayer>()>(this, sel<"layer">());
}
UIViewContentMode UIView::contentMode() const {
    return send<UIViewContentMode()>(this, sel<"contentMode">());
}
void UIView::setContentMode(UIViewContentMode mode) {
    send<void(UIViewContentMode)>(this, sel<"setContentMode:">(), mode);
}
Ref<UITraitCollection> UIView::traitCollection() const {
    return send<Ref<UITraitCollection>()>(this, sel<"traitCollection">());
}
UIUserInterfaceStyle UIView::overrideUserInterfaceStyle() const {
    return send<UIUserInterfaceStyle()>(this, sel<"overrideUserInterfaceStyle">());
}
void UIView::setOverrideUserInterfaceStyle(UIUserInterfaceStyle style) {
    send<void(UIUserInterfaceStyle)>(this, sel<"setOverrideUserInterfaceStyle:">(), style);
}
void UIView::traitCollectionDidChange(Borrowed<UITraitCollection> previous) {
    send<void(UITraitCollection*)>(this, sel<"traitCollectionDidChange:">(), previous.get());
}
void UIView::setNeedsLayout() {
    send<void()>(this, sel<"setNeedsLayout">());
}
void UIView::layoutIfNeeded() {
    send<void()>(this, sel<"layoutIfNeeded">());
}
void UIView::layoutSubviews() {
    send<void()>(this, sel<"layoutSubviews">());
}
CGSize UIView::sizeThatFits(CGSize size) const {
    return send<CGSize(CGSize)>(this, sel<"sizeThatFits:">(), size);
}
void UIView::sizeToFit() {
    send<void()>(this, sel<"sizeToFit">());
}
void UIView::didMoveToSuperview() {
    send<void()>(this, sel<"didMoveToSuperview">());
}
void UIView::animateWithDuration(double duration, std::function<void()> animations) {
    send<void(double, std::function<void()>)>(
        staticClass(), sel<"animateWithDuration:animations:">(), duration, std::move(animations));
}

// ---- initialisers and geometry ---------------------------------------------------

Ref<NSObject> UIView::initImpl() {
    // Through the message, so a subclass's initWithFrame: runs for init too.
    return send<Ref<NSObject>(CGRect)>(this, sel<"initWithFrame:">(), CGRectZero);
}

Ref<NSObject> UIView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = objc::sendSuper<Ref<NSObject>()>(this, sel<"init">());
    // The initial frame is no resize: nothing is laid out until the view
    // joins a tree or is marked.
    frame_ = frame;
    return self;
}

void UIView::setFrameImpl(CGRect frame) {
    const bool resized = frame.size != frame_.size;
    frame_ = frame;
    AnimationLog::main().noteChange(this, "frame");
    if (resized) {
        setNeedsLayout();
    }
}

void UIView::setAlphaImpl(CGFloat alpha) {
    alpha_ = alpha;
    AnimationLog::main().noteChange(this, "alpha");
}

void UIView::sizeToFitImpl() {
    const CGSize fitting = sizeThatFits(frame_.size);
    setFrame(CGRect{frame_.origin, fitting});
}

// ---- drawing attributes ----------------------------------------------------------

Ref<CALayer> UIView::layerImpl() const {
    return layer_;
}

bool UIView::clipsToBoundsImpl() const {
    return layer_->masksToBounds();
}

void UIView::setClipsToBoundsImpl(bool clips) {
    layer_->setMasksToBounds(clips);
}

void UIView::setContentModeImpl(UIViewContentMode mode) {
    assert((mode == UIViewContentModeScaleToFill || mode == UIViewContentModeScaleAspectFit ||
            mode == UIViewContentModeScaleAspectFill || mode == UIViewContentModeCenter) &&
           "a content mode this platform does not draw");
    contentMode_ = mode;
}

// ---- colours ---------------------------------------------------------------------

Ref<UIColor> UIView::backgroundColorImpl() const {
    return backgroundColor_;
}

void UIView::setBackgroundColorImpl(UIColor* color) {
    backgroundColor_ = Ref<UIColor>::retaining(color);
    AnimationLog::main().noteChange(this, "backgroundColor");
}

Ref<UIColor> UIView::tintColorImpl() const {
    if (tintColor_) {
        return tintColor_;
    }
    if (Ref<UIView> parent = superview_.lock()) {
        return parent->tintColor();
    }
    return UIColor::systemBlueColor();
}

void UIView::setTintColorImpl(UIColor* color) {
    tintColor_ = Ref<UIColor>::retaining(color);
}

// ---- the tree ------------------------------------------------------------------------

Ref<NSArray> UIView::subviewsImpl() const {
    return NSArray::from(std::vector<Ref<NSObject>>(subviews_.begin(), subviews_.end()));
}

void UIView::addSubviewImpl(UIView* view) {
    insertSubview(view, std::numeric_limits<std::size_t>::max());
}

void UIView::insertSubviewAtIndexImpl(UIView* view, std::size_t index) {
    insertSubview(view, index);
}

void UIView::insertSubview(UIView* view, std::size_t index) {
    if (!view) {
        return;
    }
    if (isInSubtreeOf(view)) {
        objc::fatal("addSubview: a view cannot be added into itself or its own subtree");
    }
    const Ref<UIView> moving = Ref<UIView>::retaining(view);
    const Ref<UIView> previousParent = view->superview_.lock();
    if (previousParent) {
        previousParent->detachSubview(view);
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), moving);
    view->superview_ = WeakRef<UIView>(this);

    view->updateTraitCollection();
    if (previousParent && previousParent.get() != this) {
        previousParent->setNeedsLayout();
    }
    setNeedsLayout();
    view->setNeedsLayout();
    if (previousParent.get() != this) {
        view->didMoveToSuperview();
    }
}

void UIView::removeFromSuperviewImpl() {
    const Ref<UIView> parent = superview_.lock();
    if (!parent) {
        return;
    }
    // The parent may have held the last reference to us.
    const Ref<UIView> self = Ref<UIView>::retaining(this);
    parent->detachSubview(this);
    updateTraitCollection();
    parent->setNeedsLayout();
    didMoveToSuperview();
}

void UIView::detachSubview(UIView* view) {
    auto found = std::find(subviews_.begin(), subviews_.end(), view);
    assert(found != subviews_.end() && "a view's superview lists it among its subviews");
    if (found != subviews_.end()) {
        subviews_.erase(found);
    }
    view->superview_ = nullptr;
}

bool UIView::isInSubtreeOf(const UIView* ancestor) const {
    if (this == ancestor) {
        return true;
    }
    for (Ref<UIView> up = superview_.lock(); up; up = up->superview_.lock()) {
        if (up.get() == ancestor) {
            return true;
        }
    }
    return false;
}

std::size_t UIView::depth() const {
    std::size_t depth = 0;
    for (Ref<UIView> up = superview_.lock(); up; up = up->superview_.lock()) {
        ++depth;
    }
    return depth;
}

Ref<UIView> UIView::viewWithTagImpl(long tag) const {
    return Ref<UIView>::retaining(const_cast<UIView*>(findTag(tag)));
}

const UIView* UIView::findTag(long tag) const {
    if (tag_ == tag) {
        return this;
    }
    for (const Ref<UIView>& subview : subviews_) {
        if (const UIView* found = subview->findTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

// ---- traits ----------------------------------------------------------------------------

Ref<UITraitCollection> UIView::traitCollectionImpl() const {
    return UITraitCollection::traitCollectionWithUserInterfaceStyle(style_);
}

void UIView::setOverrideStyleImpl(UIUserInterfaceStyle style) {
    assert(style >= UIUserInterfaceStyleUnspecified && style <= UIUserInterfaceStyleDark &&
           "not an interface style");
    overrideStyle_ = style;
    updateTraitCollection();
}

UIUserInterfaceStyle UIView::resolvedStyle() const {
    if (overrideStyle_ != UIUserInterfaceStyleUnspecified) {
        return overrideStyle_;
    }
    if (Ref<UIView> parent = superview_.lock()) {
        return parent->style_;
    }
    return UIScreen::shared().displayUserInterfaceStyle();
}

void UIView::updateTraitCollection() {
    // First every style of the subtree, so that a handler reads the new
    // style wherever it looks; then the messages, parents first.
    std::vector<Ref<UIView>> changed;
    collectStyleChanges(changed);
    for (const Ref<UIView>& view : changed) {
        // A handler may have changed styles again and told the views
        // concerned; each view hears only what it has not been told.
        if (view->style_ == view->reportedStyle_) {
            continue;
        }
        const UIUserInterfaceStyle previous = std::exchange(view->reportedStyle_, view->style_);
        view->traitCollectionDidChange(
            UITraitCollection::traitCollectionWithUserInterfaceStyle(previous));
    }
}

void UIView::collectStyleChanges(std::vector<Ref<UIView>>& changed) {
    const UIUserInterfaceStyle style = resolvedStyle();
    if (style == style_) {
        return; // nothing below follows a style that did not change
    }
    style_ = style;
    changed.push_back(Ref<UIView>::retaining(this));
    for (const Ref<UIView>& subview : subviews_) {
        subview->collectStyleChanges(changed);
    }
}

// ---- layout ----------------------------------------------------------------------------

void UIView::setNeedsLayoutImpl() {
    if (needsLayout_) {
        return;
    }
    needsLayout_ = true;
    LayoutPass::main().schedule(this);
}

void UIView::layoutIfMarked() {
    if (!needsLayout_) {
        return;
    }
    needsLayout_ = false;
    layoutSubviews();
}

void UIView::layoutSubtreeIfMarked() {
    const Ref<UIView> self = Ref<UIView>::retaining(this);
    layoutIfMarked();
    // A copy: a layout may add or remove subviews.
    const std::vector<Ref<UIView>> subviews = subviews_;
    for (const Ref<UIView>& subview : subviews) {
        subview->layoutSubtreeIfMarked();
    }
}

// ---- animation --------------------------------------------------------------------------

void UIView::animateImpl(double duration, std::function<void()> animations) {
    const auto open = AnimationLog::main().begin(duration);
    if (animations) {
        animations();
    }
}
