#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIResponder.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIViewContentMode.h"

#include <cstddef>
#include <functional>
#include <vector>

class CALayer;
class NSArray;
class NSLayoutConstraint;
class NSLayoutDimension;
class NSLayoutXAxisAnchor;
class NSLayoutYAxisAnchor;
class UIColor;
class UIEvent;
class UIGestureRecognizer;
class UIScreen;
namespace lumin::uikit {
class AutoLayout;
class LayoutPass;
} // namespace lumin::uikit

// How a view follows its superview's size: the platform's flags.
using UIViewAutoresizing = unsigned long;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 8;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 16;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 32;

// A rectangle of the screen in a tree of views. Views belong to the main
// thread.
//
// Tree. A view owns its subviews, in order (the last is drawn on top); a
// subview's superview is a weak back-reference, so a superview that has been
// released, or a view that has been removed, answers none. Adding a view that
// sits in another tree moves it; adding a view into itself or its own subtree
// is a programming error that aborts.
//
// Traits. A view's interface style is its own override if it has one, else
// its superview's, else the display's (`UIScreen`). Whenever that changes (an
// override set, the view moved, the display switched, the superview released)
// the view is sent `traitCollectionDidChange:` with its previous collection,
// and so is every view below it whose style changed with it; a view that
// keeps its own override, and everything under it, hears nothing. Styles are
// updated through the whole subtree before the first message goes out, so a
// handler reads the new style anywhere it looks; a handler that changes
// styles again has its change delivered on the spot, and every view hears
// only what it has not been told yet.
//
// Layout. `setNeedsLayout` marks the view for the layout pass at the end of
// the main run loop's turn (see `lumin::uikit::LayoutPass` for the rules),
// which sends it `layoutSubviews`; the base implementation does nothing.
// As on the platform, a change of the frame's size marks the view, and adding
// or removing a subview marks the superview (and an added view itself).
// `layoutIfNeeded` lays out at once the view and the views of its subtree that
// are marked, parents first.
//
// Autoresizing. When a view's size changes, each subview that translates its
// autoresizing mask (`translatesAutoresizingMaskIntoConstraints`, yes by
// default) and has flexible parts in its mask is resized at once, one axis at
// a time. Along an axis the superview's old length is split into the leading
// margin, the subview's length and the trailing margin; the change of length
// goes to the flexible parts:
// - when every flexible part is positive, each takes a share of the change in
//   proportion to its size (the platform's rule);
// - otherwise (a part is zero or negative, as when the superview grows from
//   zero size) the flexible parts share their new total equally: with both
//   margins flexible the subview ends up centred, wherever it was.
// A single flexible part takes the whole change either way. A length never
// goes below zero.
//
// Constraints. A view that does not translate its mask is placed by the
// active constraints that place it (see `NSLayoutConstraint`) when its
// superview is laid out, before the superview's `layoutSubviews`, unless a
// stack view arranges it. Anchors of a view in another branch of the tree are
// read in the superview's coordinates through their common ancestor. Per
// axis:
// - length: a constant or another view's length, else the distance between
//   two pins (leading and trailing, or an edge and the centre), else the
//   view's own size (`lumin::uikit::AutoLayout::layoutSize`: for a stack view,
//   its arrangement's);
// - position: the leading (top) pin, else the centre pin, else the trailing
//   (bottom) pin; with none the view keeps its origin.
// Constraints are taken in the order they were activated; one that disagrees
// with those before it (another length, a pin that would need another
// length, a negative length) or whose views share no ancestor is left out,
// and said once on standard error. The superview lays out again when a
// constraint placing the view is activated, deactivated or given another
// constant, when a view such a constraint involves changes its frame, and
// when the superview moves (anchors elsewhere are read relative to it).
//
// Drawing. What a renderer draws of a view is what it holds: its background
// colour in its layer's shape (rounded corners) over the layer's backdrop
// (over what lies behind, blurred, when the layer has a backdrop blur radius),
// the content of its kind (a label's text, an image view's image), its
// subviews, clipped to its shape when `clipsToBounds` (its layer's
// `masksToBounds`) is set, and the layer's border (see
// `lumin::uikit::ViewRenderer`).
//
// Animation. `animateWithDuration:animations:` runs the block at once and
// logs it with its duration and the animatable changes made inside it (frame,
// alpha, backgroundColor, tintColor) in `lumin::uikit::AnimationLog`.
class UIView : public UIResponder {
    LUMIN_OBJECT(UIView, UIResponder)
public:
    // A view follows the display's style from the start. Made with
    // `objc::make<UIView>()` (zero frame) or `alloc` and an initialiser.
    UIView();

    // Initialisers; `init` is `initWithFrame:` with a zero frame.
    Ref<NSObject> initWithFrame(CGRect frame);

    // The frame in the superview's coordinates; the bounds are the same size
    // at the origin.
    CGRect frame() const;
    void setFrame(CGRect frame);
    CGRect bounds() const;

    Ref<UIView> superview() const;
    // A snapshot of the subviews, back to front.
    Ref<NSArray> subviews() const;
    void addSubview(Borrowed<UIView> view);
    // An index beyond the end adds the view on top.
    void insertSubviewAtIndex(Borrowed<UIView> view, std::size_t index);
    void removeFromSuperview();
    // The view itself or the first view of its subtree (depth first, back to
    // front) with the tag; none if there is none.
    Ref<UIView> viewWithTag(long tag) const;

    // None means no background colour.
    Ref<UIColor> backgroundColor() const;
    void setBackgroundColor(Borrowed<UIColor> color);
    CGFloat alpha() const;
    void setAlpha(CGFloat alpha);
    long tag() const;
    void setTag(long tag);
    bool isHidden() const;
    void setHidden(bool hidden);
    // The view's own tint, else its superview's, else the system blue.
    Ref<UIColor> tintColor() const;
    // The tint set on this view itself; none when it takes its superview's.
    Ref<UIColor> ownTintColor() const;
    // None returns the view to the inherited tint.
    void setTintColor(Borrowed<UIColor> color);
    // The layer's masksToBounds.
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    // Made with the view, and never none.
    Ref<CALayer> layer() const;
    // Scale to fill by default.
    UIViewContentMode contentMode() const;
    void setContentMode(UIViewContentMode mode);

    Ref<UITraitCollection> traitCollection() const;
    // Unspecified (the default) follows the superview or the display.
    UIUserInterfaceStyle overrideUserInterfaceStyle() const;
    void setOverrideUserInterfaceStyle(UIUserInterfaceStyle style);
    // Sent after the view's style changed; the base does nothing.
    void traitCollectionDidChange(Borrowed<UITraitCollection> previous);

    void setNeedsLayout();
    void layoutIfNeeded();
    // Overridden (or hooked) to place subviews; the base does nothing.
    void layoutSubviews();
    // The size that fits the view's content; the base answers the view's own
    // size. `sizeToFit` resizes the view to it.
    CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    // Sent after the view joined, left or changed its superview; the base
    // does nothing.
    void didMoveToSuperview();

    static void animateWithDuration(double duration, std::function<void()> animations);

    // Yes by default: the frame is the view's own, and the autoresizing mask
    // moves it. No: active constraints place it.
    bool translatesAutoresizingMaskIntoConstraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    UIViewAutoresizing autoresizingMask() const;
    void setAutoresizingMask(UIViewAutoresizing mask);
    // The view's attributes, to make constraints from.
    Ref<NSLayoutYAxisAnchor> topAnchor() const;
    Ref<NSLayoutYAxisAnchor> bottomAnchor() const;
    Ref<NSLayoutXAxisAnchor> leadingAnchor() const;
    Ref<NSLayoutXAxisAnchor> trailingAnchor() const;
    Ref<NSLayoutXAxisAnchor> centerXAnchor() const;
    Ref<NSLayoutYAxisAnchor> centerYAnchor() const;
    Ref<NSLayoutDimension> widthAnchor() const;
    Ref<NSLayoutDimension> heightAnchor() const;

    // Hit-testing, in the view's own coordinates: the frontmost, deepest view
    // under the point that is shown and takes touches; none when the point is
    // outside the view (`pointInside:withEvent:`: its bounds) or the view is
    // hidden, transparent or does not take touches.
    Ref<UIView> hitTest(CGPoint point, Borrowed<UIEvent> event) const;
    bool pointInside(CGPoint point, Borrowed<UIEvent> event) const;
    // Yes unless turned off.
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    // Gestures. The view owns its recognisers, in the order they were added
    // (the window offers a finger to them in that order); adding one that
    // belongs to another view moves it here.
    void addGestureRecognizer(Borrowed<UIGestureRecognizer> recognizer);
    void removeGestureRecognizer(Borrowed<UIGestureRecognizer> recognizer);
    // A snapshot; none when the view has no recognisers.
    Ref<NSArray> gestureRecognizers() const;

protected:
    // Brings the style of the view and its subtree up to date, telling each
    // view whose style changed.
    void updateTraitCollection();

    // Leaves the subviews without a superview, as the platform's dealloc
    // does; those kept elsewhere then follow the display.
    ~UIView() override;

private:
    friend class lumin::uikit::LayoutPass;
    friend class lumin::uikit::AutoLayout;
    friend class NSLayoutConstraint;

    CGRect frame_ = CGRectZero;
    WeakRef<UIView> superview_;
    std::vector<Ref<UIView>> subviews_;
    std::vector<Ref<UIGestureRecognizer>> gestureRecognizers_;
    Ref<UIColor> backgroundColor_;
    Ref<UIColor> tintColor_;
    Ref<CALayer> layer_;
    CGFloat alpha_ = 1.0;
    long tag_ = 0;
    bool hidden_ = false;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = false;
    bool translatesMask_ = true;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
    // The constraints that involve the view, in the order they were
    // activated; each is held by every view it involves. Deactivated ones
    // stay until swept (see NSLayoutConstraint), and are skipped.
    std::vector<Ref<NSLayoutConstraint>> constraints_;
    // How many of them were deactivated since the list was last swept.
    std::size_t inactiveConstraints_ = 0;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    UIUserInterfaceStyle overrideStyle_ = UIUserInterfaceStyleUnspecified;
    // What `traitCollection` answers, and what the view was last told about
    // with `traitCollectionDidChange:` (they differ only while an update is
    // being delivered).
    UIUserInterfaceStyle style_;
    UIUserInterfaceStyle reportedStyle_;

    // Tree and traits, shared by the implementations.
    void insertSubview(UIView* view, std::size_t index);
    void detachSubview(UIView* view);
    bool isInSubtreeOf(const UIView* ancestor) const;
    UIUserInterfaceStyle resolvedStyle() const;
    void collectStyleChanges(std::vector<Ref<UIView>>& changed);
    // Layout: clears the mark and sends layoutSubviews, if marked.
    void layoutIfMarked();
    void layoutSubtreeIfMarked();
    // Moves the subviews that follow their mask after a change of size.
    void autoresizeSubviews(CGSize oldSize);
    std::size_t depth() const;
    const UIView* findTag(long tag) const;

    Ref<NSObject> initImpl();
    Ref<NSObject> initWithFrameImpl(CGRect frame);
    CGRect frameImpl() const { return frame_; }
    void setFrameImpl(CGRect frame);
    CGRect boundsImpl() const { return CGRect{CGPointZero, frame_.size}; }
    Ref<UIView> superviewImpl() const { return superview_.lock(); }
    Ref<NSArray> subviewsImpl() const;
    void addSubviewImpl(UIView* view);
    void insertSubviewAtIndexImpl(UIView* view, std::size_t index);
    void removeFromSuperviewImpl();
    Ref<UIView> viewWithTagImpl(long tag) const;
    Ref<UIColor> backgroundColorImpl() const;
    void setBackgroundColorImpl(UIColor* color);
    CGFloat alphaImpl() const { return alpha_; }
    void setAlphaImpl(CGFloat alpha);
    long tagImpl() const { return tag_; }
    void setTagImpl(long tag) { tag_ = tag; }
    bool isHiddenImpl() const { return hidden_; }
    void setHiddenImpl(bool hidden) { hidden_ = hidden; }
    Ref<UIColor> tintColorImpl() const;
    void setTintColorImpl(UIColor* color);
    bool clipsToBoundsImpl() const;
    void setClipsToBoundsImpl(bool clips);
    Ref<CALayer> layerImpl() const;
    UIViewContentMode contentModeImpl() const { return contentMode_; }
    void setContentModeImpl(UIViewContentMode mode);
    Ref<UITraitCollection> traitCollectionImpl() const;
    UIUserInterfaceStyle overrideStyleImpl() const { return overrideStyle_; }
    void setOverrideStyleImpl(UIUserInterfaceStyle style);
    void traitCollectionDidChangeImpl(UITraitCollection*) {}
    void setNeedsLayoutImpl();
    void layoutIfNeededImpl() { layoutSubtreeIfMarked(); }
    void layoutSubviewsImpl() {}
    CGSize sizeThatFitsImpl(CGSize) const { return frame_.size; }
    void sizeToFitImpl();
    void didMoveToSuperviewImpl() {}
    Ref<UIResponder> nextResponderImpl() const { return superview_.lock(); }
    static void animateImpl(double duration, std::function<void()> animations);

    bool translatesImpl() const { return translatesMask_; }
    void setTranslatesImpl(bool translates);
    UIViewAutoresizing autoresizingMaskImpl() const { return autoresizingMask_; }
    void setAutoresizingMaskImpl(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
    Ref<NSLayoutYAxisAnchor> topAnchorImpl() const;
    Ref<NSLayoutYAxisAnchor> bottomAnchorImpl() const;
    Ref<NSLayoutXAxisAnchor> leadingAnchorImpl() const;
    Ref<NSLayoutXAxisAnchor> trailingAnchorImpl() const;
    Ref<NSLayoutXAxisAnchor> centerXAnchorImpl() const;
    Ref<NSLayoutYAxisAnchor> centerYAnchorImpl() const;
    Ref<NSLayoutDimension> widthAnchorImpl() const;
    Ref<NSLayoutDimension> heightAnchorImpl() const;

    Ref<UIView> hitTestImpl(CGPoint point, UIEvent* event) const;
    bool pointInsideImpl(CGPoint point, UIEvent* event) const;
    bool userInteractionEnabledImpl() const { return userInteractionEnabled_; }
    void setUserInteractionEnabledImpl(bool enabled) { userInteractionEnabled_ = enabled; }
    void addGestureRecognizerImpl(UIGestureRecognizer* recognizer);
    void removeGestureRecognizerImpl(UIGestureRecognizer* recognizer);
    Ref<NSArray> gestureRecognizersImpl() const;

public:
    // Its messages and named fields.
    using HitTest = objc::Message<"hitTest:withEvent:", &UIView::hitTestImpl>;
    using PointInside = objc::Message<"pointInside:withEvent:", &UIView::pointInsideImpl>;
    using IsUserInteractionEnabled =
        objc::Message<"isUserInteractionEnabled", &UIView::userInteractionEnabledImpl>;
    using SetUserInteractionEnabled =
        objc::Message<"setUserInteractionEnabled:", &UIView::setUserInteractionEnabledImpl>;
    using AddGestureRecognizer =
        objc::Message<"addGestureRecognizer:", &UIView::addGestureRecognizerImpl>;
    using RemoveGestureRecognizer =
        objc::Message<"removeGestureRecognizer:", &UIView::removeGestureRecognizerImpl>;
    using GestureRecognizers = objc::Message<"gestureRecognizers", &UIView::gestureRecognizersImpl>;
    using Init = objc::Override<NSObject::Init, &UIView::initImpl>;
    using InitWithFrame = objc::Message<"initWithFrame:", &UIView::initWithFrameImpl>;
    using Frame = objc::Message<"frame", &UIView::frameImpl>;
    using SetFrame = objc::Message<"setFrame:", &UIView::setFrameImpl>;
    using Bounds = objc::Message<"bounds", &UIView::boundsImpl>;
    using Superview = objc::Message<"superview", &UIView::superviewImpl>;
    using Subviews = objc::Message<"subviews", &UIView::subviewsImpl>;
    using AddSubview = objc::Message<"addSubview:", &UIView::addSubviewImpl>;
    using InsertSubviewAtIndex =
        objc::Message<"insertSubview:atIndex:", &UIView::insertSubviewAtIndexImpl>;
    using RemoveFromSuperview =
        objc::Message<"removeFromSuperview", &UIView::removeFromSuperviewImpl>;
    using ViewWithTag = objc::Message<"viewWithTag:", &UIView::viewWithTagImpl>;
    using BackgroundColor = objc::Message<"backgroundColor", &UIView::backgroundColorImpl>;
    using SetBackgroundColor =
        objc::Message<"setBackgroundColor:", &UIView::setBackgroundColorImpl>;
    using Alpha = objc::Message<"alpha", &UIView::alphaImpl>;
    using SetAlpha = objc::Message<"setAlpha:", &UIView::setAlphaImpl>;
    using Tag = objc::Message<"tag", &UIView::tagImpl>;
    using SetTag = objc::Message<"setTag:", &UIView::setTagImpl>;
    using IsHidden = objc::Message<"isHidden", &UIView::isHiddenImpl>;
    using SetHidden = objc::Message<"setHidden:", &UIView::setHiddenImpl>;
    using TintColor = objc::Message<"tintColor", &UIView::tintColorImpl>;
    using SetTintColor = objc::Message<"setTintColor:", &UIView::setTintColorImpl>;
    using ClipsToBounds = objc::Message<"clipsToBounds", &UIView::clipsToBoundsImpl>;
    using SetClipsToBounds = objc::Message<"setClipsToBounds:", &UIView::setClipsToBoundsImpl>;
    using Layer = objc::Message<"layer", &UIView::layerImpl>;
    using ContentMode = objc::Message<"contentMode", &UIView::contentModeImpl>;
    using SetContentMode = objc::Message<"setContentMode:", &UIView::setContentModeImpl>;
    using TraitCollection = objc::Message<"traitCollection", &UIView::traitCollectionImpl>;
    using OverrideUserInterfaceStyle =
        objc::Message<"overrideUserInterfaceStyle", &UIView::overrideStyleImpl>;
    using SetOverrideUserInterfaceStyle =
        objc::Message<"setOverrideUserInterfaceStyle:", &UIView::setOverrideStyleImpl>;
    using TraitCollectionDidChange =
        objc::Message<"traitCollectionDidChange:", &UIView::traitCollectionDidChangeImpl>;
    using SetNeedsLayout = objc::Message<"setNeedsLayout", &UIView::setNeedsLayoutImpl>;
    using LayoutIfNeeded = objc::Message<"layoutIfNeeded", &UIView::layoutIfNeededImpl>;
    using LayoutSubviews = objc::Message<"layoutSubviews", &UIView::layoutSubviewsImpl>;
    using SizeThatFits = objc::Message<"sizeThatFits:", &UIView::sizeThatFitsImpl>;
    using SizeToFit = objc::Message<"sizeToFit", &UIView::sizeToFitImpl>;
    using DidMoveToSuperview = objc::Message<"didMoveToSuperview", &UIView::didMoveToSuperviewImpl>;
    using NextResponder = objc::Override<UIResponder::NextResponder, &UIView::nextResponderImpl>;
    using TranslatesAutoresizingMaskIntoConstraints =
        objc::Message<"translatesAutoresizingMaskIntoConstraints", &UIView::translatesImpl>;
    using SetTranslatesAutoresizingMaskIntoConstraints =
        objc::Message<"setTranslatesAutoresizingMaskIntoConstraints:", &UIView::setTranslatesImpl>;
    using AutoresizingMask = objc::Message<"autoresizingMask", &UIView::autoresizingMaskImpl>;
    using SetAutoresizingMask =
        objc::Message<"setAutoresizingMask:", &UIView::setAutoresizingMaskImpl>;
    using TopAnchor = objc::Message<"topAnchor", &UIView::topAnchorImpl>;
    using BottomAnchor = objc::Message<"bottomAnchor", &UIView::bottomAnchorImpl>;
    using LeadingAnchor = objc::Message<"leadingAnchor", &UIView::leadingAnchorImpl>;
    using TrailingAnchor = objc::Message<"trailingAnchor", &UIView::trailingAnchorImpl>;
    using CenterXAnchor = objc::Message<"centerXAnchor", &UIView::centerXAnchorImpl>;
    using CenterYAnchor = objc::Message<"centerYAnchor", &UIView::centerYAnchorImpl>;
    using WidthAnchor = objc::Message<"widthAnchor", &UIView::widthAnchorImpl>;
    using HeightAnchor = objc::Message<"heightAnchor", &UIView::heightAnchorImpl>;
    using AnimateWithDurationAnimations =
        objc::ClassMessage<"animateWithDuration:animations:", &UIView::animateImpl>;
};
