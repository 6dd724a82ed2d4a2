#include "platform/springboard/MediaControlsVolumeContainerView.h"

#include "platform/objc/Message.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"

#include <algorithm>
#include <cmath>

LUMIN_IMPLEMENT_CLASS(MediaControlsVolumeContainerView, InitWithFrame, Volume, SetVolume,
                      LayoutSubviews, TraitCollectionDidChange, SizeThatFits)

using Glyph = CSGlyphView::Glyph;

MediaControlsVolumeContainerView::MediaControlsVolumeContainerView() = default;
MediaControlsVolumeContainerView::~MediaControlsVolumeContainerView() = default;

Ref<MediaControlsVolumeContainerView> MediaControlsVolumeContainerView::create(CGRect frame) {
    return objc::cast<MediaControlsVolumeContainerView>(
        objc::alloc<MediaControlsVolumeContainerView>()->initWithFrame(frame));
}

float MediaControlsVolumeContainerView::volume() const {
    return Volume::send(this);
}
void MediaControlsVolumeContainerView::setVolume(float volume) {
    SetVolume::send(this, volume);
}

Ref<NSObject> MediaControlsVolumeContainerView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    minimumSpeaker_ = CSGlyphView::make(Glyph::speakerLow);
    maximumSpeaker_ = CSGlyphView::make(Glyph::speakerHigh);
    trackView_ = objc::make<UIView>();
    trackView_->layer()->setCornerRadius(trackHeight / 2);
    filledTrackView_ = objc::make<UIView>();
    filledTrackView_->layer()->setCornerRadius(trackHeight / 2);
    knobView_ = objc::make<UIView>();
    knobView_->layer()->setCornerRadius(knobSide / 2);
    for (const Ref<UIView>& part : {Ref<UIView>(minimumSpeaker_), Ref<UIView>(maximumSpeaker_),
                                    trackView_, filledTrackView_, knobView_}) {
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    applyColors();
    return self;
}

void MediaControlsVolumeContainerView::applyColors() {
    const UIUserInterfaceStyle style = traitCollection()->userInterfaceStyle();
    const Ref<UIColor> primary = lumin::springboard::platterPrimaryTextColor(style);
    minimumSpeaker_->setColor(primary);
    maximumSpeaker_->setColor(primary);
    trackView_->setBackgroundColor(lumin::springboard::platterSecondaryTextColor(style));
    filledTrackView_->setBackgroundColor(primary);
    knobView_->setBackgroundColor(primary);
}

void MediaControlsVolumeContainerView::setVolumeImpl(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0F, 1.0F) : 0.0F;
    setNeedsLayout();
}

void MediaControlsVolumeContainerView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGSize size = bounds().size;
    const CGSize low = CSGlyphView::naturalSize(Glyph::speakerLow);
    const CGSize high = CSGlyphView::naturalSize(Glyph::speakerHigh);
    minimumSpeaker_->setFrame(CGRectMake(0, (size.height - low.height) / 2, low.width, low.height));
    maximumSpeaker_->setFrame(CGRectMake(size.width - high.width, (size.height - high.height) / 2,
                                         high.width, high.height));
    const CGFloat trackX = low.width + speakerGap;
    const CGFloat trackWidth = std::max<CGFloat>(0, size.width - high.width - speakerGap - trackX);
    const CGFloat trackY = (size.height - trackHeight) / 2;
    trackView_->setFrame(CGRectMake(trackX, trackY, trackWidth, trackHeight));
    const CGFloat filled = trackWidth * volume_;
    filledTrackView_->setFrame(CGRectMake(trackX, trackY, filled, trackHeight));
    // The knob's centre is at the volume, kept over the track.
    const CGFloat knobX = trackX + std::clamp<CGFloat>(filled - knobSide / 2, 0,
                                                       std::max<CGFloat>(0, trackWidth - knobSide));
    knobView_->setFrame(CGRectMake(knobX, (size.height - knobSide) / 2, knobSide, knobSide));
}

void MediaControlsVolumeContainerView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyColors();
}
