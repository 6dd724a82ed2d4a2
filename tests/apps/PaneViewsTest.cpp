// Lumin's own cells and headers, made by class name from the loaded
// LuminPrefs bundle as the Preferences framework makes them.

#include "apps/settings/SettingsApp.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "platform/objc/Runtime.h"
#include "platform/preferences/PSSpecifier.h"
#include "platform/preferences/PSSwitchTableCell.h"
#include "platform/uikit/CALayer.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIImageView.h"
#include "platform/uikit/UISwitch.h"
#include "platform/uikit/render/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/apps/SettingsPaneFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using lumin::testing::SettingsPane;
using Rgba = lumin::uikit::ColorComponents::Rgba;

// Colour the tinted cells, buttons and avatar name label must carry; compared component by
// component, so it has to match exactly, not approximately.
const Rgba accent{0.91, 0.31, 0.4, 1.0};

// Yields nullopt for a null colour, or one without RGBA components, so a missing colour compares
// unequal to the accent instead of being dereferenced.
std::optional<Rgba> rgbaOf(const Ref<UIColor>& colour) {
    return colour ? colour->components().rgba() : std::nullopt;
}

// Builds a specifier whose properties are the given string pairs, each value set under its key; a
// "label" pair also becomes the row's name, which is where the credit and button cells take their
// title. An empty list gives a row with no properties and no name.
Ref<PSSpecifier> rowWith(std::vector<std::pair<const char*, const char*>> properties) {
    Ref<PSSpecifier> row = objc::make<PSSpecifier>();
    for (const auto& [key, value] : properties) {
        row->setPropertyForKey(NSString::from(value), NSString::from(key));
    }
    if (Ref<NSString> label = row->textProperty("label")) {
        row->setName(label);
    }
    return row;
}

// The bundle is loaded by opening Lumin's page; its classes are then made
// by name, as the framework makes them.
class PaneViews : public SettingsPane {
protected:
    // Starting the app loads the LuminPrefs bundle, so its classes exist before any test looks
    // them up; start returns an empty string on success and the problem text otherwise.
    void SetUp() override {
        app.emplace(options());
        ASSERT_EQ(app->start(), "");
    }

    // Looks the class up by name and sends it alloc, as the framework does before an init; EXPECT
    // rather than ASSERT because gtest's ASSERT cannot be used in a function that returns a value.
    static Ref<NSObject> allocate(const char* className) {
        Class cls = objc_getClass(className);
        EXPECT_NE(cls, nullptr) << className;
        return objc::send<Ref<NSObject>()>(reinterpret_cast<const NSObject*>(cls),
                                           objc::sel<"alloc">());
    }

    // Cells are made through initWithStyle:reuseIdentifier:specifier: with no reuse identifier,
    // and the result is cast to a table cell.
    static Ref<UITableViewCell> cell(const char* className, long style, PSSpecifier* row) {
        return objc::cast<UITableViewCell>(objc::send<Ref<NSObject>(long, NSString*, PSSpecifier*)>(
            allocate(className).get(), objc::sel<"initWithStyle:reuseIdentifier:specifier:">(),
            style, nullptr, row));
    }

    // Headers are made through initWithSpecifier: alone; no width or frame is given here, so tests
    // set the frame themselves.
    static Ref<UIView> header(const char* className, PSSpecifier* row) {
        return objc::cast<UIView>(objc::send<Ref<NSObject>(PSSpecifier*)>(
            allocate(className).get(), objc::sel<"initWithSpecifier:">(), row));
    }

    // A picture of the size in the bundle's folder, for headers to load.
    void putImage(const std::string& name, CGSize size) const {
        // A plain filled view rendered at scale 1, so the PNG's pixel size equals the requested
        // points; it is written as NAME.png inside the bundle's folder under the device root.
        Ref<UIView> picture = objc::make<UIView>();
        picture->setFrame(CGRect{{0, 0}, size});
        picture->setBackgroundColor(UIColor::colorWithRed(0.2, 0.5, 0.8, 1));
        auto written = lumin::uikit::ViewRenderer(1.0).writePng(
            picture,
            device.root() / "Library/PreferenceBundles/LuminPrefs.bundle" / (name + ".png"));
        ASSERT_TRUE(written) << written.error().message;
    }

    // Optional so the app is built in SetUp with the fixture's options and then lives for the
    // whole test, keeping the bundle loaded.
    std::optional<lumin::apps::SettingsApp> app;
};

TEST_F(PaneViews, ACreditCellIsATitleOverADetailWhateverStyleIsAskedFor) {
    // Every style from 0 to 3 is asked for; the cell must come out as the subtitle style each
    // time.
    for (long style : {0L, 1L, 2L, 3L}) {
        Ref<UITableViewCell> credit =
            cell("LUMNCreditCell", style,
                 rowWith({{"label", "Norvale"}, {"details", "Design and development"}}).get());
        ASSERT_TRUE(credit);
        EXPECT_EQ(credit->cellStyle(), UITableViewCellStyleSubtitle);
        EXPECT_EQ(credit->textLabel()->text()->utf8(), "Norvale");
        EXPECT_EQ(credit->detailTextLabel()->text()->utf8(), "Design and development");
    }
    // A row with no label or details: a nil text and an empty one are both accepted as empty.
    Ref<UITableViewCell> bare = cell("LUMNCreditCell", 0, rowWith({}).get());
    const auto empty = [](const Ref<NSString>& text) {
        return !text || text->utf8().empty();
    };
    EXPECT_TRUE(empty(bare->textLabel()->text()));
    EXPECT_TRUE(empty(bare->detailTextLabel()->text()));
}

TEST_F(PaneViews, ATintedButtonKeepsTheAccentAfterARefreshWithAnotherRow) {
    Ref<UITableViewCell> button =
        cell("LUMNTintedButtonCell", 0, rowWith({{"label", "Donate"}}).get());
    Ref<PSSpecifier> other = rowWith({{"label", "Email Support"}});
    other->setCellType(PSButtonCell);
    // Refreshing with a different button row replaces the text, yet the accent must survive for
    // both the normal and highlighted text colours.
    objc::send<void(PSSpecifier*)>(button.get(), objc::sel<"refreshCellContentsWithSpecifier:">(),
                                   other.get());
    EXPECT_EQ(button->textLabel()->text()->utf8(), "Email Support");
    EXPECT_EQ(rgbaOf(button->textLabel()->textColor()), accent);
    EXPECT_EQ(rgbaOf(button->textLabel()->highlightedTextColor()), accent);
}

TEST_F(PaneViews, HeadersAreAsHighAsTheirKindWhateverTheWidth) {
    struct Case {
        const char* className;
        CGFloat height;
    };
    for (const Case& c : {Case{"LUMNHeaderView", 150}, Case{"LUMNAvatarHeaderView", 115}}) {
        Ref<UIView> view = header(c.className, rowWith({}).get());
        ASSERT_TRUE(view) << c.className;
        // Widths from 0 to a million: the height depends only on the class, 150 for the plain
        // header and 115 for the avatar header.
        for (CGFloat width : {0.0, 1.0, 320.0, 375.0, 1024.0, 1e6}) {
            EXPECT_EQ(objc::send<CGFloat(CGFloat)>(view.get(),
                                                   objc::sel<"preferredHeightForWidth:">(), width),
                      c.height)
                << c.className << " at " << width;
        }
    }
}

TEST_F(PaneViews, TheAvatarIsAnEightyPointCircleWhateverTheImageSize) {
    // Tiny, square, wide and tall images; each must end up in an 80 by 80 view with corner radius
    // 40, half the side, clipped so the corners are cut into a circle.
    for (CGSize size : {CGSize{8, 8}, CGSize{80, 80}, CGSize{640, 200}, CGSize{30, 500}}) {
        const std::string name =
            "Avatar" + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
        putImage(name, size);
        Ref<UIView> view =
            header("LUMNAvatarHeaderView",
                   rowWith({{"image", name.c_str()}, {"developer", "Norvale"}}).get());
        // The frame matches the avatar header's own height, and layoutIfNeeded runs layout before
        // any frame is read.
        view->setFrame(CGRectMake(0, 0, 375, 115));
        view->layoutIfNeeded();

        auto avatar = objc::cast<UIImageView>(
            objc::send<Ref<NSObject>()>(view.get(), objc::sel<"headerImageView">()));
        ASSERT_TRUE(avatar && avatar->image()) << name;
        EXPECT_EQ(avatar->frame().size, (CGSize{80, 80})) << name;
        EXPECT_EQ(avatar->layer()->cornerRadius(), 40) << name;
        EXPECT_TRUE(avatar->clipsToBounds());

        // The stack sits on the header's foot, centred, the name 30 points
        // right of the avatar.
        auto name_ =
            objc::cast<UILabel>(objc::send<Ref<NSObject>()>(view.get(), objc::sel<"nameLabel">()));
        Ref<UIView> stack = avatar->superview();
        ASSERT_TRUE(stack && name_);
        // The stack's bottom edge sits on the header's bottom at 115, and its centre is within
        // half a point of 187.5, half of 375.
        EXPECT_EQ(stack->frame().origin.y + stack->frame().size.height, 115);
        EXPECT_NEAR(stack->frame().origin.x + stack->frame().size.width / 2, 375.0 / 2, 0.5);
        // Gap from the avatar's right edge, its x plus 80, to the name label's left edge.
        EXPECT_NEAR(name_->frame().origin.x - (avatar->frame().origin.x + 80), 30, 0.5);
        EXPECT_EQ(rgbaOf(name_->textColor()), accent);
    }
}

// An image name with no file behind it: no image is set, yet the avatar keeps its 80 by 80 size.
TEST_F(PaneViews, AMissingHeaderImageLeavesTheLayoutAsItIs) {
    Ref<UIView> view = header("LUMNAvatarHeaderView",
                              rowWith({{"image", "NoSuchImage"}, {"developer", "Norvale"}}).get());
    view->setFrame(CGRectMake(0, 0, 375, 115));
    view->layoutIfNeeded();
    auto avatar = objc::cast<UIImageView>(
        objc::send<Ref<NSObject>()>(view.get(), objc::sel<"headerImageView">()));
    ASSERT_TRUE(avatar);
    EXPECT_FALSE(avatar->image());
    EXPECT_EQ(avatar->frame().size, (CGSize{80, 80}));
}

TEST_F(PaneViews, ASwitchCellShowsItsColourOnlyWhenOn) {
    struct Case {
        const char* className;
        Rgba onTint;
    };
    // System orange is expected to have RGBA components; the dereference relies on that.
    const Rgba orange = *UIColor::systemOrangeColor()->components().rgba();
    lumin::uikit::ViewRenderer renderer(1.0);
    Ref<UISwitch> plain = objc::make<UISwitch>();
    plain->setFrame(CGRectMake(0, 0, 51, 31));
    // Reference picture of an untouched system switch, off, at 51 by 31 points.
    const auto plainOff = renderer.render(plain);
    ASSERT_TRUE(plainOff);
    for (const Case& c :
         {Case{"LUMNDivaSwitchCell", orange}, Case{"LUMNTintedSwitchCell", accent}}) {
        auto switchCell =
            objc::cast<PSSwitchTableCell>(cell(c.className, 0, rowWith({{"label", "On"}}).get()));
        ASSERT_TRUE(switchCell) << c.className;
        Ref<UISwitch> control = switchCell->control();
        EXPECT_EQ(rgbaOf(control->onTintColor()), c.onTint) << c.className;

        // Off, it looks exactly as the system's switch does.
        control->setOn(false);
        control->setFrame(CGRectMake(0, 0, 51, 31));
        const auto off = renderer.render(control);
        ASSERT_TRUE(off);
        EXPECT_TRUE(std::ranges::equal(off.value().bytes(), plainOff.value().bytes()))
            << c.className;
    }
}

} // namespace
