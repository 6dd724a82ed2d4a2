#include "platform/springboard/MediaControlsTransportStackView.h"

#include "platform/objc/Message.h"
#include "platform/springboard/CSGlyphView.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/UIColor.h"

LUMIN_IMPLEMENT_CLASS(MediaControlsTransportStackView, InitWithFrame, IsPlaying, SetPlaying,
                      LayoutSubviews, TraitCollectionDidChange, SizeThatFits)

using Glyph = CSGlyphView::Glyph;

MediaControlsTransportStackView::MediaControlsTransportStackView() = default;
MediaControlsTransportStackView::~MediaControlsTransportStackView() = default;

Ref<MediaControlsTransportStackView> MediaControlsTransportStackView::create(CGRect frame) {
    return objc::cast<MediaControlsTransportStackView>(
        objc::alloc<MediaControlsTransportStackView>()->initWithFrame(frame));
}

bool MediaControlsTransportStackView::isPlaying() const {
    return IsPlaying::send(this);
}
void MediaControlsTransportStackView::setPlaying(bool playing) {
    SetPlaying::send(this, playing);
}

Ref<NSObject> MediaControlsTransportStackView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    leftButton_ = CSGlyphView::make(Glyph::backward);
    middleButton_ = CSGlyphView::make(Glyph::play);
    rightButton_ = CSGlyphView::make(Glyph::forward);
    for (const Ref<CSGlyphView>& button : {leftButton_, middleButton_, rightButton_}) {
        addSubview(button);
    }
    applyColors();
    return self;
}

void MediaControlsTransportStackView::applyColors() {
    const Ref<UIColor> colour =
        lumin::springboard::platterPrimaryTextColor(traitCollection()->userInterfaceStyle());
    for (const Ref<CSGlyphView>& button : {leftButton_, middleButton_, rightButton_}) {
        button->setColor(colour);
    }
}

void MediaControlsTransportStackView::setPlayingImpl(bool playing) {
    playing_ = playing;
    middleButton_->setGlyph(playing ? Glyph::pause : Glyph::play);
    setNeedsLayout();
}

void MediaControlsTransportStackView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGSize size = bounds().size;
    const CGFloat middle = size.width / 2;
    const CGFloat offset = size.width * sideButtonOffset;
    // Each glyph at its own size, centred on its spot.
    auto place = [&](const Ref<CSGlyphView>& button, CGFloat centreX) {
        const CGSize natural = CSGlyphView::naturalSize(button->glyph());
        button->setFrame(CGRectMake(centreX - natural.width / 2, (size.height - natural.height) / 2,
                                    natural.width, natural.height));
    };
    place(leftButton_, middle - offset);
    place(middleButton_, middle);
    place(rightButton_, middle + offset);
}

void MediaControlsTransportStackView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyColors();
}
