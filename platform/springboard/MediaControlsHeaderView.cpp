#include "platform/springboard/MediaControlsHeaderView.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/render/UILabel.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(MediaControlsHeaderView, InitWithFrame, Title, SetTitle, Artist, SetArtist,
                      Artwork, SetArtwork, LayoutSubviews, SizeThatFits, TraitCollectionDidChange,
                      ArtworkViewField, TitleLabelField, ArtistLabelField)

MediaControlsHeaderView::MediaControlsHeaderView() = default;
MediaControlsHeaderView::~MediaControlsHeaderView() = default;

Ref<MediaControlsHeaderView> MediaControlsHeaderView::create() {
    return objc::cast<MediaControlsHeaderView>(objc::alloc<MediaControlsHeaderView>()->init());
}

Ref<NSString> MediaControlsHeaderView::title() const {
    return Title::send(this);
}
void MediaControlsHeaderView::setTitle(Borrowed<NSString> title) {
    SetTitle::send(this, title.get());
}
Ref<NSString> MediaControlsHeaderView::artist() const {
    return Artist::send(this);
}
void MediaControlsHeaderView::setArtist(Borrowed<NSString> artist) {
    SetArtist::send(this, artist.get());
}
Ref<UIImage> MediaControlsHeaderView::artwork() const {
    return Artwork::send(this);
}
void MediaControlsHeaderView::setArtwork(Borrowed<UIImage> artwork) {
    SetArtwork::send(this, artwork.get());
}

Ref<NSObject> MediaControlsHeaderView::initWithFrameImpl(CGRect frame) {
    Ref<NSObject> self = UIView::InitWithFrame::sendSuper(this, frame);
    if (!self) {
        return nullptr;
    }
    artworkView_ = UIImageView::imageViewWithImage(nullptr);
    artworkView_->setContentMode(UIViewContentModeScaleAspectFill);
    artworkView_->layer()->setCornerRadius(artworkCornerRadius);
    artworkView_->setClipsToBounds(true);
    artworkView_->setHidden(true);
    titleLabel_ = UILabel::create();
    titleLabel_->setFont(UIFont::systemFontOfSize(fontSize, UIFontWeightSemibold));
    artistLabel_ = UILabel::create();
    artistLabel_->setFont(UIFont::systemFontOfSize(fontSize));
    applyTextColors();
    addSubview(artworkView_);
    addSubview(titleLabel_);
    addSubview(artistLabel_);
    return self;
}

void MediaControlsHeaderView::applyTextColors() {
    const UIUserInterfaceStyle style = traitCollection()->userInterfaceStyle();
    titleLabel_->setTextColor(lumin::springboard::platterPrimaryTextColor(style));
    artistLabel_->setTextColor(lumin::springboard::platterSecondaryTextColor(style));
}

void MediaControlsHeaderView::setTitleImpl(NSString* title) {
    title_ = Ref<NSString>::retaining(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void MediaControlsHeaderView::setArtistImpl(NSString* artist) {
    artist_ = Ref<NSString>::retaining(artist);
    artistLabel_->setText(artist_);
    setNeedsLayout();
}

void MediaControlsHeaderView::setArtworkImpl(UIImage* artwork) {
    artwork_ = Ref<UIImage>::retaining(artwork);
    artworkView_->setImage(artwork_);
    setNeedsLayout();
}

void MediaControlsHeaderView::layoutSubviewsImpl() {
    UIView::LayoutSubviews::sendSuper(this);
    const CGSize size = bounds().size;
    artworkFrame_ =
        artwork_ ? CGRectMake(inset, (size.height - artworkSide) / 2, artworkSide, artworkSide)
                 : CGRectZero;
    const CGFloat textX = artwork_ ? inset + artworkSide + artworkTextGap : inset;
    const CGFloat textWidth = std::max<CGFloat>(0, size.width - textX - inset);
    const bool hasTitle = title_ && title_->length() > 0;
    const bool hasArtist = artist_ && artist_->length() > 0;
    const int lines = (hasTitle ? 1 : 0) + (hasArtist ? 1 : 0);
    // The lines are centred on the artwork, as one block.
    CGFloat y = (size.height - lineHeight * lines) / 2;
    titleFrame_ = CGRectZero;
    artistFrame_ = CGRectZero;
    if (hasTitle) {
        titleFrame_ = CGRectMake(textX, y, textWidth, lineHeight);
        y += lineHeight;
    }
    if (hasArtist) {
        artistFrame_ = CGRectMake(textX, y, textWidth, lineHeight);
    }
    artworkView_->setFrame(artworkFrame_);
    artworkView_->setHidden(!artwork_);
    titleLabel_->setFrame(titleFrame_);
    titleLabel_->setHidden(!hasTitle);
    artistLabel_->setFrame(artistFrame_);
    artistLabel_->setHidden(!hasArtist);
}

void MediaControlsHeaderView::traitCollectionDidChangeImpl(UITraitCollection* previous) {
    UIView::TraitCollectionDidChange::sendSuper(this, previous);
    applyTextColors();
}

CGSize MediaControlsHeaderView::sizeThatFitsImpl(CGSize size) const {
    return CGSize{size.width, 2 * inset + artworkSide};
}
