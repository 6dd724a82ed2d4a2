/*
 * Implements the view: each public face sends its message, and the Impl methods keep the state in
 * fields. Subviews are held strongly in back-to-front order and the superview weakly; every tree
 * change re-resolves the interface style down the moved subtree and marks the parents and the view
 * for layout. setNeedsLayout: schedules a view once with LayoutPass until layoutIfMarked clears
 * the mark, and frame changes feed autoresizing and AutoLayout. Hit testing walks the tree front
 * to back in each view's own coordinates, and gesture recognizers are held here and told which
 * view holds them.
 */
#include "platform/uikit/UIView.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/Message.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/AutoLayout.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/LayoutPass.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIEvent.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIScreen.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <utility>

using lumin::uikit::AnimationLog;
using lumin::uikit::AutoLayout;
using lumin::uikit::LayoutPass;

LUMIN_IMPLEMENT_CLASS(UIView, Init, InitWithFrame, Frame, SetFrame, Bounds, Superview, Subviews,
                      AddSubview, InsertSubviewAtIndex, RemoveFromSuperview, ViewWithTag,
                      BackgroundColor, SetBackgroundColor, Alpha, SetAlpha, Tag, SetTag, IsHidden,
                      SetHidden, TintColor, SetTintColor, ClipsToBounds, SetClipsToBounds, Layer,
                      ContentMode, SetContentMode, TraitCollection, OverrideUserInterfaceStyle,
                      SetOverrideUserInterfaceStyle, TraitCollectionDidChange, SetNeedsLayout,
                      LayoutIfNeeded, LayoutSubviews, SizeThatFits, SizeToFit, DidMoveToSuperview,
                      NextResponder, AnimateWithDurationAnimations, HitTest, PointInside,
                      IsUserInteractionEnabled, SetUserInteractionEnabled, AddGestureRecognizer,
                      RemoveGestureRecognizer, GestureRecognizers,
                      TranslatesAutoresizingMaskIntoConstraints,
                      SetTranslatesAutoresizingMaskIntoConstraints, AutoresizingMask,
                      SetAutoresizingMask, TopAnchor, BottomAnchor, LeadingAnchor, TrailingAnchor,
                      CenterXAnchor, CenterYAnchor, WidthAnchor, HeightAnchor)

UIView::UIView()
    : layer_(objc::make<CALayer>()), style_(UIScreen::shared().displayUserInterfaceStyle()),
      reportedStyle_(style_) {}

// The subviews are moved out first, so the list is already empty while each orphan's handlers run;
// the local copy keeps every orphan alive until the destructor ends.
UIView::~UIView() {
    // Our weak references already read none; the subviews' traits follow.
    const std::vector<Ref<UIView>> orphans = std::move(subviews_);
    for (const Ref<UIView>& orphan : orphans) {
        orphan->superview_ = nullptr;
        // With no superview, the orphan's style now comes from its override or from the screen.
        orphan->updateTraitCollection();
        orphan->didMoveToSuperview();
    }
}

// ---- faces -------------------------------------------------------------------

Ref<NSObject> UIView::initWithFrame(CGRect frame) {
    return InitWithFrame::send(this, frame);
}
CGRect UIView::frame() const {
    return Frame::send(this);
}
void UIView::setFrame(CGRect frame) {
    SetFrame::send(this, frame);
}
CGRect UIView::bounds() const {
    return Bounds::send(this);
}
Ref<UIView> UIView::superview() const {
    return Superview::send(this);
}
Ref<NSArray> UIView::subviews() const {
    return Subviews::send(this);
}
void UIView::addSubview(Borrowed<UIView> view) {
    AddSubview::send(this, view.get());
}
void UIView::insertSubviewAtIndex(Borrowed<UIView> view, std::size_t index) {
    InsertSubviewAtIndex::send(this, view.get(), index);
}
void UIView::removeFromSuperview() {
    RemoveFromSuperview::send(this);
}
Ref<UIView> UIView::viewWithTag(long tag) const {
    return ViewWithTag::send(this, tag);
}
Ref<UIColor> UIView::backgroundColor() const {
    return BackgroundColor::send(this);
}
void UIView::setBackgroundColor(Borrowed<UIColor> color) {
    SetBackgroundColor::send(this, color.get());
}
CGFloat UIView::alpha() const {
    return Alpha::send(this);
}
void UIView::setAlpha(CGFloat alpha) {
    SetAlpha::send(this, alpha);
}
long UIView::tag() const {
    return Tag::send(this);
}
void UIView::setTag(long tag) {
    SetTag::send(this, tag);
}
bool UIView::isHidden() const {
    return IsHidden::send(this);
}
void UIView::setHidden(bool hidden) {
    SetHidden::send(this, hidden);
}
Ref<UIColor> UIView::tintColor() const {
    return TintColor::send(this);
}
void UIView::setTintColor(Borrowed<UIColor> color) {
    SetTintColor::send(this, color.get());
}
bool UIView::clipsToBounds() const {
    return ClipsToBounds::send(this);
}
void UIView::setClipsToBounds(bool clips) {
    SetClipsToBounds::send(this, clips);
}
Ref<CALayer> UIView::layer() const {
    return Layer::send(this);
}
UIViewContentMode UIView::contentMode() const {
    return ContentMode::send(this);
}
void UIView::setContentMode(UIViewContentMode mode) {
    SetContentMode::send(this, mode);
}
Ref<UITraitCollection> UIView::traitCollection() const {
    return TraitCollection::send(this);
}
UIUserInterfaceStyle UIView::overrideUserInterfaceStyle() const {
    return OverrideUserInterfaceStyle::send(this);
}
void UIView::setOverrideUserInterfaceStyle(UIUserInterfaceStyle style) {
    SetOverrideUserInterfaceStyle::send(this, style);
}
void UIView::traitCollectionDidChange(Borrowed<UITraitCollection> previous) {
    TraitCollectionDidChange::send(this, previous.get());
}
void UIView::setNeedsLayout() {
    SetNeedsLayout::send(this);
}
void UIView::layoutIfNeeded() {
    LayoutIfNeeded::send(this);
}
void UIView::layoutSubviews() {
    LayoutSubviews::send(this);
}
CGSize UIView::sizeThatFits(CGSize size) const {
    return SizeThatFits::send(this, size);
}
void UIView::sizeToFit() {
    SizeToFit::send(this);
}
void UIView::didMoveToSuperview() {
    DidMoveToSuperview::send(this);
}
void UIView::animateWithDuration(double duration, std::function<void()> animations) {
    AnimateWithDurationAnimations::send(staticClass(), duration, std::move(animations));
}

// ---- initialisers and geometry ---------------------------------------------------

Ref<NSObject> UIView::initImpl() {
    // Through the message, so a subclass's initWithFrame: runs for init too.
    return InitWithFrame::send(this, CGRectZero);
}

// The frame is stored directly, not through setFrame:, so no change is noted in AnimationLog and
// no subview is autoresized.
Ref<NSObject> UIView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = NSObject::Init::sendSuper(this);
    // The initial frame is no resize: nothing is laid out until the view
    // joins a tree or is marked.
    frame_ = frame;
    return self;
}

// The change is noted on every call, even for an unchanged frame. A size change first autoresizes
// the subviews against the old size, then marks the view, then tells AutoLayout.
void UIView::setFrameImpl(CGRect frame) {
    const CGRect old = frame_;
    frame_ = frame;
    AnimationLog::main().noteChange(this, "frame");
    if (frame.size != old.size) {
        autoresizeSubviews(old.size);
        setNeedsLayout();
        AutoLayout::arrangedViewResized(*this);
    }
    // For a view that holds constraints itself, any change is passed on, whether of size or of
    // origin.
    if (frame != old && !constraints_.empty()) {
        AutoLayout::frameChanged(*this);
    }
    // For example, a move from (0, 0) to (0, 50) at the same size marks layout only when some
    // subview has translatesMask_ off; otherwise a pure move leaves the view unmarked.
    if (frame.origin != old.origin && frame.size == old.size) {
        // Anchors in other branches are read relative to this view's place.
        const bool placesByConstraints =
            std::any_of(subviews_.begin(), subviews_.end(),
                        [](const Ref<UIView>& subview) { return !subview->translatesMask_; });
        if (placesByConstraints) {
            setNeedsLayout();
        }
    }
}

// Each subview that has a mask and is placed by it gets its x and y spans recomputed from the old
// and new parent sizes and the mask's margin and size flags. Subviews placed by constraints, or
// with no mask, are skipped.
void UIView::autoresizeSubviews(CGSize oldSize) {
    const CGSize size = frame_.size;
    // A copy: a subview's setFrame: may change the tree.
    const std::vector<Ref<UIView>> subviews = subviews_;
    for (const Ref<UIView>& subview : subviews) {
        const UIViewAutoresizing mask = subview->autoresizingMask_;
        if (!subview->translatesMask_ || mask == UIViewAutoresizingNone) {
            continue;
        }
        const CGRect from = subview->frame();
        const AutoLayout::Span x = AutoLayout::autoresized(
            {from.origin.x, from.size.width}, oldSize.width, size.width,
            mask & UIViewAutoresizingFlexibleLeftMargin, mask & UIViewAutoresizingFlexibleWidth,
            mask & UIViewAutoresizingFlexibleRightMargin);
        const AutoLayout::Span y = AutoLayout::autoresized(
            {from.origin.y, from.size.height}, oldSize.height, size.height,
            mask & UIViewAutoresizingFlexibleTopMargin, mask & UIViewAutoresizingFlexibleHeight,
            mask & UIViewAutoresizingFlexibleBottomMargin);
        const CGRect to = CGRectMake(x.position, y.position, x.length, y.length);
        // Only a changed frame is set, so no needless note is logged; a subview whose size does
        // change autoresizes its own subviews in turn.
        if (to != from) {
            subview->setFrame(to);
        }
    }
}

// No clamping: any value is stored, and hitTest treats anything below 0.01 as untouchable.
void UIView::setAlphaImpl(CGFloat alpha) {
    alpha_ = alpha;
    AnimationLog::main().noteChange(this, "alpha");
}

void UIView::sizeToFitImpl() {
    // The current size is the proposal and the origin stays; a switch, for one, answers its
    // intrinsic size whatever is proposed.
    const CGSize fitting = sizeThatFits(frame_.size);
    setFrame(CGRect{frame_.origin, fitting});
}

// ---- drawing attributes ----------------------------------------------------------

Ref<CALayer> UIView::layerImpl() const {
    return layer_;
}

bool UIView::clipsToBoundsImpl() const {
    // There is no field for clipping: it is read from and written to the layer's masksToBounds.
    return layer_->masksToBounds();
}

void UIView::setClipsToBoundsImpl(bool clips) {
    layer_->setMasksToBounds(clips);
}

void UIView::setContentModeImpl(UIViewContentMode mode) {
    // Only the four modes listed pass; the check is gone in builds without asserts.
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
    // A null colour clears the background; the change is noted either way.
    backgroundColor_ = Ref<UIColor>::retaining(color);
    AnimationLog::main().noteChange(this, "backgroundColor");
}

Ref<UIColor> UIView::tintColorImpl() const {
    // The tint is inherited at read time, not stored: the view's own tint, else the superview's
    // tintColor (through its message, so overrides apply), else system blue. A parent's new tint
    // is seen by subviews that have none of their own.
    if (tintColor_) {
        return tintColor_;
    }
    if (Ref<UIView> parent = superview_.lock()) {
        return parent->tintColor();
    }
    return UIColor::systemBlueColor();
}

// Unlike tintColor, this answers only a tint set on this view, and null when there is none.
Ref<UIColor> UIView::ownTintColor() const {
    return tintColor_;
}

void UIView::setTintColorImpl(UIColor* color) {
    tintColor_ = Ref<UIColor>::retaining(color);
    AnimationLog::main().noteChange(this, "tintColor");
}

// ---- the tree ------------------------------------------------------------------------

Ref<NSArray> UIView::subviewsImpl() const {
    // A fresh array on each call, back to front: index 0 is the backmost and is tested last by
    // hitTest.
    return NSArray::from(std::vector<Ref<NSObject>>(subviews_.begin(), subviews_.end()));
}

void UIView::addSubviewImpl(UIView* view) {
    // The largest index is clamped to the count, so this appends.
    insertSubview(view, std::numeric_limits<std::size_t>::max());
}

void UIView::insertSubviewAtIndexImpl(UIView* view, std::size_t index) {
    insertSubview(view, index);
}

void UIView::insertSubview(UIView* view, std::size_t index) {
    // A null view is ignored. Adding this view, or one of its ancestors, into it is fatal, since
    // it would make a cycle.
    if (!view) {
        return;
    }
    if (isInSubtreeOf(view)) {
        objc::fatal("addSubview: a view cannot be added into itself or its own subtree");
    }
    // The view is retained before detaching, in case the old parent held the last reference.
    const Ref<UIView> moving = Ref<UIView>::retaining(view);
    const Ref<UIView> previousParent = view->superview_.lock();
    if (previousParent) {
        previousParent->detachSubview(view);
    }
    // The index counts after removal: with [a, b, c], inserting a at 2 first detaches it, giving
    // [b, c], then min(2, 2) places it last, giving [b, c, a]. A larger index just appends.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), moving);
    view->superview_ = WeakRef<UIView>(this);

    // superview_ is set first, so the re-resolved style and any traitCollectionDidChange: handler
    // already see the new parent.
    view->updateTraitCollection();
    if (previousParent && previousParent.get() != this) {
        previousParent->setNeedsLayout();
    }
    setNeedsLayout();
    view->setNeedsLayout();
    // Reordering within the same parent is no move, so didMoveToSuperview is not sent.
    if (previousParent.get() != this) {
        view->didMoveToSuperview();
    }
}

void UIView::removeFromSuperviewImpl() {
    // A view with no superview is left as it is.
    const Ref<UIView> parent = superview_.lock();
    if (!parent) {
        return;
    }
    // The parent may have held the last reference to us.
    const Ref<UIView> self = Ref<UIView>::retaining(this);
    // The steps run in this order: detach, re-resolve the style without the parent, mark the old
    // parent, then tell the view, whose handler then sees no superview.
    parent->detachSubview(this);
    updateTraitCollection();
    parent->setNeedsLayout();
    didMoveToSuperview();
}

void UIView::detachSubview(UIView* view) {
    // The assertion checks that the list holds the view; without asserts, a missing entry still
    // clears the back reference.
    auto found = std::find(subviews_.begin(), subviews_.end(), view);
    assert(found != subviews_.end() && "a view's superview lists it among its subviews");
    if (found != subviews_.end()) {
        subviews_.erase(found);
    }
    view->superview_ = nullptr;
}

bool UIView::isInSubtreeOf(const UIView* ancestor) const {
    // A view counts as being in its own subtree; otherwise the weak superview chain is walked to
    // the root.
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
    // A root, with no superview, has depth 0; each superview above adds one.
    std::size_t depth = 0;
    for (Ref<UIView> up = superview_.lock(); up; up = up->superview_.lock()) {
        ++depth;
    }
    return depth;
}

Ref<UIView> UIView::viewWithTagImpl(long tag) const {
    // The search checks this view first, then each subview's subtree in order, depth first. The
    // first match wins, and no match gives null.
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
    // A new collection is built from the stored resolved style on each call.
    return UITraitCollection::traitCollectionWithUserInterfaceStyle(style_);
}

void UIView::setOverrideStyleImpl(UIUserInterfaceStyle style) {
    assert(style >= UIUserInterfaceStyleUnspecified && style <= UIUserInterfaceStyleDark &&
           "not an interface style");
    // The style is stored, then re-resolved at once; setting the same value again costs one
    // comparison, as collectStyleChanges stops where nothing changed.
    overrideStyle_ = style;
    updateTraitCollection();
}

UIUserInterfaceStyle UIView::resolvedStyle() const {
    // Precedence: the view's own override, then the parent's resolved style_ (not its override),
    // then the screen's style.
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
    // collectStyleChanges fills changed in preorder, so parents come before their subviews.
    collectStyleChanges(changed);
    for (const Ref<UIView>& view : changed) {
        // A handler may have changed styles again and told the views
        // concerned; each view hears only what it has not been told.
        if (view->style_ == view->reportedStyle_) {
            continue;
        }
        // The handler gets the style it last heard, such as light when going from light to dark.
        const UIUserInterfaceStyle previous = std::exchange(view->reportedStyle_, view->style_);
        view->traitCollectionDidChange(
            UITraitCollection::traitCollectionWithUserInterfaceStyle(previous));
    }
}

void UIView::collectStyleChanges(std::vector<Ref<UIView>>& changed) {
    const UIUserInterfaceStyle style = resolvedStyle();
    // Stopping here relies on every descendant having already followed this view's old style. A
    // subview with its own override ends the walk on its branch, since its style does not change.
    if (style == style_) {
        return; // nothing below follows a style that did not change
    }
    style_ = style;
    changed.push_back(Ref<UIView>::retaining(this));
    for (const Ref<UIView>& subview : subviews_) {
        subview->collectStyleChanges(changed);
    }
}

// ---- constraints ---------------------------------------------------------------------

bool UIView::translatesAutoresizingMaskIntoConstraints() const {
    return TranslatesAutoresizingMaskIntoConstraints::send(this);
}
void UIView::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    SetTranslatesAutoresizingMaskIntoConstraints::send(this, translates);
}
UIViewAutoresizing UIView::autoresizingMask() const {
    return AutoresizingMask::send(this);
}
void UIView::setAutoresizingMask(UIViewAutoresizing mask) {
    SetAutoresizingMask::send(this, mask);
}
Ref<NSLayoutYAxisAnchor> UIView::topAnchor() const {
    return TopAnchor::send(this);
}
Ref<NSLayoutYAxisAnchor> UIView::bottomAnchor() const {
    return BottomAnchor::send(this);
}
Ref<NSLayoutXAxisAnchor> UIView::leadingAnchor() const {
    return LeadingAnchor::send(this);
}
Ref<NSLayoutXAxisAnchor> UIView::trailingAnchor() const {
    return TrailingAnchor::send(this);
}
Ref<NSLayoutXAxisAnchor> UIView::centerXAnchor() const {
    return CenterXAnchor::send(this);
}
Ref<NSLayoutYAxisAnchor> UIView::centerYAnchor() const {
    return CenterYAnchor::send(this);
}
Ref<NSLayoutDimension> UIView::widthAnchor() const {
    return WidthAnchor::send(this);
}
Ref<NSLayoutDimension> UIView::heightAnchor() const {
    return HeightAnchor::send(this);
}

void UIView::setTranslatesImpl(bool translates) {
    // The same value marks nothing. Otherwise the parent is marked, since it places this subview
    // by mask or by constraints.
    if (translates == translatesMask_) {
        return;
    }
    translatesMask_ = translates;
    // Who places the view changed.
    if (Ref<UIView> parent = superview_.lock()) {
        parent->setNeedsLayout();
    }
}

namespace {

template <class Anchor>
Ref<Anchor> anchorOf(const UIView* view, NSLayoutAttribute attribute) {
    // The anchor keeps a mutable view, hence the const_cast; the cast narrows to the axis type
    // each accessor promises.
    return objc::cast<Anchor>(NSLayoutAnchor::of(const_cast<UIView*>(view), attribute));
}

} // namespace

Ref<NSLayoutYAxisAnchor> UIView::topAnchorImpl() const {
    return anchorOf<NSLayoutYAxisAnchor>(this, NSLayoutAttributeTop);
}
Ref<NSLayoutYAxisAnchor> UIView::bottomAnchorImpl() const {
    return anchorOf<NSLayoutYAxisAnchor>(this, NSLayoutAttributeBottom);
}
Ref<NSLayoutXAxisAnchor> UIView::leadingAnchorImpl() const {
    return anchorOf<NSLayoutXAxisAnchor>(this, NSLayoutAttributeLeading);
}
Ref<NSLayoutXAxisAnchor> UIView::trailingAnchorImpl() const {
    return anchorOf<NSLayoutXAxisAnchor>(this, NSLayoutAttributeTrailing);
}
Ref<NSLayoutXAxisAnchor> UIView::centerXAnchorImpl() const {
    return anchorOf<NSLayoutXAxisAnchor>(this, NSLayoutAttributeCenterX);
}
Ref<NSLayoutYAxisAnchor> UIView::centerYAnchorImpl() const {
    return anchorOf<NSLayoutYAxisAnchor>(this, NSLayoutAttributeCenterY);
}
Ref<NSLayoutDimension> UIView::widthAnchorImpl() const {
    return anchorOf<NSLayoutDimension>(this, NSLayoutAttributeWidth);
}
Ref<NSLayoutDimension> UIView::heightAnchorImpl() const {
    return anchorOf<NSLayoutDimension>(this, NSLayoutAttributeHeight);
}

// ---- touches ---------------------------------------------------------------------------

Ref<UIView> UIView::hitTest(CGPoint point, Borrowed<UIEvent> event) const {
    return HitTest::send(this, point, event.get());
}
bool UIView::pointInside(CGPoint point, Borrowed<UIEvent> event) const {
    return PointInside::send(this, point, event.get());
}
bool UIView::isUserInteractionEnabled() const {
    return IsUserInteractionEnabled::send(this);
}
void UIView::setUserInteractionEnabled(bool enabled) {
    SetUserInteractionEnabled::send(this, enabled);
}

Ref<UIView> UIView::hitTestImpl(CGPoint point, UIEvent* event) const {
    // Below this alpha the platform takes a view for invisible to touches.
    constexpr CGFloat touchableAlpha = 0.01;
    // point is in this view's coordinates. A hidden, nearly transparent or non-interactive view,
    // or a point outside it, hides the whole subtree from touches.
    if (isHidden() || alpha() < touchableAlpha || !isUserInteractionEnabled() ||
        !pointInside(point, event)) {
        return nullptr;
    }
    // Front to back; a snapshot, as a subview may move while we look.
    const std::vector<Ref<UIView>> subviews = subviews_;
    // The last subview, the frontmost, is tried first. Its origin is subtracted to enter its
    // coordinates: (30, 40) over a subview at (10, 10) becomes (20, 30).
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const CGPoint origin = (*it)->frame().origin;
        if (Ref<UIView> hit =
                (*it)->hitTest(CGPoint{point.x - origin.x, point.y - origin.y}, event)) {
            return hit;
        }
    }
    // No subview took the point, so this view is the hit.
    return Ref<UIView>::retaining(const_cast<UIView*>(this));
}

bool UIView::pointInsideImpl(CGPoint point, UIEvent*) const {
    const CGRect own = bounds();
    // The range is half-open, from 0 to the bounds size: on a view 51 points wide, x = 51 is
    // outside.
    return point.x >= 0 && point.y >= 0 && point.x < own.size.width && point.y < own.size.height;
}

// ---- layout ----------------------------------------------------------------------------

void UIView::setNeedsLayoutImpl() {
    // One schedule per mark: further calls return early until layoutIfMarked clears the flag.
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
    // The flag is cleared first, so a setNeedsLayout: from inside layoutSubviews schedules the
    // view again. Constrained subviews are placed before layoutSubviews, so an override sees their
    // frames.
    needsLayout_ = false;
    AutoLayout::placeConstrainedSubviews(*this);
    layoutSubviews();
}

void UIView::layoutSubtreeIfMarked() {
    // The view is retained because a layout may remove it from its parent; parents are laid out
    // before their subviews.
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
    // The value from begin lives until this method returns, so the block runs inside that log
    // entry; a null block is skipped.
    const auto open = AnimationLog::main().begin(duration);
    if (animations) {
        animations();
    }
}

// ---- gestures ---------------------------------------------------------------------------

void UIView::addGestureRecognizer(Borrowed<UIGestureRecognizer> recognizer) {
    AddGestureRecognizer::send(this, recognizer.get());
}
void UIView::removeGestureRecognizer(Borrowed<UIGestureRecognizer> recognizer) {
    RemoveGestureRecognizer::send(this, recognizer.get());
}
Ref<NSArray> UIView::gestureRecognizers() const {
    return GestureRecognizers::send(this);
}

void UIView::addGestureRecognizerImpl(UIGestureRecognizer* recognizer) {
    if (!recognizer) {
        return;
    }
    // The recognizer is retained before anything else, since removing it from its old view may
    // drop the last other reference.
    const Ref<UIGestureRecognizer> held = Ref<UIGestureRecognizer>::retaining(recognizer);
    const Ref<UIView> owner = recognizer->view();
    // Already on this view: no duplicate entry is added.
    if (owner.get() == this) {
        return;
    }
    if (owner) {
        owner->removeGestureRecognizer(recognizer);
    }
    gestureRecognizers_.push_back(held);
    recognizer->attachToView(this);
}

void UIView::removeGestureRecognizerImpl(UIGestureRecognizer* recognizer) {
    const auto found = std::find_if(
        gestureRecognizers_.begin(), gestureRecognizers_.end(),
        [&](const Ref<UIGestureRecognizer>& held) { return held.get() == recognizer; });
    // A recognizer that is not on this view is ignored.
    if (found == gestureRecognizers_.end()) {
        return;
    }
    // The entry is erased first and the recognizer then told it has no view, while the local copy
    // keeps it alive.
    const Ref<UIGestureRecognizer> held = *found;
    gestureRecognizers_.erase(found);
    held->attachToView(nullptr);
}

Ref<NSArray> UIView::gestureRecognizersImpl() const {
    // With no recognizers, this answers nil rather than an empty array.
    if (gestureRecognizers_.empty()) {
        return nullptr;
    }
    return NSArray::from(
        std::vector<Ref<NSObject>>(gestureRecognizers_.begin(), gestureRecognizers_.end()));
}
