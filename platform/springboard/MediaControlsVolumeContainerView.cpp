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
    track_ = MediaControlsTrack::make(trackHeight, knobSide);
    for (const Ref<UIView>& part : {Ref<UIView>(minimumSpeaker_), Ref<UIView>(maximumSpeaker_),
                                    track_.track, track_.filled, track_.knob}) {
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
    track_.applyColors(style);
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
    track_.layout(CGRectMake(trackX, trackY, trackWidth, trackHeight), volume_);
}

void MediaControlsVolumeContainerView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyColors();
}
