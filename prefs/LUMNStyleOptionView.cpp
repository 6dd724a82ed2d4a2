/*
 * Builds a style tile: a rounded preview with a white sample clock on it, a caption and a check
 * badge stacked vertically and pinned to the tile's edges, with a long-press recognizer that
 * drives selection. A press that begins dims the tile and, on a tile that is not the chosen one,
 * plays a light impact; a press that ends undims it and, unless the badge is already selected,
 * sends the delegate selectedOption. updateViewForStyle compares the tile's option with the
 * current style and passes the result through setEnabled into the badge, so enabled and the
 * badge's checkmark change together.
 */
#include "prefs/LUMNStyleOptionView.h"

#include "platform/foundation/NSArray.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/NSLayoutAnchor.h"
#include "platform/uikit/NSLayoutConstraint.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "prefs/LUMNStyleOptionViewDelegate.h"
#include "prefs/StylePicker.h"

LUMIN_IMPLEMENT_CLASS(LUMNStyleOptionView, InitWithFrameAppearanceOption, Enabled, SetEnabled,
                      Highlighted, SetHighlighted, UpdateViewForStyle, HandlePress,
                      RecognizeSimultaneously, Delegate, SetDelegate, AppearanceOption,
                      SetAppearanceOption, PreviewImageView, SetPreviewImageView, PreviewImage,
                      SetPreviewImage, Label, SetLabel, TimeLabel, SetTimeLabel, FeedbackGenerator,
                      SetFeedbackGenerator, StackView, CheckView, PressGesture)

namespace {

// Sized and placed only by constraints or a stack view, hence no autoresizing translation.
Ref<UILabel> captionLabel(CGFloat size) {
    Ref<UILabel> label = UILabel::create(CGRectZero);
    label->setFont(UIFont::systemFontOfSize(size, UIFontWeightRegular));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

} // namespace

LUMNStyleOptionView::LUMNStyleOptionView() = default;
LUMNStyleOptionView::~LUMNStyleOptionView() = default;

// ---- faces -------------------------------------------------------------------------------

Ref<NSObject> LUMNStyleOptionView::initWithFrameAppearanceOption(CGRect frame,
                                                                 Borrowed<NSObject> option) {
    return InitWithFrameAppearanceOption::send(this, frame, option.get());
}
bool LUMNStyleOptionView::enabled() const {
    return Enabled::send(this);
}
void LUMNStyleOptionView::setEnabled(bool enabled) {
    SetEnabled::send(this, enabled);
}
bool LUMNStyleOptionView::highlighted() const {
    return Highlighted::send(this);
}
void LUMNStyleOptionView::setHighlighted(bool highlighted) {
    SetHighlighted::send(this, highlighted);
}
void LUMNStyleOptionView::updateViewForStyle(Borrowed<NSObject> style) {
    UpdateViewForStyle::send(this, style.get());
}
void LUMNStyleOptionView::handlePress(Borrowed<UILongPressGestureRecognizer> press) {
    HandlePress::send(this, press.get());
}
Ref<NSObject> LUMNStyleOptionView::delegate() const {
    return Delegate::send(this);
}
void LUMNStyleOptionView::setDelegate(Borrowed<NSObject> delegate) {
    SetDelegate::send(this, delegate.get());
}
Ref<NSObject> LUMNStyleOptionView::appearanceOption() const {
    return AppearanceOption::send(this);
}
Ref<UIImageView> LUMNStyleOptionView::previewImageView() const {
    return PreviewImageView::send(this);
}
Ref<UIImage> LUMNStyleOptionView::previewImage() const {
    return PreviewImage::send(this);
}
void LUMNStyleOptionView::setPreviewImage(Borrowed<UIImage> image) {
    SetPreviewImage::send(this, image.get());
}
Ref<UILabel> LUMNStyleOptionView::label() const {
    return Label::send(this);
}
Ref<UILabel> LUMNStyleOptionView::timeLabel() const {
    return TimeLabel::send(this);
}
Ref<UIImpactFeedbackGenerator> LUMNStyleOptionView::feedbackGenerator() const {
    return FeedbackGenerator::send(this);
}

// ---- building ----------------------------------------------------------------------------

Ref<NSObject> LUMNStyleOptionView::initWithFrameAppearanceOptionImpl(CGRect frame,
                                                                     NSObject* option) {
    Ref<NSObject> self = initWithFrame(frame);
    if (!self) {
        return nullptr;
    }
    // The option is retained for the tile's life and compared with each style in
    // updateViewForStyle.
    appearanceOption_ = Ref<NSObject>::retaining(option);

    previewImageView_ =
        objc::cast<UIImageView>(objc::alloc<UIImageView>()->initWithFrame(CGRectZero));
    previewImageView_->setClipsToBounds(true);
    previewImageView_->setContentMode(UIViewContentModeScaleAspectFit);
    // Rounded at 9 points; clipping keeps the aspect-fit image inside the rounded corners.
    previewImageView_->layer()->setCornerRadius(9);
    previewImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);

    label_ = captionLabel(14);

    // The sample clock sits on the preview and dims with it; only its size
    // is constrained.
    timeLabel_ = captionLabel(13);
    timeLabel_->setTextColor(UIColor::whiteColor());
    previewImageView_->addSubview(timeLabel_);
    NSLayoutConstraint::activateConstraints(
        NSArray::from({timeLabel_->heightAnchor()->constraintEqualToConstant(40)}));
    NSLayoutConstraint::activateConstraints(
        NSArray::from({timeLabel_->widthAnchor()->constraintEqualToConstant(60)}));

    checkView_ = objc::cast<LUMNStyleCheckView>(
        objc::alloc<LUMNStyleCheckView>()->initWithFrame(CGRectZero));
    checkView_->setTranslatesAutoresizingMaskIntoConstraints(false);

    stackView_ = UIStackView::stackWithArrangedSubviews(
        NSArray::from({previewImageView_, label_, checkView_}));
    stackView_->setAlignment(UIStackViewAlignmentCenter);
    stackView_->setAxis(UILayoutConstraintAxisVertical);
    stackView_->setDistribution(UIStackViewDistributionEqualSpacing);
    stackView_->setSpacing(8);
    stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(stackView_);
    // Pinning all four edges makes the stack fill the tile, and the badge is held at 22 by 22
    // points.
    NSLayoutConstraint::activateConstraints(NSArray::from({
        stackView_->topAnchor()->constraintEqualToAnchor(topAnchor()),
        stackView_->leadingAnchor()->constraintEqualToAnchor(leadingAnchor()),
        stackView_->trailingAnchor()->constraintEqualToAnchor(trailingAnchor()),
        stackView_->bottomAnchor()->constraintEqualToAnchor(bottomAnchor()),
        checkView_->heightAnchor()->constraintEqualToConstant(22),
        checkView_->widthAnchor()->constraintEqualToConstant(22),
    }));

    // The recognizer sends handlePress: to this view as its state changes; allowableMovement and
    // minimumPressDuration come from the picker's shared constants.
    pressGesture_ = objc::cast<UILongPressGestureRecognizer>(
        objc::alloc<UILongPressGestureRecognizer>()->initWithTargetAction(
            this, objc::sel<"handlePress:">()));
    pressGesture_->setAllowableMovement(lumin::prefs::pressAllowableMovement);
    pressGesture_->setMinimumPressDuration(lumin::prefs::pressDuration);
    addGestureRecognizer(pressGesture_);
    return self;
}

// ---- state -------------------------------------------------------------------------------

void LUMNStyleOptionView::setEnabledImpl(bool enabled) {
    // Setting enabled is what selects the badge, so the checkmark fades with it; before the badge
    // exists only the flag is stored.
    enabled_ = enabled;
    if (checkView_) {
        checkView_->setSelected(enabled);
    }
}

void LUMNStyleOptionView::setHighlightedImpl(bool highlighted) {
    highlighted_ = highlighted;
    // Highlighting dims the preview, caption and badge to pressedAlpha together, and
    // unhighlighting returns them to full; the views are copied into the block so each stays alive
    // until the animation runs.
    const double alpha = highlighted ? lumin::prefs::pressedAlpha : 1.0;
    const std::vector<Ref<UIView>> views{previewImageView_, label_, checkView_};
    UIView::animateWithDuration(lumin::prefs::highlightDuration, [views, alpha] {
        for (const Ref<UIView>& view : views) {
            if (view) {
                view->setAlpha(alpha);
            }
        }
    });
}

void LUMNStyleOptionView::updateViewForStyleImpl(NSObject* style) {
    // A tile with no option is never enabled; otherwise isEqual decides, so two equal but distinct
    // objects still match.
    setEnabled(appearanceOption_ && appearanceOption_->isEqual(style));
}

// A press that the system cancels, or that fails, after it began ends the
// highlight too, and chooses nothing: otherwise the tile would stay dimmed.
void LUMNStyleOptionView::handlePressImpl(UILongPressGestureRecognizer* press) {
    if (!press) {
        return;
    }
    switch (press->state()) {
    case UIGestureRecognizerStateBegan:
        setHighlighted(true);
        // The haptic plays only on a tile that is not already the chosen style; a new generator is
        // made and stored for each such press.
        if (!enabled()) {
            SetFeedbackGenerator::send(this,
                                       objc::cast<UIImpactFeedbackGenerator>(
                                           objc::alloc<UIImpactFeedbackGenerator>()->initWithStyle(
                                               UIImpactFeedbackStyleLight))
                                           .get());
            feedbackGenerator()->impactOccurred();
        }
        break;
    case UIGestureRecognizerStateEnded:
        setHighlighted(false);
        // Ending a press on the chosen tile only undims it; otherwise, or when there is no badge,
        // the delegate is sent selectedOption with this tile.
        if (!checkView_ || !checkView_->selected()) {
            objc::sendIfImplemented<LUMNStyleOptionViewDelegate::SelectedOption>(
                delegate().get(), LUMNStyleOptionViewDelegate::selectedOption(), this);
        }
        break;
    case UIGestureRecognizerStateCancelled:
    case UIGestureRecognizerStateFailed:
        if (highlighted()) {
            setHighlighted(false);
        }
        break;
    // Other states, such as Changed while the finger moves, need no action.
    default:
        break;
    }
}

// ---- accessors ---------------------------------------------------------------------------

void LUMNStyleOptionView::setAppearanceOptionImpl(NSObject* option) {
    // Replacing the option does not refresh the badge; the next updateViewForStyle compares
    // against the new one.
    appearanceOption_ = Ref<NSObject>::retaining(option);
}
void LUMNStyleOptionView::setPreviewImageViewImpl(UIImageView* view) {
    // Only the reference changes: the new view is not added to the stack, yet later preview images
    // go to it.
    previewImageView_ = Ref<UIImageView>::retaining(view);
}
void LUMNStyleOptionView::setPreviewImageImpl(UIImage* image) {
    previewImage_ = Ref<UIImage>::retaining(image);
    // The image is also shown at once in the current preview view, if there is one.
    if (previewImageView_) {
        previewImageView_->setImage(previewImage_);
    }
}
void LUMNStyleOptionView::setLabelImpl(UILabel* label) {
    label_ = Ref<UILabel>::retaining(label);
}
void LUMNStyleOptionView::setTimeLabelImpl(UILabel* label) {
    timeLabel_ = Ref<UILabel>::retaining(label);
}
void LUMNStyleOptionView::setFeedbackGeneratorImpl(UIImpactFeedbackGenerator* generator) {
    // handlePress stores each new generator here, releasing the previous one.
    feedbackGenerator_ = Ref<UIImpactFeedbackGenerator>::retaining(generator);
}
