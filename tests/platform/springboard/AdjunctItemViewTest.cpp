#include "SpringBoardTesting.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/objc/Message.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MediaControlsHeaderView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/UIWindow.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using lumin::mediaremote::NowPlaying;
using lumin::mediaremote::Track;
using lumin::springboard_test::settle;
using objc::sel;

namespace {

// Encoded artwork of one colour, as MediaRemote hands it over.
std::vector<std::uint8_t> artworkBytes(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return lumin::graphics::testing::uniformRgbPng(8, 8, {red, green, blue});
}

Track trackWithArtwork(std::string title, std::string artist) {
    return {std::move(title), std::move(artist), artworkBytes(200, 30, 60)};
}

std::string utf8(const Ref<NSString>& text) {
    return text ? text->utf8() : "(none)";
}

// Counts the media items' layout passes, whichever item.
int itemLayoutPasses = 0;
void (*itemLayoutSubviews)(id, SEL) = nullptr;
void countingLayoutSubviews(id self, SEL selector) {
    ++itemLayoutPasses;
    itemLayoutSubviews(self, selector);
}
void countItemLayoutPasses() {
    if (!itemLayoutSubviews) {
        MSHookMessageEx(objc_getClass("CSAdjunctItemView"), sel<"layoutSubviews">(),
                        &countingLayoutSubviews, &itemLayoutSubviews);
    }
}

TEST(AdjunctItemFields, KeyValueLookupFindsThePlatterWhoseMaterialTintsIt) {
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
    const Ref<NSObject> platter = valueForKey(item.get(), "_platterView");
    ASSERT_TRUE(objc::cast<PLPlatterView>(platter));
    EXPECT_EQ(objc::cast<UIView>(platter)->superview(), item);
    // The message as an extension sends it, with its exact signature.
    const Ref<UIView> material =
        objc::send<Ref<UIView>()>(platter.get(), sel<"backgroundMaterialView">());
    ASSERT_TRUE(objc::cast<MTMaterialView>(material));
    EXPECT_EQ(material->superview(), platter);
    EXPECT_EQ(objc::cast<MTMaterialView>(material)->recipe(), MTMaterialRecipeControls);
    EXPECT_EQ(valueForKey(platter.get(), "_backgroundMaterialView"), material);
    EXPECT_EQ(objc::cast<MediaControlsHeaderView>(valueForKey(item.get(), "_headerView")),
              item->headerView());
    EXPECT_FALSE(valueForKey(item.get(), "_noSuchView"));
}

TEST(AdjunctItemCreation, EveryItemIsMadeThroughInitWithFrame) {
    static int initialisations = 0;
    static Ref<NSObject> (*original)(id, SEL, CGRect) = nullptr;
    MSHookMessageEx(
        objc_getClass("CSAdjunctItemView"), sel<"initWithFrame:">(),
        +[](id self, SEL selector, CGRect frame) {
            ++initialisations;
            return original(self, selector, frame);
        },
        &original);
    const auto made = CSAdjunctItemView::create();
    const auto initialised =
        objc::cast<CSAdjunctItemView>(objc::alloc<CSAdjunctItemView>()->init());
    EXPECT_EQ(initialisations, 2);
    // The hooked initialiser still built the item.
    EXPECT_TRUE(made->platterView());
    EXPECT_TRUE(initialised->platterView());
}

TEST(AdjunctItemLayout, StretchesThePlatterAndPlacesArtworkAndTexts) {
    NowPlaying::setTrack(trackWithArtwork("Blue in Green", "Miles Davis"));
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 224));
    settle();
    const auto platter = item->platterView();
    EXPECT_EQ(platter->frame(), CGRectMake(0, 0, 359, 224));
    EXPECT_EQ(platter->backgroundMaterialView()->frame(), CGRectMake(0, 0, 359, 224));
    EXPECT_EQ(platter->customContentView()->frame(), CGRectMake(0, 0, 359, 224));
    const auto header = item->headerView();
    EXPECT_EQ(header->superview(), platter->customContentView());
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 359, 96));
    EXPECT_EQ(header->artworkFrame(), CGRectMake(16, 16, 64, 64));
    EXPECT_EQ(header->titleFrame(), CGRectMake(92, 28, 251, 20));
    EXPECT_EQ(header->artistFrame(), CGRectMake(92, 48, 251, 20));
    // The header, then the controls under it.
    EXPECT_EQ(item->sizeThatFits(CGSizeMake(200, 0)), CGSizeMake(200, 224));
}

struct ContentCase {
    std::string name;
    std::optional<Track> track;
    CGRect artworkFrame, titleFrame, artistFrame;
};

TEST(AdjunctItemLayout, LeavesOutWhatTheTrackLacks) {
    const ContentCase cases[] = {
        {"no artwork", Track{"Title", "Artist", std::nullopt}, CGRectZero,
         CGRectMake(16, 28, 327, 20), CGRectMake(16, 48, 327, 20)},
        {"no artist", Track{"Title", "", artworkBytes(1, 2, 3)}, CGRectMake(16, 16, 64, 64),
         CGRectMake(92, 38, 251, 20), CGRectZero},
        {"nothing plays", std::nullopt, CGRectZero, CGRectZero, CGRectZero},
    };
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NowPlaying::setTrack(c.track);
        settle();
        const auto header = item->headerView();
        EXPECT_EQ(header->artworkFrame(), c.artworkFrame);
        EXPECT_EQ(header->titleFrame(), c.titleFrame);
        EXPECT_EQ(header->artistFrame(), c.artistFrame);
    }
}

TEST(AdjunctItemNowPlaying, ShowsWhatPlaysWhenMadeAndEachTrackAfter) {
    NowPlaying::setTrack(trackWithArtwork("So What", "Miles Davis"));
    const std::size_t before = NowPlaying::requestCount();
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
    // One request when made, answered on the main queue.
    EXPECT_EQ(NowPlaying::requestCount(), before + 1);
    EXPECT_FALSE(item->headerView()->title());
    settle();
    EXPECT_EQ(utf8(item->headerView()->title()), "So What");
    EXPECT_EQ(utf8(item->headerView()->artist()), "Miles Davis");
    ASSERT_TRUE(item->headerView()->artwork());
    EXPECT_EQ(item->headerView()->artwork()->size(), CGSizeMake(8, 8));

    NowPlaying::setTrack(Track{"Naima", "John Coltrane", std::vector<std::uint8_t>{1, 2, 3}});
    EXPECT_EQ(NowPlaying::requestCount(), before + 2);
    settle();
    EXPECT_EQ(utf8(item->headerView()->title()), "Naima");
    EXPECT_EQ(utf8(item->headerView()->artist()), "John Coltrane");
    EXPECT_FALSE(item->headerView()->artwork()) << "artwork that does not decode shows none";

    NowPlaying::setTrack(std::nullopt);
    settle();
    EXPECT_FALSE(item->headerView()->title());
    EXPECT_FALSE(item->headerView()->artist());
    EXPECT_FALSE(item->headerView()->artwork());
}

TEST(AdjunctItemNowPlaying, ATrackChangeLaysOutTheNowPlayingViewNotTheItem) {
    countItemLayoutPasses();
    NowPlaying::setTrack(trackWithArtwork("One", "A"));
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
    const auto window = objc::make<UIWindow>(); // what follows the display
    window->addSubview(item);
    settle();
    const int passes = itemLayoutPasses;
    NowPlaying::setTrack(Track{"Two", "", std::nullopt});
    settle();
    EXPECT_EQ(itemLayoutPasses, passes);
    // The now-playing view was laid out again for its new content.
    EXPECT_EQ(item->headerView()->titleFrame(), CGRectMake(16, 38, 327, 20));
}

TEST(AdjunctItemNowPlaying, AnItemGoneBeforeTheAnswerComesIsLeftAlone) {
    WeakRef<CSAdjunctItemView> gone;
    {
        const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
        gone = item;
        NowPlaying::setTrack(trackWithArtwork("Late", "Nobody"));
    }
    EXPECT_FALSE(gone.lock()) << "the request does not keep the item alive";
    settle();
    // Later track changes reach nobody.
    NowPlaying::setTrack(std::nullopt);
    settle();
}

TEST(AdjunctItemTraits, AChangeOfInterfaceStyleLaysTheItemOutAgain) {
    countItemLayoutPasses();
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleLight);
    const auto item = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
    const auto window = objc::make<UIWindow>(); // what follows the display
    window->addSubview(item);
    settle();
    const int passes = itemLayoutPasses;
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleDark);
    settle();
    EXPECT_EQ(itemLayoutPasses, passes + 1);
    EXPECT_EQ(item->traitCollection()->userInterfaceStyle(), UIUserInterfaceStyleDark);
    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleLight);
}

} // namespace
