// The cover sheet's media item as the loaded Lumin.dylib colours it: the
// average colour of the artwork now playing on the platter's material, from
// the settings file, the interface style and the track, in the SpringBoard
// stand-in.

#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/CFNotificationCenter.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/mediaremote/MediaRemote.h"
#include "platform/objc/Message.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/WeakRef.h"
#include "platform/springboard/CSAdjunctItemView.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MediaControlsHeaderView.h"
#include "platform/springboard/PLPlatterView.h"
#include "platform/uikit/AnimationLog.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIScreen.h"
#include "platform/uikit/render/UILabel.h"
#include "tests/platform/graphics/PngBuilder.h"
#include "tests/tweak/DeviceRootFixture.h"
#include "tests/tweak/LoadedLumin.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using lumin::mediaremote::NowPlaying;
using lumin::mediaremote::Track;
using lumin::springboard::LockScreen;
using lumin::testing::DeviceRootFixture;
using lumin::testing::LoadedLumin;
using lumin::tweak::ModuleSettings;
using lumin::uikit::AnimationLog;
using lumin::uikit::AnimationRecord;
using objc::sel;

namespace {

// ---- artwork and the colour expected from it -----------------------------------

struct Rgb {
    int red, green, blue;
};

// Opaque artwork, the left half one colour and the right half another, so its
// average is their mean: exact when every channel's sum is even.
std::vector<std::uint8_t> twoColourArtwork(Rgb left, Rgb right) {
    constexpr int side = 8;
    std::vector<std::uint8_t> scanlines;
    for (int y = 0; y < side; ++y) {
        scanlines.push_back(0); // no filter
        for (int x = 0; x < side; ++x) {
            const Rgb& pixel = x < side / 2 ? left : right;
            scanlines.insert(scanlines.end(), {static_cast<std::uint8_t>(pixel.red),
                                               static_cast<std::uint8_t>(pixel.green),
                                               static_cast<std::uint8_t>(pixel.blue)});
        }
    }
    return lumin::graphics::testing::makePng({side, side, 8, 2}, scanlines);
}

struct Artwork {
    Rgb left, right;
    Rgb average;

    std::vector<std::uint8_t> bytes() const { return twoColourArtwork(left, right); }
};

const Artwork warm{{180, 60, 20}, {100, 40, 120}, {140, 50, 70}};
// Half of it too dark to count as a mid-tone, so only a true average of
// every pixel gives this colour.
const Artwork cool{{10, 20, 40}, {30, 180, 240}, {20, 100, 140}};
// Bright enough that brightening by 0.2 reaches the top.
const Artwork bright{{250, 200, 10}, {240, 180, 30}, {245, 190, 20}};

Track trackOf(const std::string& title, const Artwork& artwork) {
    return {title, "Artist", artwork.bytes()};
}

struct Rgba {
    double red, green, blue, alpha;
};

// The tint worked out by hand: the average's channels over 255 with the
// alpha; in light style made brighter by 0.2: the brightness (the largest
// channel) goes up by 0.2, at most to 1, hue and saturation staying, so
// every channel grows by the same factor.
Rgba expectedTint(Rgb average, float alpha, bool brightened) {
    double red = average.red / 255.0;
    double green = average.green / 255.0;
    double blue = average.blue / 255.0;
    if (brightened) {
        const double brightness = std::max({red, green, blue});
        const double factor = std::min(brightness + 0.2, 1.0) / brightness;
        red *= factor;
        green *= factor;
        blue *= factor;
    }
    return {red, green, blue, alpha};
}

// ---- the settings side ---------------------------------------------------------------

void postReloadSignal() {
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(),
                                         CFSTR("diva.norvale.luminprefs.reload"), nullptr, nullptr,
                                         true);
}

const std::string moduleOn = "<key>colorizeCoverSheetItem</key><true/>";

std::string withAlpha(const char* colorAlpha) {
    return moduleOn + "<key>colorAlpha</key><real>" + colorAlpha + "</real>";
}

// ---- the SpringBoard side ------------------------------------------------------------

Ref<UIView> materialOf(const Ref<CSAdjunctItemView>& item) {
    return item->platterView()->backgroundMaterialView();
}

// The material's tint, or none when it has no background colour.
std::optional<Rgba> tintOf(const Ref<UIView>& material) {
    const Ref<UIColor> colour = material->backgroundColor();
    if (!colour) {
        return std::nullopt;
    }
    Rgba rgba{};
    EXPECT_TRUE(colour->getRed(&rgba.red, &rgba.green, &rgba.blue, &rgba.alpha));
    return rgba;
}

void expectTint(const Ref<UIView>& material, const Rgba& expected) {
    const std::optional<Rgba> tint = tintOf(material);
    ASSERT_TRUE(tint) << "the platter is not tinted";
    EXPECT_NEAR(tint->red, expected.red, 1e-6);
    EXPECT_NEAR(tint->green, expected.green, 1e-6);
    EXPECT_NEAR(tint->blue, expected.blue, 1e-6);
    // The alpha is a single-precision value handed on unchanged.
    EXPECT_EQ(static_cast<float>(tint->alpha), static_cast<float>(expected.alpha));
}

// The animations after `sequence` that changed the view's background colour.
std::vector<AnimationRecord> fadesOf(const Ref<UIView>& view, std::uint64_t sequence) {
    std::vector<AnimationRecord> fades;
    for (const AnimationRecord& record : AnimationLog::main().records()) {
        const bool changesBackground =
            std::any_of(record.changes.begin(), record.changes.end(), [&](const auto& change) {
                return change.view == view.get() && change.property == "backgroundColor";
            });
        if (record.sequence > sequence && changesBackground) {
            fades.push_back(record);
        }
    }
    return fades;
}

std::uint64_t lastAnimation() {
    const AnimationRecord* latest = AnimationLog::main().latest();
    return latest ? latest->sequence : 0;
}

void expectOneHalfSecondFade(const Ref<UIView>& material, std::uint64_t since) {
    const std::vector<AnimationRecord> fades = fadesOf(material, since);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(fades[0].duration, 0.5);
}

std::string titleShownBy(const Ref<CSAdjunctItemView>& item) {
    const Ref<NSString> title = item->headerView()->title();
    return title ? title->utf8() : "(none)";
}

// Lumin loaded into this process's SpringBoard stand-in with a settings file
// of the given entries (or none), and a lock screen made after it, as
// SpringBoard makes its views once the libraries are in.
class MediaItemColouring : public ::testing::Test {
protected:
    DeviceRootFixture device;
    std::optional<LoadedLumin> lumin;
    std::optional<LockScreen> screen;

    void load(std::optional<std::string> settingsEntries,
              UIUserInterfaceStyle display = UIUserInterfaceStyleLight) {
        if (settingsEntries) {
            device.writeSettings(DeviceRootFixture::settingsXml(*settingsEntries));
        }
        lumin.emplace(device.root());
        UIScreen::mainScreen()->setDisplayUserInterfaceStyle(display);
        screen.emplace(CGRectMake(0, 0, 375, 812));
    }

    void settle() { lumin->loop().runUntilIdle(); }

    // Writes the settings and posts the reload signal as the settings pane
    // does, then runs the loop until Lumin has the new record and every view
    // has done what it asked.
    void changeSettings(const std::string& entries, const ModuleSettings& expected) {
        device.writeSettings(DeviceRootFixture::settingsXml(entries));
        postReloadSignal();
        ASSERT_TRUE(lumin->runUntil([&] { return lumin->settings("coverSheet") == expected; }));
        settle();
    }

    // The media item shown on the lock screen, laid out and coloured.
    Ref<CSAdjunctItemView> showMediaItem() {
        const Ref<CSAdjunctItemView> item = screen->showMediaItem();
        settle();
        return item;
    }
};

// ---- the colour --------------------------------------------------------------------------

struct TintCase {
    const char* name;
    std::string settings;
    UIUserInterfaceStyle display;
    UIUserInterfaceStyle coverSheetOverride;
    const Artwork* artwork;
    float alpha;
    bool brightened;

    friend void PrintTo(const TintCase& c, std::ostream* out) { *out << c.name; }
};

class MediaItemTint : public MediaItemColouring, public ::testing::WithParamInterface<TintCase> {};

// alpha: colorAlpha ÷ 10, times 0.9 in light style and 0.75 in dark.
const TintCase tintCases[] = {
    {"LightDefaultAlpha", moduleOn, UIUserInterfaceStyleLight, UIUserInterfaceStyleUnspecified,
     &warm, 0.45f, true},
    {"DarkDefaultAlpha", moduleOn, UIUserInterfaceStyleDark, UIUserInterfaceStyleUnspecified, &warm,
     0.375f, false},
    {"LightAlphaTen", withAlpha("10"), UIUserInterfaceStyleLight, UIUserInterfaceStyleUnspecified,
     &warm, 0.9f, true},
    {"DarkAlphaTen", withAlpha("10"), UIUserInterfaceStyleDark, UIUserInterfaceStyleUnspecified,
     &warm, 0.75f, false},
    {"LightAlphaZeroIsFullyTransparent", withAlpha("0"), UIUserInterfaceStyleLight,
     UIUserInterfaceStyleUnspecified, &warm, 0.0f, true},
    {"DarkAlphaZeroIsFullyTransparent", withAlpha("0"), UIUserInterfaceStyleDark,
     UIUserInterfaceStyleUnspecified, &warm, 0.0f, false},
    {"DarkByTheCoverSheetsOverride", moduleOn, UIUserInterfaceStyleLight, UIUserInterfaceStyleDark,
     &cool, 0.375f, false},
    {"LightByTheCoverSheetsOverride", moduleOn, UIUserInterfaceStyleDark, UIUserInterfaceStyleLight,
     &cool, 0.45f, true},
    {"LightBrightenedNoFurtherThanFull", moduleOn, UIUserInterfaceStyleLight,
     UIUserInterfaceStyleUnspecified, &bright, 0.45f, true},
};

TEST_P(MediaItemTint, IsTheArtworksAverageWithTheStylesAlphaFadedInOverHalfASecond) {
    const TintCase& c = GetParam();
    load(c.settings, c.display);
    screen->coverSheet()->setOverrideUserInterfaceStyle(c.coverSheetOverride);
    NowPlaying::setTrack(trackOf("Track", *c.artwork));
    const std::uint64_t before = lastAnimation();

    const auto item = showMediaItem();
    const Ref<UIView> material = materialOf(item);
    expectTint(material, expectedTint(c.artwork->average, c.alpha, c.brightened));
    expectOneHalfSecondFade(material, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, MediaItemTint, ::testing::ValuesIn(tintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediaItemColouring, SwitchingTheDisplaysStyleRecoloursTheItemByTheNewStyle) {
    load(moduleOn, UIUserInterfaceStyleLight);
    NowPlaying::setTrack(trackOf("Track", warm));
    const auto item = showMediaItem();
    expectTint(materialOf(item), expectedTint(warm.average, 0.45f, true));

    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleDark);
    settle();
    expectTint(materialOf(item), expectedTint(warm.average, 0.375f, false));

    UIScreen::mainScreen()->setDisplayUserInterfaceStyle(UIUserInterfaceStyleLight);
    settle();
    expectTint(materialOf(item), expectedTint(warm.average, 0.45f, true));
}

// ---- switched off ------------------------------------------------------------------------

struct OffCase {
    const char* name;
    std::optional<std::string> settings;

    friend void PrintTo(const OffCase& c, std::ostream* out) { *out << c.name; }
};

class MediaItemUntinted : public MediaItemColouring,
                          public ::testing::WithParamInterface<OffCase> {};

TEST_P(MediaItemUntinted, MakesNoRequestAndShowsNoTint) {
    load(GetParam().settings);
    NowPlaying::setTrack(trackOf("First", warm));
    const auto item = showMediaItem();
    // The item itself asked once when it was made, to show the track.
    const std::size_t requests = NowPlaying::requestCount();
    EXPECT_FALSE(tintOf(materialOf(item)));

    for (int pass = 0; pass < 3; ++pass) {
        item->setNeedsLayout();
        settle();
    }
    EXPECT_EQ(NowPlaying::requestCount(), requests);

    NowPlaying::setTrack(trackOf("Second", cool));
    settle();
    // Only the item's own request, for its title and artwork.
    EXPECT_EQ(NowPlaying::requestCount(), requests + 1);
    EXPECT_EQ(titleShownBy(item), "Second");
    EXPECT_FALSE(tintOf(materialOf(item)));
}

const OffCase offCases[] = {
    {"OffByDefaultWithoutAFile", std::nullopt},
    {"OffByDefaultWithoutTheKey", "<key>colorAlpha</key><real>8</real>"},
    {"SwitchedOff", "<key>colorizeCoverSheetItem</key><false/>"},
    {"PlainStyle", moduleOn + "<key>appearanceStyle</key><integer>0</integer>"},
    {"AnotherStyle", moduleOn + "<key>appearanceStyle</key><integer>2</integer>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, MediaItemUntinted, ::testing::ValuesIn(offCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- artwork that gives no colour ------------------------------------------------------

struct NoColourCase {
    const char* name;
    std::optional<Track> track;

    friend void PrintTo(const NoColourCase& c, std::ostream* out) { *out << c.name; }
};

class MediaItemWithoutArtworkColour : public MediaItemColouring,
                                      public ::testing::WithParamInterface<NoColourCase> {};

TEST_P(MediaItemWithoutArtworkColour, ClearsTheTintWithAHalfSecondFade) {
    load(moduleOn);
    NowPlaying::setTrack(trackOf("Tinted", warm));
    const auto item = showMediaItem();
    const Ref<UIView> material = materialOf(item);
    ASSERT_TRUE(tintOf(material));
    const std::uint64_t before = lastAnimation();

    NowPlaying::setTrack(GetParam().track);
    settle();
    EXPECT_FALSE(tintOf(material));
    expectOneHalfSecondFade(material, before);
}

std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

const NoColourCase noColourCases[] = {
    {"TrackWithoutArtwork", Track{"Plain", "Artist", std::nullopt}},
    {"ArtworkThatIsNoImage", Track{"Text", "Artist", std::vector<std::uint8_t>{'a', 'b', 'c'}}},
    {"TruncatedArtwork", Track{"Cut", "Artist", truncated(warm.bytes())}},
    {"EmptyArtwork", Track{"Empty", "Artist", std::vector<std::uint8_t>{}}},
    {"NothingPlays", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Cases, MediaItemWithoutArtworkColour, ::testing::ValuesIn(noColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- track changes -------------------------------------------------------------------------

// Counts the media items' layout passes; installed after Lumin, so it wraps
// Lumin's hook.
int itemLayoutPasses = 0;
void (*itemLayoutSubviews)(id, SEL) = nullptr;
void countingLayoutSubviews(id self, SEL selector) {
    ++itemLayoutPasses;
    itemLayoutSubviews(self, selector);
}

TEST_F(MediaItemColouring, ATrackChangeRecoloursThePlatterWithoutALayoutPass) {
    load(moduleOn);
    MSHookMessageEx(objc_getClass("CSAdjunctItemView"), sel<"layoutSubviews">(),
                    &countingLayoutSubviews, &itemLayoutSubviews);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto item = showMediaItem();
    expectTint(materialOf(item), expectedTint(warm.average, 0.45f, true));
    const int passes = itemLayoutPasses;
    ASSERT_GT(passes, 0);

    NowPlaying::setTrack(trackOf("Cool", cool));
    settle();
    expectTint(materialOf(item), expectedTint(cool.average, 0.45f, true));
    EXPECT_EQ(itemLayoutPasses, passes);
    // Lumin's registration leaves the item's own one in place.
    EXPECT_EQ(titleShownBy(item), "Cool");
}

TEST_F(MediaItemColouring, ManyLayoutPassesThenOneTrackChangeStartOneRequestPerView) {
    load(moduleOn);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto shown = showMediaItem();
    const auto another = CSAdjunctItemView::create(CGRectMake(0, 0, 359, 96));
    for (int pass = 0; pass < 5; ++pass) {
        shown->setNeedsLayout();
        another->setNeedsLayout();
        settle();
    }
    const Ref<NSNotificationCenter> center = NSNotificationCenter::defaultCenter();
    for (const auto& item : {shown, another}) {
        // The item's own registration and Lumin's, whatever the passes.
        EXPECT_EQ(center->registrationCount(
                      item.get(), kMRMediaRemoteNowPlayingInfoDidChangeNotification->utf8()),
                  2u);
        EXPECT_EQ(center->registrationCount(item.get(), "diva.norvale.luminprefs.reload"), 1u);
    }
    const std::size_t requests = NowPlaying::requestCount();
    const std::uint64_t before = lastAnimation();

    NowPlaying::setTrack(trackOf("Cool", cool));
    settle();
    // Each view: one request of its own for what it shows, one of Lumin's.
    EXPECT_EQ(NowPlaying::requestCount(), requests + 4);
    for (const auto& item : {shown, another}) {
        expectOneHalfSecondFade(materialOf(item), before);
        expectTint(materialOf(item), expectedTint(cool.average, 0.45f, true));
    }
}

// Where Lumin's colour is taken and where it reaches the material.
struct ThreadLog {
    std::vector<std::thread::id> averages;
    std::vector<std::thread::id> backgroundColours;
};
ThreadLog threads;

Ref<UIColor> (*averageColour)(id, SEL, UIImage*, float) = nullptr;
Ref<UIColor> recordingAverageColour(id self, SEL selector, UIImage* image, float alpha) {
    threads.averages.push_back(std::this_thread::get_id());
    return averageColour(self, selector, image, alpha);
}
void (*setMaterialBackground)(id, SEL, UIColor*) = nullptr;
void recordingSetMaterialBackground(id self, SEL selector, UIColor* colour) {
    threads.backgroundColours.push_back(std::this_thread::get_id());
    setMaterialBackground(self, selector, colour);
}

TEST_F(MediaItemColouring, TheCompletionRunsOnTheMainThreadAfterTheRequestReturned) {
    load(moduleOn);
    MSHookMessageEx(object_getClass(UIColor::staticClass()),
                    sel<"averageColorFromImage:withAlpha:">(), &recordingAverageColour,
                    &averageColour);
    MSHookMessageEx(objc_getClass("MTMaterialView"), sel<"setBackgroundColor:">(),
                    &recordingSetMaterialBackground, &setMaterialBackground);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto item = showMediaItem();
    threads = {};

    // The answer comes on the main queue, not inside the request.
    objc::send<void()>(item.get(), sel<"performLumination">());
    EXPECT_TRUE(threads.averages.empty());
    settle();
    const std::thread::id main = std::this_thread::get_id();
    EXPECT_EQ(threads.averages, std::vector<std::thread::id>{main});
    EXPECT_EQ(threads.backgroundColours, std::vector<std::thread::id>{main});
    expectTint(materialOf(item), expectedTint(warm.average, 0.45f, true));
}

// ---- settings changes ----------------------------------------------------------------------

TEST_F(MediaItemColouring, ASettingsChangeReachesTheItemWithoutARestart) {
    load(std::nullopt);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto item = showMediaItem();
    const Ref<UIView> material = materialOf(item);
    EXPECT_FALSE(tintOf(material));

    struct Step {
        const char* what;
        std::string settings;
        ModuleSettings record;
        std::optional<Rgba> tint; // none: cleared
    };
    const Step steps[] = {
        {"switched on", moduleOn, {1, 5.0f, true}, expectedTint(warm.average, 0.45f, true)},
        {"stronger", withAlpha("10"), {1, 10.0f, true}, expectedTint(warm.average, 0.9f, true)},
        {"plain style",
         withAlpha("10") + "<key>appearanceStyle</key><integer>0</integer>",
         {0, 10.0f, true},
         std::nullopt},
        {"coloured style again, weaker",
         withAlpha("2.5"),
         {1, 2.5f, true},
         expectedTint(warm.average, 0.225f, true)},
        {"switched off",
         withAlpha("2.5") + "<key>colorizeCoverSheetItem</key><false/>",
         {1, 2.5f, false},
         std::nullopt},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = lastAnimation();
        changeSettings(step.settings, step.record);
        if (step.tint) {
            expectTint(material, *step.tint);
        } else {
            EXPECT_FALSE(tintOf(material));
        }
        // One layout request per module's loader, each laying the item out
        // once; every pass fades, tint or no tint.
        const std::vector<AnimationRecord> fades = fadesOf(material, before);
        ASSERT_FALSE(fades.empty());
        for (const AnimationRecord& fade : fades) {
            EXPECT_EQ(fade.duration, 0.5);
        }
    }
}

TEST_F(MediaItemColouring, AnAnswerThatComesAfterTheModuleWasSwitchedOffLeavesTheTintCleared) {
    load(moduleOn);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto item = showMediaItem();
    ASSERT_TRUE(tintOf(materialOf(item)));

    // In one turn of the main loop: a track change, whose request is answered
    // in the next turn, then the reload signal that switches the module off,
    // whose layout pass runs at the end of this turn.
    dispatch_async(dispatch_get_main_queue(), [] { NowPlaying::setTrack(trackOf("Cool", cool)); });
    device.writeSettings(
        DeviceRootFixture::settingsXml("<key>colorizeCoverSheetItem</key><false/>"));
    postReloadSignal();
    settle();
    ASSERT_FALSE(lumin->settings("coverSheet").enabled);
    EXPECT_FALSE(tintOf(materialOf(item)));
    EXPECT_EQ(titleShownBy(item), "Cool");
}

// ---- items without a platter, items gone -----------------------------------------------------

// A media item made by a subclass that builds none of the item's views, so
// it has no platter for "_platterView" to answer.
class PlatterlessItemView : public CSAdjunctItemView {
    LUMIN_OBJECT(PlatterlessItemView, CSAdjunctItemView)

private:
    Ref<NSObject> initWithFrameImpl(CGRect frame) {
        // UIView's initialiser, passing over the item's.
        return objc::Send<Ref<NSObject>(CGRect)>::startingAt(this, UIView::staticClass(),
                                                             sel<"initWithFrame:">(), frame);
    }

public:
    using InitWithFrame =
        objc::Override<UIView::InitWithFrame, &PlatterlessItemView::initWithFrameImpl>;
};
LUMIN_IMPLEMENT_CLASS_NAMED(PlatterlessItemView, "TestPlatterlessItemView", InitWithFrame)

TEST_F(MediaItemColouring, AnItemWithoutAPlatterIsLaidOutAndSentTrackChangesWithoutARequest) {
    load(moduleOn);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto item = objc::cast<PlatterlessItemView>(
        objc::alloc<PlatterlessItemView>()->initWithFrame(CGRectMake(0, 0, 359, 96)));
    ASSERT_TRUE(item);
    ASSERT_FALSE(valueForKey(item.get(), "_platterView"));
    const std::size_t requests = NowPlaying::requestCount();
    const std::uint64_t before = lastAnimation();

    screen->coverSheet()->setAdjunctItemView(item);
    settle();
    item->setNeedsLayout();
    settle();
    NowPlaying::setTrack(trackOf("Cool", cool));
    settle();
    EXPECT_EQ(NowPlaying::requestCount(), requests);
    EXPECT_EQ(lastAnimation(), before) << "nothing was faded";
    // Under the date, where the list starts.
    const CGFloat listTop =
        CGRectGetMaxY(screen->coverSheet()->dateLabel()->frame()) + CSCoverSheetView::contentGap;
    EXPECT_EQ(item->frame(), CGRectMake(8, listTop, 359, 0));
}

TEST_F(MediaItemColouring, AnItemOfASubclassMadeAtRunTimeIsTintedLikeAnyOther) {
    load(moduleOn);
    Class subclass =
        objc_allocateClassPair(CSAdjunctItemView::staticClass(), "TestRuntimeItemView");
    objc_registerClassPair(subclass);
    NowPlaying::setTrack(trackOf("Warm", warm));
    const auto item = objc::cast<CSAdjunctItemView>(objc::send<Ref<NSObject>(CGRect)>(
        class_createInstance(subclass).get(), sel<"initWithFrame:">(), CGRectMake(0, 0, 359, 96)));
    ASSERT_TRUE(item);
    EXPECT_EQ(object_getClass(item.get()), subclass);
    settle();
    expectTint(materialOf(item), expectedTint(warm.average, 0.45f, true));
}

TEST_F(MediaItemColouring, AnItemGoneBeforeItsAnswerComesIsNotRecoloured) {
    load(moduleOn);
    NowPlaying::setTrack(trackOf("Warm", warm));
    WeakRef<CSAdjunctItemView> item = showMediaItem();
    const Ref<UIView> material = materialOf(item.lock());
    WeakRef<PLPlatterView> platter = item.lock()->platterView();
    expectTint(material, expectedTint(warm.average, 0.45f, true));
    const std::uint64_t before = lastAnimation();

    // The track changes, then the item goes before either request is answered.
    NowPlaying::setTrack(trackOf("Cool", cool));
    screen->hideMediaItem();
    EXPECT_FALSE(item.lock());
    settle();
    expectTint(material, expectedTint(warm.average, 0.45f, true));
    EXPECT_TRUE(fadesOf(material, before).empty());
    EXPECT_FALSE(platter.lock()) << "the answered request let go of the platter";
}

} // namespace
