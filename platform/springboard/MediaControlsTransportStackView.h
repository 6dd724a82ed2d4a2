#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class CSGlyphView;
class UITraitCollection;

// The media platter's transport controls: backward, play or pause, forward,
// in a row centred in the view, the middle one larger. While a track plays
// the middle one is pause (what a tap would do), otherwise play. The glyphs
// take the platter's primary text colour of the interface style.
class MediaControlsTransportStackView : public UIView {
    LUMIN_OBJECT(MediaControlsTransportStackView, UIView)
public:
    static constexpr CGFloat height = 48;
    // The side buttons' centres lie this share of the width from the middle.
    static constexpr CGFloat sideButtonOffset = 0.28;

    MediaControlsTransportStackView();

    static Ref<MediaControlsTransportStackView> create(CGRect frame = CGRectZero);

    bool isPlaying() const;
    void setPlaying(bool playing);

    // The three buttons' glyphs, left to right (C++ only).
    const Ref<CSGlyphView>& leftButton() const { return leftButton_; }
    const Ref<CSGlyphView>& middleButton() const { return middleButton_; }
    const Ref<CSGlyphView>& rightButton() const { return rightButton_; }

protected:
    ~MediaControlsTransportStackView() override;

private:
    bool playing_ = false;
    Ref<CSGlyphView> leftButton_;
    Ref<CSGlyphView> middleButton_;
    Ref<CSGlyphView> rightButton_;

    void applyColors();

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    bool isPlayingImpl() const { return playing_; }
    void setPlayingImpl(bool playing);
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    CGSize sizeThatFitsImpl(CGSize size) const { return {size.width, height}; }

public:
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &MediaControlsTransportStackView::initWithFrameImpl>;
    using IsPlaying = objc::Message<"isPlaying", &MediaControlsTransportStackView::isPlayingImpl>;
    using SetPlaying =
        objc::Message<"setPlaying:", &MediaControlsTransportStackView::setPlayingImpl>;
    using LayoutSubviews = objc::Override<UIView::LayoutSubviews,
                                          &MediaControlsTransportStackView::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &MediaControlsTransportStackView::traitCollectionDidChangeImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &MediaControlsTransportStackView::sizeThatFitsImpl>;
};
