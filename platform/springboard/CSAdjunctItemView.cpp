#include "platform/springboard/CSAdjunctItemView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/NSData.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSString.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/MediaControlsHeaderView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UITraitCollection.h"

using objc::sel;

LUMIN_IMPLEMENT_CLASS(CSAdjunctItemView, InitWithFrame, UpdateNowPlayingInfo, LayoutSubviews,
                      TraitCollectionDidChange, SizeThatFits, PlatterViewField, HeaderViewField)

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

Ref<NSObject> CSAdjunctItemView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    platterView_ = PLPlatterView::create();
    headerView_ = MediaControlsHeaderView::create();
    platterView_->customContentView()->addSubview(headerView_);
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
}

void CSAdjunctItemView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    platterView_->setFrame(bounds());
    // The platter's content view takes the platter's size in the platter's
    // own pass, which comes after this one.
    headerView_->setFrame(CGRect{CGPointZero, bounds().size});
}

void CSAdjunctItemView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    setNeedsLayout();
}

CGSize CSAdjunctItemView::sizeThatFitsImpl(CGSize size) const {
    return headerView_ ? headerView_->sizeThatFits(size) : CGSize{size.width, 0};
}
