/*
 * Declares the style tile as a C++ class that is also an Objective-C view class. Each public
 * method sends an Objective-C message, and each Message alias below binds a selector to the
 * private Impl method that answers it, so calls from Objective-C and from C++ reach the same code.
 * The three Field aliases expose the stack view, badge and press recogniser under underscore
 * instance-variable names. The picker cell builds a tile with initWithFrameAppearanceOption, sets
 * its delegate, texts and preview, and then calls setEnabled; later choices arrive through
 * updateViewForStyle.
 */
#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/uikit/UIGestureRecognizer.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIImpactFeedbackGenerator.h"
#include "platform/uikit/UILongPressGestureRecognizer.h"
#include "platform/uikit/UIStackView.h"
#include "platform/uikit/UIView.h"
#include "platform/uikit/render/UILabel.h"
#include "prefs/LUMNStyleCheckView.h"

// One tile of the style picker: a rounded preview with a sample clock on it,
// a caption and a badge, one above the other. A press dims the tile while
// the finger is down; pressing a tile whose style is not the chosen one
// gives a light tap when the press is recognised, and lifting the finger then
// tells the delegate, which chooses the tile's style.
class LUMNStyleOptionView : public UIView {
    LUMIN_OBJECT(LUMNStyleOptionView, UIView)
public:
    LUMNStyleOptionView();

    // The picker cell passes a zero frame, because constraints size the tile, and the option's
    // appearanceStyle entry, which may be null; it then casts the returned object back to a tile.
    Ref<NSObject> initWithFrameAppearanceOption(CGRect frame, Borrowed<NSObject> option);

    // Whether this tile's style is the chosen one; passed on to the badge.
    bool enabled() const;
    void setEnabled(bool enabled);
    // Whether a press is under way; dims the tile.
    bool highlighted() const;
    void setHighlighted(bool highlighted);
    // Chosen exactly when the style equals the tile's.
    void updateViewForStyle(Borrowed<NSObject> style);
    // Takes a long-press recogniser, in the one-argument form UIKit uses for gesture actions.
    void handlePress(Borrowed<UILongPressGestureRecognizer> press);

    // Returns a strong reference taken from the weak one in delegate_, so check it before use.
    Ref<NSObject> delegate() const;
    void setDelegate(Borrowed<NSObject> delegate);
    // The style value this tile stands for; the picker compares it with isEqual against the stored
    // setting, and a tile whose value is null is never marked chosen.
    Ref<NSObject> appearanceOption() const;
    Ref<UIImageView> previewImageView() const;
    Ref<UIImage> previewImage() const;
    // The picker passes null when the option names no image or the page's bundle is unknown.
    void setPreviewImage(Borrowed<UIImage> image);
    Ref<UILabel> label() const;
    // The sample clock text, which the picker sets to a 24-hour or a 12-hour time to match the
    // device.
    Ref<UILabel> timeLabel() const;
    Ref<UIImpactFeedbackGenerator> feedbackGenerator() const;

protected:
    ~LUMNStyleOptionView() override;

private:
    Ref<UIStackView> stackView_;
    Ref<LUMNStyleCheckView> checkView_;
    Ref<UILongPressGestureRecognizer> pressGesture_;
    // Both start false, so a new tile shows neither the chosen mark nor the dimming until the
    // picker sets them.
    bool enabled_ = false;
    bool highlighted_ = false;
    // Weak, so a tile does not keep its delegate alive; the picker cell is the delegate and also
    // holds the tiles through its stack view, so a strong reference here would make a cycle.
    WeakRef<NSObject> delegate_;
    // Has no public C++ setter; outside the class it is reachable only through the
    // setAppearanceOption: message.
    Ref<NSObject> appearanceOption_;
    Ref<UIImageView> previewImageView_;
    Ref<UIImage> previewImage_;
    Ref<UILabel> label_;
    Ref<UILabel> timeLabel_;
    Ref<UIImpactFeedbackGenerator> feedbackGenerator_;

    Ref<NSObject> initWithFrameAppearanceOptionImpl(CGRect frame, NSObject* option);
    bool enabledImpl() const { return enabled_; }
    void setEnabledImpl(bool enabled);
    bool highlightedImpl() const { return highlighted_; }
    void setHighlightedImpl(bool highlighted);
    void updateViewForStyleImpl(NSObject* style);
    void handlePressImpl(UILongPressGestureRecognizer* press);
    // Answers YES for every pair, so the tile's press may be recognised together with any other
    // recogniser UIKit asks about.
    bool recognizeSimultaneouslyImpl(UIGestureRecognizer*, UIGestureRecognizer*) { return true; }

    Ref<NSObject> delegateImpl() const { return delegate_.lock(); }
    void setDelegateImpl(NSObject* delegate) { delegate_ = delegate; }
    Ref<NSObject> appearanceOptionImpl() const { return appearanceOption_; }
    void setAppearanceOptionImpl(NSObject* option);
    Ref<UIImageView> previewImageViewImpl() const { return previewImageView_; }
    void setPreviewImageViewImpl(UIImageView* view);
    Ref<UIImage> previewImageImpl() const { return previewImage_; }
    void setPreviewImageImpl(UIImage* image);
    Ref<UILabel> labelImpl() const { return label_; }
    void setLabelImpl(UILabel* label);
    Ref<UILabel> timeLabelImpl() const { return timeLabel_; }
    void setTimeLabelImpl(UILabel* label);
    Ref<UIImpactFeedbackGenerator> feedbackGeneratorImpl() const { return feedbackGenerator_; }
    void setFeedbackGeneratorImpl(UIImpactFeedbackGenerator* generator);

public:
    using InitWithFrameAppearanceOption =
        objc::Message<"initWithFrame:appearanceOption:",
                      &LUMNStyleOptionView::initWithFrameAppearanceOptionImpl>;
    using Enabled = objc::Message<"enabled", &LUMNStyleOptionView::enabledImpl>;
    using SetEnabled = objc::Message<"setEnabled:", &LUMNStyleOptionView::setEnabledImpl>;
    using Highlighted = objc::Message<"highlighted", &LUMNStyleOptionView::highlightedImpl>;
    using SetHighlighted =
        objc::Message<"setHighlighted:", &LUMNStyleOptionView::setHighlightedImpl>;
    using UpdateViewForStyle =
        objc::Message<"updateViewForStyle:", &LUMNStyleOptionView::updateViewForStyleImpl>;
    using HandlePress = objc::Message<"handlePress:", &LUMNStyleOptionView::handlePressImpl>;
    using RecognizeSimultaneously =
        objc::Message<"gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:",
                      &LUMNStyleOptionView::recognizeSimultaneouslyImpl>;
    using Delegate = objc::Message<"delegate", &LUMNStyleOptionView::delegateImpl>;
    using SetDelegate = objc::Message<"setDelegate:", &LUMNStyleOptionView::setDelegateImpl>;
    using AppearanceOption =
        objc::Message<"appearanceOption", &LUMNStyleOptionView::appearanceOptionImpl>;
    using SetAppearanceOption =
        objc::Message<"setAppearanceOption:", &LUMNStyleOptionView::setAppearanceOptionImpl>;
    using PreviewImageView =
        objc::Message<"previewImageView", &LUMNStyleOptionView::previewImageViewImpl>;
    using SetPreviewImageView =
        objc::Message<"setPreviewImageView:", &LUMNStyleOptionView::setPreviewImageViewImpl>;
    using PreviewImage = objc::Message<"previewImage", &LUMNStyleOptionView::previewImageImpl>;
    using SetPreviewImage =
        objc::Message<"setPreviewImage:", &LUMNStyleOptionView::setPreviewImageImpl>;
    using Label = objc::Message<"label", &LUMNStyleOptionView::labelImpl>;
    using SetLabel = objc::Message<"setLabel:", &LUMNStyleOptionView::setLabelImpl>;
    using TimeLabel = objc::Message<"timeLabel", &LUMNStyleOptionView::timeLabelImpl>;
    using SetTimeLabel = objc::Message<"setTimeLabel:", &LUMNStyleOptionView::setTimeLabelImpl>;
    using FeedbackGenerator =
        objc::Message<"feedbackGenerator", &LUMNStyleOptionView::feedbackGeneratorImpl>;
    using SetFeedbackGenerator =
        objc::Message<"setFeedbackGenerator:", &LUMNStyleOptionView::setFeedbackGeneratorImpl>;
    using StackView = objc::Field<"_stackView", &LUMNStyleOptionView::stackView_>;
    using CheckView = objc::Field<"_checkView", &LUMNStyleOptionView::checkView_>;
    using PressGesture = objc::Field<"_pressGesture", &LUMNStyleOptionView::pressGesture_>;
};
