#include "platform/springboard/MediaControlsTimeControl.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

LUMIN_IMPLEMENT_CLASS(MediaControlsTimeControl, InitWithFrame, ElapsedTime, SetElapsedTime,
                      Duration, SetDuration, LayoutSubviews, TraitCollectionDidChange, SizeThatFits)

namespace {

// Beyond about 31,000 years a time is no track's: it is taken as unknown, so
// that the whole seconds of any time shown fit an integer.
constexpr double longestKnown = 1e12;

bool known(double seconds) {
    return std::isfinite(seconds) && seconds >= 0 && seconds <= longestKnown;
}

// Where playback is, clamped into the track; none when the duration is unknown.
std::optional<double> position(double elapsed, double duration) {
    if (!known(duration)) {
        return std::nullopt;
    }
    return std::min(known(elapsed) ? elapsed : 0.0, duration);
}

} // namespace

MediaControlsTimeControl::MediaControlsTimeControl() = default;
MediaControlsTimeControl::~MediaControlsTimeControl() = default;

Ref<MediaControlsTimeControl> MediaControlsTimeControl::create(CGRect frame) {
    return objc::cast<MediaControlsTimeControl>(
        objc::alloc<MediaControlsTimeControl>()->initWithFrame(frame));
}

std::string MediaControlsTimeControl::formattedTime(double seconds) {
    if (!known(seconds)) {
        return "--:--";
    }
    const auto whole = static_cast<long long>(std::floor(seconds));
    const long long hours = whole / 3600;
    const int minutes = static_cast<int>(whole / 60 % 60);
    const int rest = static_cast<int>(whole % 60);
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", minutes, rest);
    }
    return text;
}

std::string MediaControlsTimeControl::elapsedText(double elapsed, double duration) {
    if (const auto at = position(elapsed, duration)) {
        return formattedTime(*at);
    }
    return formattedTime(elapsed);
}

std::string MediaControlsTimeControl::remainingText(double elapsed, double duration) {
    const auto at = position(elapsed, duration);
    if (!at) {
        return "--:--";
    }
    // Whole seconds shown elapsed plus those shown remaining make the
    // duration, rounded up, so the end of the track reads "-0:00".
    return "-" + formattedTime(std::ceil(duration) - std::floor(*at));
}

double MediaControlsTimeControl::elapsedTime() const {
    return ElapsedTime::send(this);
}
void MediaControlsTimeControl::setElapsedTime(double seconds) {
    SetElapsedTime::send(this, seconds);
}
double MediaControlsTimeControl::duration() const {
    return Duration::send(this);
}
void MediaControlsTimeControl::setDuration(double seconds) {
    SetDuration::send(this, seconds);
}

Ref<NSObject> MediaControlsTimeControl::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    track_ = MediaControlsTrack::make(trackHeight, knobSide);
    elapsedLabel_ = UILabel::create();
    remainingLabel_ = UILabel::create();
    remainingLabel_->setTextAlignment(NSTextAlignmentRight);
    for (const Ref<UILabel>& label : {elapsedLabel_, remainingLabel_}) {
        label->setFont(UIFont::systemFontOfSize(fontSize, UIFontWeightMedium));
    }
    for (const Ref<UIView>& part : {track_.track, track_.filled, track_.knob,
                                    Ref<UIView>(elapsedLabel_), Ref<UIView>(remainingLabel_)}) {
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    applyColors();
    showTimes();
    return self;
}

void MediaControlsTimeControl::applyColors() {
    const UIUserInterfaceStyle style = traitCollection()->userInterfaceStyle();
    track_.applyColors(style);
    const Ref<UIColor> primary = lumin::springboard::platterPrimaryTextColor(style);
    elapsedLabel_->setTextColor(primary);
    remainingLabel_->setTextColor(primary);
}

void MediaControlsTimeControl::showTimes() {
    elapsedLabel_->setText(NSString::from(elapsedText(elapsed_, duration_)));
    remainingLabel_->setText(NSString::from(remainingText(elapsed_, duration_)));
}

void MediaControlsTimeControl::setElapsedTimeImpl(double seconds) {
    elapsed_ = seconds;
    showTimes();
    setNeedsLayout();
}

void MediaControlsTimeControl::setDurationImpl(double seconds) {
    duration_ = seconds;
    showTimes();
    setNeedsLayout();
}

void MediaControlsTimeControl::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGFloat width = bounds().size.width;
    const auto at = position(elapsed_, duration_);
    track_.layout(CGRectMake(0, trackTop, width, trackHeight),
                  at && duration_ > 0 ? *at / duration_ : 0);
    // Where playback is means nothing without a duration.
    track_.filled->setHidden(!at);
    track_.knob->setHidden(!at);
    const CGFloat labelWidth = width / 2;
    elapsedLabel_->setFrame(CGRectMake(0, labelTop, labelWidth, labelHeight));
    remainingLabel_->setFrame(CGRectMake(width - labelWidth, labelTop, labelWidth, labelHeight));
}

void MediaControlsTimeControl::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyColors();
}
