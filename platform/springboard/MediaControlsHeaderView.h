#pragma once

#include "platform/graphics/CGGeometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/uikit/UIView.h"

class NSString;
class UIImage;
class UIImageView;
class UILabel;
class UITraitCollection;

// What the media item shows of the track now playing: the artwork at the
// leading edge (an image view, filled and rounded), the title above the
// artist beside it (labels in the platter text colours of the interface
// style, the title in a heavier weight). Its own layout pass places them;
// the artwork's slot is left out when there is no artwork, and a missing
// text takes no line.
class MediaControlsHeaderView : public UIView {
    LUMIN_OBJECT(MediaControlsHeaderView, UIView)
public:
    static constexpr CGFloat inset = 16;
    static constexpr CGFloat artworkSide = 64;
    static constexpr CGFloat artworkTextGap = 12;
    static constexpr CGFloat lineHeight = 20;
    static constexpr CGFloat fontSize = 15;
    static constexpr CGFloat artworkCornerRadius = 8;

    MediaControlsHeaderView();

    // An empty view, made with alloc and an initialiser.
    static Ref<MediaControlsHeaderView> create();

    // The track's title and artist; none when nothing plays.
    Ref<NSString> title() const;
    void setTitle(Borrowed<NSString> title);
    Ref<NSString> artist() const;
    void setArtist(Borrowed<NSString> artist);
    // The decoded artwork; none without artwork or when it does not decode.
    Ref<UIImage> artwork() const;
    void setArtwork(Borrowed<UIImage> artwork);

    // The views that show the artwork and the texts (C++ only).
    const Ref<UIImageView>& artworkView() const { return artworkView_; }
    const Ref<UILabel>& titleLabel() const { return titleLabel_; }
    const Ref<UILabel>& artistLabel() const { return artistLabel_; }
    // Where the last layout placed each part, in the view's coordinates
    // (C++ only); empty for a part that is missing.
    CGRect artworkFrame() const { return artworkFrame_; }
    CGRect titleFrame() const { return titleFrame_; }
    CGRect artistFrame() const { return artistFrame_; }

protected:
    ~MediaControlsHeaderView() override;

private:
    Ref<NSString> title_;
    Ref<NSString> artist_;
    Ref<UIImage> artwork_;
    Ref<UIImageView> artworkView_;
    Ref<UILabel> titleLabel_;
    Ref<UILabel> artistLabel_;
    CGRect artworkFrame_ = CGRectZero;
    CGRect titleFrame_ = CGRectZero;
    CGRect artistFrame_ = CGRectZero;

    void applyTextColors();

    Ref<NSObject> initWithFrameImpl(CGRect frame);
    Ref<NSString> titleImpl() const { return title_; }
    void setTitleImpl(NSString* title);
    Ref<NSString> artistImpl() const { return artist_; }
    void setArtistImpl(NSString* artist);
    Ref<UIImage> artworkImpl() const { return artwork_; }
    void setArtworkImpl(UIImage* artwork);
    void layoutSubviewsImpl();
    void traitCollectionDidChangeImpl(UITraitCollection* previous);
    // The given width; the artwork's height between two insets.
    CGSize sizeThatFitsImpl(CGSize size) const;

public:
    // Its messages and named fields.
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &MediaControlsHeaderView::initWithFrameImpl>;
    using Title = objc::Message<"title", &MediaControlsHeaderView::titleImpl>;
    using SetTitle = objc::Message<"setTitle:", &MediaControlsHeaderView::setTitleImpl>;
    using Artist = objc::Message<"artist", &MediaControlsHeaderView::artistImpl>;
    using SetArtist = objc::Message<"setArtist:", &MediaControlsHeaderView::setArtistImpl>;
    using Artwork = objc::Message<"artwork", &MediaControlsHeaderView::artworkImpl>;
    using SetArtwork = objc::Message<"setArtwork:", &MediaControlsHeaderView::setArtworkImpl>;
    using LayoutSubviews =
        objc::Override<UIView::LayoutSubviews, &MediaControlsHeaderView::layoutSubviewsImpl>;
    using SizeThatFits =
        objc::Override<UIView::SizeThatFits, &MediaControlsHeaderView::sizeThatFitsImpl>;
    using TraitCollectionDidChange =
        objc::Override<UIView::TraitCollectionDidChange,
                       &MediaControlsHeaderView::traitCollectionDidChangeImpl>;
    using ArtworkViewField = objc::Field<"_artworkView", &MediaControlsHeaderView::artworkView_>;
    using TitleLabelField = objc::Field<"_titleLabel", &MediaControlsHeaderView::titleLabel_>;
    using ArtistLabelField = objc::Field<"_artistLabel", &MediaControlsHeaderView::artistLabel_>;
};
