#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/springboard/MediaControlsTrack.h"
#include "platform/uikit/UIView.h"

#include <optional>
#include <string>

class UILabel;
class UITraitCollection;

// The media platter's time scrubber: a thin rounded track with the elapsed
// part filled and a small knob where playback is, the elapsed time under the
// track's left end and the remaining time (with a minus) under its right end.
// Colours are the platter text colours of the interface style: the filled
// part, knob and times in the primary one, the rest of the track in the
// secondary one.
//
// Times are seconds; a negative or non-finite value means unknown. An unknown
// elapsed time with a known duration is the start of the track; an unknown
// duration shows "--:--" for what remains and an empty track.
class MediaControlsTimeControl : public UIView {
    LUMIN_OBJECT(MediaControlsTimeControl, UIView)
public:
    static constexpr CGFloat height = 34;
    static constexpr CGFloat trackTop = 8;
    static constexpr CGFloat trackHeight = 3;
    static constexpr CGFloat knobSide = 7;
    static constexpr CGFloat labelTop = 14;
    static constexpr CGFloat labelHeight = 16;
    static constexpr CGFloat fontSize = 12;

    MediaControlsTimeControl();

    static Ref<MediaControlsTimeControl> create(CGRect frame = CGRectZero);

    // "m:ss" under an hour, "h:mm:ss" from an hour on; "--:--" when unknown.
    static std::string formattedTime(double seconds);
    // The two texts the control shows for these times.
    static std::string elapsedText(double elapsed, double duration);
    static std::string remainingText(double elapsed, double duration);

    double elapsedTime() const;
    void setElapsedTime(double seconds);
    double duration() const;
    void setDuration(double seconds);

    // The parts (C++ only), and where the last layout put them.
    const Ref<UIView>& trackView() const { return track_.track; }
    const Ref<UIView>& elapsedTrackView() const { return track_.filled; }
    const Ref<UIView>& knobView() const { return track_.knob; }
    const Ref<UILabel>& elapsedLabel() const { return elapsedLabel_; }
    const Ref<UILabel>& remainingLabel() const { return remainingLabel_; }

protected:
    ~MediaControlsTimeControl() override;

private:
    double elapsed_ = -1;
    double duration_ = -1;
    MediaControlsTrack track_;
    Ref<UILabel> elapsedLabel_;
    Ref<UILabel> remainingLabel_;

    void applyColors();
    void showTimes();

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    double elapsedTimeImpl() const { return elapsed_; }
    void setElapsedTimeImpl(double seconds);
    double durationImpl() const { return duration_; }
    void setDurationImpl(double seconds);
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    CGSize sizeThatFitsImpl(CGSize size) const { return {size.width, height}; }

public:
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &MediaControlsTimeControl::initWithFrameImpl>;
    using ElapsedTime = objc::Message<"elapsedTime", &MediaControlsTimeControl::elapsedTimeImpl>;
    using SetElapsedTime =
        objc::Message<"setElapsedTime:", &MediaControlsTimeControl::setElapsedTimeImpl>;
    using Duration = objc::Message<"duration", &MediaControlsTimeControl::durationImpl>;
    using SetDuration = objc::Message<"setDuration:", &MediaControlsTimeControl::setDurationImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &MediaControlsTimeControl::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &MediaControlsTimeControl::traitCollectionDidChangeImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &MediaControlsTimeControl::sizeThatFitsImpl>;
};
