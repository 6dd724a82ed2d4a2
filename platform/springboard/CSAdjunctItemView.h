#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class MediaControlsHeaderView;
class MediaControlsTimeControl;
class MediaControlsTransportStackView;
class MediaControlsVolumeContainerView;
class NSDictionary;
class PLPlatterView;
class UITraitCollection;

// The cover sheet's media item: a platter showing the track now playing
// (its artwork, title and artist) and, under them, the time scrubber, the
// transport controls and the volume slider.
//
// Made with alloc and `initWithFrame:` (or `init`), which builds the platter
// with the now-playing view inside it, starts observing
// `kMRMediaRemoteNowPlayingInfoDidChangeNotification` on the default centre
// and asks MediaRemote once for what plays now; `create` does both. At every
// track change it asks again and shows the answer when it comes (on the main
// queue). Showing a new track lays out the now-playing view, not the item:
// the item keeps its size. The item's own layout pass stretches the platter
// over it; a change of interface style asks for layout, as the system does
// when the appearance changes.
//
// Private fields for key-value lookup: "_platterView" (a PLPlatterView,
// whose `backgroundMaterialView` draws its background), "_headerView"
// (the MediaControlsHeaderView), "_timeControl", "_transportStackView" and
// "_volumeContainerView".
class CSAdjunctItemView : public UIView {
    LUMIN_OBJECT(CSAdjunctItemView, UIView)
public:
    // The controls' block under the header: they are stacked in this order,
    // inset from the platter's sides, with a margin at the foot.
    static constexpr CGFloat controlsInset = 16;
    static constexpr CGFloat bottomInset = 12;

    CSAdjunctItemView();

    static Ref<CSAdjunctItemView> create(CGRect frame = CGRectZero);

    // For hosts and tests (C++ only, not platform messages): the platter and
    // the now-playing view, or none for an item that has none.
    Ref<PLPlatterView> platterView() const;
    Ref<MediaControlsHeaderView> headerView() const;
    Ref<MediaControlsTimeControl> timeControl() const;
    Ref<MediaControlsTransportStackView> transportStackView() const;
    Ref<MediaControlsVolumeContainerView> volumeContainerView() const;

protected:
    ~CSAdjunctItemView() override;

private:
    Ref<PLPlatterView> platterView_;
    Ref<MediaControlsHeaderView> headerView_;
    Ref<MediaControlsTimeControl> timeControl_;
    Ref<MediaControlsTransportStackView> transportStackView_;
    Ref<MediaControlsVolumeContainerView> volumeContainerView_;

    // Shows the now-playing information (an empty dictionary: nothing plays).
    void showNowPlayingInfo(NSDictionary* information);

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    void updateNowPlayingInfoImpl();
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    // The given width; the now-playing view's height and the controls'.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &CSAdjunctItemView::initWithFrameImpl>;
    using UpdateNowPlayingInfo =
        objc::Message<"_updateNowPlayingInfo", &CSAdjunctItemView::updateNowPlayingInfoImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &CSAdjunctItemView::layoutSubviewsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &CSAdjunctItemView::traitCollectionDidChangeImpl>;
    using SizeThatFits = objc::Override<UIView::SizeThatFits, &CSAdjunctItemView::sizeThatFitsImpl>;
    using PlatterViewField = objc::Field<"_platterView", &CSAdjunctItemView::platterView_>;
    using HeaderViewField = objc::Field<"_headerView", &CSAdjunctItemView::headerView_>;
    using TimeControlField = objc::Field<"_timeControl", &CSAdjunctItemView::timeControl_>;
    using TransportStackViewField =
        objc::Field<"_transportStackView", &CSAdjunctItemView::transportStackView_>;
    using VolumeContainerViewField =
        objc::Field<"_volumeContainerView", &CSAdjunctItemView::volumeContainerView_>;
};
