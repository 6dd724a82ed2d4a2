// The media item's now-playing view shows the track through a label per
// text and an image view for the artwork, each where the layout placed it,
// and nothing for what is missing.

#include "platform/springboard/MediaControlsHeaderView.h"

#include "SpringBoardTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/springboard/PlatterTextColors.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"
#include "platform/uikit/render/UILabel.h"

#include <gtest/gtest.h>

using lumin::springboard_test::settle;
using lumin::springboard_test::solidIcon;

namespace {

Ref<MediaControlsHeaderView> headerOfWidth(CGFloat width) {
    const auto header = MediaControlsHeaderView::create();
    header->setFrame(CGRectMake(0, 0, width, 96));
    return header;
}

std::string textOf(const Ref<UILabel>& label) {
    return label->text() ? label->text()->utf8() : "(none)";
}

TEST(MediaControlsHeaderView, ShowsTheTrackInItsLabelsAndImageViewWhereItPlacesThem) {
    const auto header = headerOfWidth(359);
    const Ref<UIImage> artwork = solidIcon(200, 30, 60, 8);
    header->setTitle(NSString::from("So What"));
    header->setArtist(NSString::from("Miles Davis"));
    header->setArtwork(artwork);
    settle();

    EXPECT_EQ(header->artworkView()->image(), artwork);
    EXPECT_EQ(header->artworkView()->frame(), header->artworkFrame());
    EXPECT_FALSE(header->artworkView()->isHidden());
    EXPECT_EQ(textOf(header->titleLabel()), "So What");
    EXPECT_EQ(header->titleLabel()->frame(), header->titleFrame());
    EXPECT_EQ(textOf(header->artistLabel()), "Miles Davis");
    EXPECT_EQ(header->artistLabel()->frame(), header->artistFrame());
    EXPECT_FALSE(header->titleLabel()->isHidden());
    EXPECT_FALSE(header->artistLabel()->isHidden());
}

TEST(MediaControlsHeaderView, HidesWhatIsMissing) {
    const auto header = headerOfWidth(359);
    header->setTitle(NSString::from("So What"));
    header->setArtwork(solidIcon(200, 30, 60, 8));
    settle();
    // Nothing plays any more.
    header->setTitle(nullptr);
    header->setArtwork(nullptr);
    settle();

    EXPECT_TRUE(header->artworkView()->isHidden());
    EXPECT_FALSE(header->artworkView()->image());
    EXPECT_TRUE(header->titleLabel()->isHidden());
    EXPECT_TRUE(header->artistLabel()->isHidden());
}

TEST(MediaControlsHeaderView, TextsTakeThePlattersColoursOfTheStyle) {
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleLight);
    const auto header = headerOfWidth(359);
    const auto window = objc::make<UIWindow>(); // what follows the display
    window->addSubview(header);
    EXPECT_TRUE(header->titleLabel()->textColor()->isEqual(
        lumin::springboard::platterPrimaryTextColor(UIUserInterfaceStyleLight)));

    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleDark);
    EXPECT_TRUE(header->titleLabel()->textColor()->isEqual(
        lumin::springboard::platterPrimaryTextColor(UIUserInterfaceStyleDark)));
    EXPECT_TRUE(header->artistLabel()->textColor()->isEqual(
        lumin::springboard::platterSecondaryTextColor(UIUserInterfaceStyleDark)));
}

} // namespace
