#include "SpringBoardTesting.h"
#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"
#include "platform/springboard/LockScreen.h"
#include "platform/springboard/MTMaterialView.h"
#include "platform/springboard/MTPlatterHeaderContentView.h"
#include "platform/springboard/WGWidgetPlatterView.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::springboard::LockScreen;
using lumin::springboard_test::settle;
using lumin::springboard_test::solidIcon;
using objc::sel;
using objc::send;

namespace {

// ---- hooks, as an extension installs them ----------------------------------------

int platterInitialisations = 0;
Ref<NSObject> (*originalInitWithFrame)(id, SEL, CGRect) = nullptr;

Ref<NSObject> countingInitWithFrame(id self, SEL selector, CGRect frame) {
    ++platterInitialisations;
    return originalInitWithFrame(self, selector, frame);
}

TEST(WidgetPlatterCreation, EveryPlatterIsMadeThroughInitWithFrame) {
    MSHookMessageEx(objc_getClass("WGWidgetPlatterView"), sel<"initWithFrame:">(),
                    &countingInitWithFrame, &originalInitWithFrame);
    LockScreen screen{CGRectMake(0, 0, 375, 812)};
    screen.addWidget({.name = "Weather"});
    screen.addWidget({.name = "Calendar"});
    const auto made = WGWidgetPlatterView::create(CGRectMake(0, 0, 10, 10));
    const auto initialised = objc::alloc<WGWidgetPlatterView>()->init();
    EXPECT_EQ(platterInitialisations, 4);
    // The hooked initialiser still built the platter.
    EXPECT_EQ(made->frame(), CGRectMake(0, 0, 10, 10));
    EXPECT_TRUE(made->contentView());
    EXPECT_TRUE(objc::cast<WGWidgetPlatterView>(initialised)->contentView());
}

// Records, per platter, each of the five layout methods after it ran.
struct LayoutCall {
    NSObject* platter;
    std::string method;
    friend bool operator==(const LayoutCall&, const LayoutCall&) = default;
};
std::vector<LayoutCall> layoutCalls;

template <const char* Name>
struct RecordingHook {
    static inline void (*original)(id, SEL) = nullptr;
    static void replacement(id self, SEL selector) {
        original(self, selector);
        layoutCalls.push_back({self, Name});
    }
    static void install() {
        MSHookMessageEx(objc_getClass("WGWidgetPlatterView"), sel_registerName(Name), &replacement,
                        &original);
    }
};

constexpr char layoutSubviewsName[] = "layoutSubviews";
constexpr char layoutContentName[] = "_layoutContentView";
constexpr char layoutHeaderName[] = "_layoutHeaderViews";
constexpr char configureHeaderName[] = "_configureHeaderViewsIfNecessary";
constexpr char configureBackgroundName[] = "_configureBackgroundMaterialViewIfNecessary";

std::vector<LayoutCall> onePass(NSObject* platter) {
    return {{platter, configureBackgroundName},
            {platter, configureHeaderName},
            {platter, layoutHeaderName},
            {platter, layoutContentName},
            {platter, layoutSubviewsName}};
}

TEST(WidgetPlatterLayout, EachPassRunsTheFiveLayoutMethodsFromLayoutSubviews) {
    RecordingHook<layoutSubviewsName>::install();
    RecordingHook<layoutContentName>::install();
    RecordingHook<layoutHeaderName>::install();
    RecordingHook<configureHeaderName>::install();
    RecordingHook<configureBackgroundName>::install();
    LockScreen screen{CGRectMake(0, 0, 375, 812)};
    const auto first = screen.addWidget({.name = "Weather"});
    const auto second = screen.addWidget({.name = "Calendar"});
    settle();
    std::vector<LayoutCall> expected = onePass(first.get());
    for (const auto& call : onePass(second.get())) {
        expected.push_back(call);
    }
    EXPECT_EQ(layoutCalls, expected);

    layoutCalls.clear();
    second->setNeedsLayout();
    settle();
    EXPECT_EQ(layoutCalls, onePass(second.get()));
}

TEST(WidgetPlatterLayout, PlacesBackgroundHeaderAndContent) {
    const auto platter = WGWidgetPlatterView::create(CGRectMake(0, 0, 359, 150));
    settle();
    const auto background = objc::cast<UIView>(valueForKey(platter.get(), "_backgroundView"));
    const auto headerBackground =
        objc::cast<UIView>(valueForKey(platter.get(), "_headerBackgroundView"));
    const auto header = objc::cast<UIView>(valueForKey(platter.get(), "_headerContentView"));
    EXPECT_EQ(background->frame(), CGRectMake(0, 0, 359, 150));
    EXPECT_EQ(headerBackground->frame(), CGRectMake(0, 0, 359, 40));
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 359, 40));
    EXPECT_EQ(platter->contentView()->frame(), CGRectMake(0, 40, 359, 110));
    // Back to front: background, header background, the content, the header on top.
    const Ref<NSArray> subviews = platter->subviews();
    ASSERT_EQ(subviews->count(), 4u);
    EXPECT_EQ(subviews->objectAtIndex(0), background);
    EXPECT_EQ(subviews->objectAtIndex(1), headerBackground);
    EXPECT_EQ(subviews->objectAtIndex(2), platter->contentView());
    EXPECT_EQ(subviews->objectAtIndex(3), header);
    EXPECT_EQ(platter->sizeThatFits(CGSizeMake(200, 0)), CGSizeMake(200, 150));
}

TEST(WidgetPlatterFields, KeyValueLookupFindsTheThreePrivateViews) {
    const Ref<UIImage> icon = solidIcon(0, 0, 255);
    LockScreen screen{CGRectMake(0, 0, 375, 812)};
    const auto platter = screen.addWidget({.name = "Weather", .icon = icon});
    settle();

    const Ref<NSObject> header = valueForKey(platter.get(), NSString::from("_headerContentView"));
    const Ref<NSObject> background = valueForKey(platter.get(), NSString::from("_backgroundView"));
    const Ref<NSObject> headerBackground =
        valueForKey(platter.get(), NSString::from("_headerBackgroundView"));
    ASSERT_TRUE(objc::cast<MTPlatterHeaderContentView>(header));
    ASSERT_TRUE(objc::cast<MTMaterialView>(background));
    ASSERT_TRUE(objc::cast<MTMaterialView>(headerBackground));
    EXPECT_NE(background, headerBackground);
    for (const auto& view : {header, background, headerBackground}) {
        EXPECT_EQ(objc::cast<UIView>(view)->superview(), platter);
    }
    // The header's icons hold the widget's icon, as SpringBoard code reads them.
    const Ref<NSArray> icons = send<Ref<NSArray>()>(header.get(), sel<"icons">());
    EXPECT_EQ(icons->firstObject(), icon);
    EXPECT_EQ(objc::cast<MTPlatterHeaderContentView>(header)->title()->utf8(), "Weather");
    EXPECT_FALSE(valueForKey(platter.get(), "_noSuchView"));
}

TEST(WidgetPlatterFields, ArePresentFromInitialisation) {
    const auto platter = WGWidgetPlatterView::create(CGRectMake(0, 0, 359, 150));
    for (const char* key :
         {"_headerContentView", "_backgroundView", "_headerBackgroundView", "_contentView"}) {
        EXPECT_TRUE(valueForKey(platter.get(), key)) << key;
    }
}

TEST(WidgetPlatterFields, ALayoutPutsBackAViewTakenOutOfThePlatter) {
    const auto platter = WGWidgetPlatterView::create(CGRectMake(0, 0, 359, 150));
    settle();
    const Ref<NSArray> before = platter->subviews();
    for (const char* key : {"_backgroundView", "_headerBackgroundView", "_headerContentView"}) {
        SCOPED_TRACE(key);
        const auto view = objc::cast<UIView>(valueForKey(platter.get(), key));
        view->removeFromSuperview();
        settle();
        EXPECT_EQ(view->superview(), platter);
        EXPECT_TRUE(platter->subviews()->isEqual(before));
    }
}

struct HeaderContentCase {
    std::string name;
    bool setBeforeTheHeaderIsMade;
};

TEST(WidgetPlatterFields, NameAndIconsReachTheHeaderWhenEverTheyAreSet) {
    const HeaderContentCase cases[] = {{"before the first pass", true},
                                       {"after the first pass", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ref<UIImage> icon = solidIcon(7, 7, 7);
        const auto platter = WGWidgetPlatterView::create(CGRectMake(0, 0, 359, 150));
        auto setContent = [&] {
            platter->setTitle(NSString::from("Notes"));
            platter->setIcons(NSArray::from({icon}));
        };
        if (c.setBeforeTheHeaderIsMade) {
            setContent();
        }
        settle();
        if (!c.setBeforeTheHeaderIsMade) {
            setContent();
        }
        const auto header = objc::cast<MTPlatterHeaderContentView>(
            valueForKey(platter.get(), "_headerContentView"));
        EXPECT_EQ(header->title()->utf8(), "Notes");
        EXPECT_EQ(header->icons()->firstObject(), icon);
        EXPECT_EQ(platter->icons()->firstObject(), icon);
    }
}

} // namespace
