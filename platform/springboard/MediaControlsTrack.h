#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Ref.h"
#include "platform/uikit/UITraitCollection.h"
#include "platform/uikit/UIView.h"

// The thin rounded track the media controls share, the scrubber's and the
// volume's: the whole track in the platter's secondary text colour, the part
// up to a fraction filled, and a round knob there, both in the primary one.
// The owning view adds the three views and lays them out in its own passes.
struct MediaControlsTrack {
    Ref<UIView> track;
    Ref<UIView> filled;
    Ref<UIView> knob;
    CGFloat knobSide = 0;

    // The three views, rounded, taking no touches.
    static MediaControlsTrack make(CGFloat thickness, CGFloat knobSide);

    void applyColors(UIUserInterfaceStyle style) const;
    // Along `rect` (as thick as the track), filled up to `fraction` of its
    // width, the knob centred there and on the track, kept over the track.
    void layout(CGRect rect, CGFloat fraction) const;
};
