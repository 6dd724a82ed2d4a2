#include "platform/springboard/CSAdjunctItemView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/MediaControlsHeaderView.h"
#include "platform/springboard/MediaControlsTimeControl.h"
#include "platform/springboard/MediaControlsTransportStackView.h"
#include "platform/springboard/MediaControlsVolumeContainerView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"

#include <algorithm>

using objc::sel;

LUMIN_IMPLEMENT_CLASS(CSAdjunctItemView, InitWithFrame, UpdateNowPlayingInfo, LayoutSubviews,
                      TraitCollectionDidChange, SizeThatFits, PlatterViewField, HeaderViewField,
                      TimeControlField, TransportStackViewField, VolumeContainerViewField)

CSAdjunctItemView::CSAdjunctItemView() = default;
CSAdjunctItemView::~CSAdjunctItemView() = default;

Ref<CSAdjunctItemView> CSAdjunctItemView::create(CGRect frame) {
    return objc::cast<CSAdjunctItemView>(objc::alloc<CSAdjunctItemView>()->initWithFrame(frame));
}

Ref<PLPlatterView> CSAdjunctItemView::platterView() const {
    return platterView_;
}
Ref<MediaControlsHeaderView> CSAdjunctItemView::headerView() const {
    return headerView_;
}

Ref<MediaControlsTimeControl> CSAdjunctItemView::timeControl() const {
    return timeControl_;
}
Ref<MediaControlsTransportStackView> CSAdjunctItemView::transportStackView() const {
    return transportStackView_;
}
Ref<MediaControlsVolumeContainerView> CSAdjunctItemView::volumeContainerView() const {
    return volumeContainerView_;
}

namespace {

// Seconds from the information, or -1 (unknown) when it has none.
double secondsFor(NSDictionary* information, CFStringRef key) {
    const Ref<NSNumber> number = objc::cast<NSNumber>(information->objectForKey(key));
    return number ? number->doubleValue() : -1;
}

// The controls' height under the header, without the bottom margin.
constexpr CGFloat controlsHeight = MediaControlsTimeControl::height +
                                   MediaControlsTransportStackView::height +
                                   MediaControlsVolumeContainerView::height;

} // namespace

Ref<NSObject> CSAdjunctItemView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    platterView_ = PLPlatterView::create();
    headerView_ = MediaControlsHeaderView::create();
    timeControl_ = MediaControlsTimeControl::create();
    transportStackView_ = MediaControlsTransportStackView::create();
    volumeContainerView_ = MediaControlsVolumeContainerView::create();
    const Ref<UIView> content = platterView_->customContentView();
    content->addSubview(headerView_);
    content->addSubview(timeControl_);
    content->addSubview(transportStackView_);
    content->addSubview(volumeContainerView_);
    addSubview(platterView_);

    NSNotificationCenter::defaultCenter()->addObserver(
        this, sel<"_updateNowPlayingInfo">(), kMRMediaRemoteNowPlayingInfoDidChangeNotification,
        nullptr);
    // Shows what plays already.
    UpdateNowPlayingInfo::send(this);
    return self;
}

void CSAdjunctItemView::updateNowPlayingInfoImpl() {
    // The item may be gone by the time the answer comes; then nobody sees it.
    WeakRef<CSAdjunctItemView> item(this);
    MRMediaRemoteGetNowPlayingInfo(dispatch_get_main_queue(), [item](NSDictionary* information) {
        if (Ref<CSAdjunctItemView> shown = item.lock()) {
            shown->showNowPlayingInfo(information);
        }
    });
}

void CSAdjunctItemView::showNowPlayingInfo(NSDictionary* informationArgument) {
    Borrowed<NSDictionary> information = informationArgument;
    headerView_->setTitle(
        objc::cast<NSString>(information->objectForKey(kMRMediaRemoteNowPlayingInfoTitle)));
    headerView_->setArtist(
        objc::cast<NSString>(information->objectForKey(kMRMediaRemoteNowPlayingInfoArtist)));
    headerView_->setArtwork(UIImage::imageWithData(
        objc::cast<NSData>(information->objectForKey(kMRMediaRemoteNowPlayingInfoArtworkData))));
    timeControl_->setDuration(secondsFor(information.get(), kMRMediaRemoteNowPlayingInfoDuration));
    timeControl_->setElapsedTime(
        secondsFor(information.get(), kMRMediaRemoteNowPlayingInfoElapsedTime));
    // MediaRemote tells what plays; the stand-in's players never pause.
    transportStackView_->setPlaying(information->count() > 0);
}

void CSAdjunctItemView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    platterView_->setFrame(bounds());
    // The platter's content view takes the platter's size in the platter's
    // own pass, which comes after this one.
    const CGSize size = bounds().size;
    const CGFloat headerHeight = headerView_->sizeThatFits(size).height;
    headerView_->setFrame(CGRectMake(0, 0, size.width, headerHeight));
    const CGFloat controlsWidth = std::max<CGFloat>(0, size.width - 2 * controlsInset);
    CGFloat y = headerHeight;
    for (const Ref<UIView>& control : {Ref<UIView>(timeControl_), Ref<UIView>(transportStackView_),
                                       Ref<UIView>(volumeContainerView_)}) {
        const CGFloat height = control->sizeThatFits(CGSize{controlsWidth, 0}).height;
        control->setFrame(CGRectMake(controlsInset, y, controlsWidth, height));
        y += height;
    }
}

void CSAdjunctItemView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    setNeedsLayout();
}

CGSize CSAdjunctItemView::sizeThatFitsImpl(CGSize size) const {
    if (!headerView_) {
        return CGSize{size.width, 0};
    }
    return CGSize{size.width,
                  headerView_->sizeThatFits(size).height + controlsHeight + bottomInset};
}
