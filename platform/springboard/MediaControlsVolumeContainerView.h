#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/springboard/MediaControlsTrack.h"
#include "platform/uikit/UIView.h"

class CSGlyphView;
class UITraitCollection;

// The media platter's volume slider: a quiet speaker at the left, a thin
// rounded track filled up to the volume with a knob there, a loud speaker at
// the right. The speakers, the filled part and the knob take the platter's
// primary text colour of the interface style, the rest of the track the
// secondary one.
class MediaControlsVolumeContainerView : public UIView {
    LUMIN_OBJECT(MediaControlsVolumeContainerView, UIView)
public:
    static constexpr CGFloat height = 34;
    static constexpr CGFloat trackHeight = 3;
    static constexpr CGFloat knobSide = 14;
    static constexpr CGFloat speakerGap = 10;

    MediaControlsVolumeContainerView();

    static Ref<MediaControlsVolumeContainerView> create(CGRect frame = CGRectZero);

    // From 0 (silent) to 1 (loudest); clamped into that range.
    float volume() const;
    void setVolume(float volume);

    // The parts (C++ only).
    const Ref<CSGlyphView>& minimumSpeaker() const { return minimumSpeaker_; }
    const Ref<CSGlyphView>& maximumSpeaker() const { return maximumSpeaker_; }
    const Ref<UIView>& trackView() const { return track_.track; }
    const Ref<UIView>& filledTrackView() const { return track_.filled; }
    const Ref<UIView>& knobView() const { return track_.knob; }

protected:
    ~MediaControlsVolumeContainerView() override;

private:
    float volume_ = 0.5F;
    Ref<CSGlyphView> minimumSpeaker_;
    Ref<CSGlyphView> maximumSpeaker_;
    MediaControlsTrack track_;

    void applyColors();

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    float volumeImpl() const { return volume_; }
    void setVolumeImpl(float volume);
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    CGSize sizeThatFitsImpl(CGSize size) const { return {size.width, height}; }

public:
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &MediaControlsVolumeContainerView::initWithFrameImpl>;
    using Volume = objc::Message<"volume", &MediaControlsVolumeContainerView::volumeImpl>;
    using SetVolume = objc::Message<"setVolume:", &MediaControlsVolumeContainerView::setVolumeImpl>;
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews,
                                          &MediaControlsVolumeContainerView::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &MediaControlsVolumeContainerView::traitCollectionDidChangeImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &MediaControlsVolumeContainerView::sizeThatFitsImpl>;
};
