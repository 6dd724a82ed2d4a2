#include "platform/springboard/MediaControlsTrack.h"

#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"

#include <algorithm>

MediaControlsTrack MediaControlsTrack::make(CGFloat thickness, CGFloat knobSide) {
    MediaControlsTrack made{objc::make<UIView>(), objc::make<UIView>(), objc::make<UIView>(),
                            knobSide};
    made.track->layer()->setCornerRadius(thickness / 2);
    made.filled->layer()->setCornerRadius(thickness / 2);
    made.knob->layer()->setCornerRadius(knobSide / 2);
    for (const Ref<UIView>& part : {made.track, made.filled, made.knob}) {
        part->setUserInteractionEnabled(false);
    }
    return made;
}

void MediaControlsTrack::applyColors(UIUserInterfaceStyle style) const {
    const Ref<UIColor> primary = lumin::springboard::platterPrimaryTextColor(style);
    track->setBackgroundColor(lumin::springboard::platterSecondaryTextColor(style));
    filled->setBackgroundColor(primary);
    knob->setBackgroundColor(primary);
}

void MediaControlsTrack::layout(CGRect rect, CGFloat fraction) const {
    track->setFrame(rect);
    const CGFloat length = rect.size.width * fraction;
    filled->setFrame(CGRectMake(rect.origin.x, rect.origin.y, length, rect.size.height));
    const CGFloat knobX =
        rect.origin.x + std::clamp<CGFloat>(length - knobSide / 2, 0,
                                            std::max<CGFloat>(0, rect.size.width - knobSide));
    const CGFloat knobY = rect.origin.y + rect.size.height / 2 - knobSide / 2;
    knob->setFrame(CGRectMake(knobX, knobY, knobSide, knobSide));
}
