#include "platform/uikit/render/UILabel.h"

#include "RenderTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/ResourceLimits.h"
#include "platform/objc/MessageSend.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/TextLayout.h"
#include "tests/platform/uikit/GeometryPrinting.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using lumin::render_test::drawsIn;
using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;
using lumin::render_test::transparent;
using lumin::render_test::viewWith;
using objc::sel;
using objc::send;

namespace {

Ref<UILabel> labelWith(const std::string& text, CGFloat size = 17,
                       UIFontWeight weight = UIFontWeightRegular) {
    auto label = UILabel::create();
    label->setText(NSString::from(text));
    label->setFont(UIFont::systemFontOfSize(size, weight));
    return label;
}

// The columns and rows (in pixels) that hold ink: any pixel not transparent.
struct Ink {
    int left = 0;
    int top = 0;
    int right = 0; // one past
    int bottom = 0;
};

std::optional<Ink> inkOf(const lumin::graphics::Bitmap& bitmap) {
    std::optional<Ink> ink;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (pixelAt(bitmap, x, y) == transparent) {
                continue;
            }
            if (!ink) {
                ink = Ink{x, y, x + 1, y + 1};
            }
            ink->left = std::min(ink->left, x);
            ink->top = std::min(ink->top, y);
            ink->right = std::max(ink->right, x + 1);
            ink->bottom = std::max(ink->bottom, y + 1);
        }
    }
    return ink;
}

// The label alone on a transparent canvas of the size, at the origin.
lumin::graphics::Bitmap drawnOnCanvas(const Ref<UILabel>& label, CGSize canvas, double scale = 1) {
    const auto root = viewWith(CGRect{{0, 0}, canvas});
    root->addSubview(label);
    return rendered(root, scale);
}

// ---- properties -----------------------------------------------------------------------

TEST(LabelProperties, HaveThePlatformsDefaultsAndNoneRestoresThem) {
    const auto label = UILabel::create();
    EXPECT_FALSE(label->text());
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::blackColor()));
    EXPECT_TRUE(label->font()->isEqual(UIFont::systemFontOfSize(17)));
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentNatural);
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_FALSE(label->highlightedTextColor());
    EXPECT_FALSE(label->isHighlighted());

    label->setTextColor(rgba(1, 0, 0));
    label->setFont(UIFont::boldSystemFontOfSize(30));
    label->setTextColor(nullptr);
    label->setFont(nullptr);
    EXPECT_TRUE(label->textColor()->isEqual(UIColor::blackColor()));
    EXPECT_TRUE(label->font()->isEqual(UIFont::systemFontOfSize(17)));
}

TEST(LabelClass, IsRegisteredByNameUnderUIViewWhenTheLibraryLoads) {
    Class cls = objc_getClass("UILabel");
    ASSERT_TRUE(cls);
    EXPECT_STREQ(class_getName(class_getSuperclass(cls)), "UIView");
}

TEST(LabelProperties, AreMessagesReachableByName) {
    const Ref<UIView> view = UILabel::create();
    send<void(NSString*)>(view.get(), sel<"setText:">(), NSString::from("Hi").get());
    send<void(NSTextAlignment)>(view.get(), sel<"setTextAlignment:">(), NSTextAlignmentCenter);
    send<void(long)>(view.get(), sel<"setNumberOfLines:">(), 0L);
    send<void(UIColor*)>(view.get(), sel<"setHighlightedTextColor:">(), rgba(0, 0, 1).get());
    send<void(bool)>(view.get(), sel<"setHighlighted:">(), true);
    const auto label = objc::cast<UILabel>(view);
    EXPECT_EQ(label->text()->utf8(), "Hi");
    EXPECT_EQ(label->textAlignment(), NSTextAlignmentCenter);
    EXPECT_EQ(label->numberOfLines(), 0);
    EXPECT_TRUE(label->isHighlighted());
}

TEST(LabelProperties, DrawInTheHighlightedColourOnlyWhileHighlighted) {
    const auto label = UILabel::create();
    label->setTextColor(rgba(1, 0, 0));
    EXPECT_TRUE(label->currentTextColor()->isEqual(rgba(1, 0, 0)));
    label->setHighlighted(true);
    EXPECT_TRUE(label->currentTextColor()->isEqual(rgba(1, 0, 0))); // none set: the text colour
    label->setHighlightedTextColor(rgba(0, 0, 1));
    EXPECT_TRUE(label->currentTextColor()->isEqual(rgba(0, 0, 1)));
    label->setHighlighted(false);
    EXPECT_TRUE(label->currentTextColor()->isEqual(rgba(1, 0, 0)));
}

// ---- measuring ----------------------------------------------------------------------------

TEST(LabelSize, IsNothingWithoutText) {
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        const auto label = UILabel::create();
        if (text) {
            label->setText(NSString::from(text));
        }
        EXPECT_EQ(label->sizeThatFits(CGSizeMake(100, 100)), CGSizeZero);
    }
}

// A text of megabytes would cost pango gigabytes to lay out: only its first
// characters are laid out, cut between characters, while the label keeps all.
TEST(LabelText, IsLaidOutOnlyUpToTheLimitAndCutBetweenCharacters) {
    constexpr std::size_t limit = lumin::limits::labelLayoutCharacters;
    const std::string accent = "\xC3\xA9"; // é, two bytes
    const struct {
        const char* name;
        std::string text;
        std::string laidOut;
    } cases[] = {
        {"short", "Lunch", "Lunch"},
        {"at the limit", std::string(limit, 'a'), std::string(limit, 'a')},
        {"one over", std::string(limit + 1, 'a'), std::string(limit, 'a')},
        {"two-byte characters",
         [&] {
             std::string text;
             for (std::size_t i = 0; i < limit + 5; ++i) {
                 text += accent;
             }
             return text;
         }(),
         [&] {
             std::string text;
             for (std::size_t i = 0; i < limit; ++i) {
                 text += accent;
             }
             return text;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto label = labelWith(c.text);
        EXPECT_EQ(lumin::uikit::textStyleOf(*label.get()).text, c.laidOut);
        EXPECT_EQ(label->text()->utf8(), c.text);
    }
}

TEST(LabelSize, IsWholePointsThatGrowWithTheTextAndTheFont) {
    const CGSize short17 = labelWith("Lunch")->sizeThatFits(CGSizeZero);
    const CGSize long17 = labelWith("Lunch tomorrow")->sizeThatFits(CGSizeZero);
    const CGSize short34 = labelWith("Lunch", 34)->sizeThatFits(CGSizeZero);
    const CGSize bold17 = labelWith("Lunch", 17, UIFontWeightBold)->sizeThatFits(CGSizeZero);
    for (CGSize size : {short17, long17, short34, bold17}) {
        EXPECT_EQ(size.width, std::ceil(size.width));
        EXPECT_EQ(size.height, std::ceil(size.height));
    }
    EXPECT_GT(short17.width, 0);
    EXPECT_GE(short17.height, 17); // a line is at least the em
    EXPECT_GT(long17.width, short17.width);
    EXPECT_EQ(long17.height, short17.height);
    EXPECT_NEAR(short34.width, 2 * short17.width, 2);
    EXPECT_NEAR(short34.height, 2 * short17.height, 2);
    EXPECT_GT(bold17.width, short17.width);
}

TEST(LabelSize, OfOneLineIgnoresTheWidthOfferedAndMoreLinesWrapAtIt) {
    const std::string text = "Are we still on for lunch tomorrow at the usual place?";
    const auto label = labelWith(text);
    const CGSize oneLine = label->sizeThatFits(CGSizeMake(100, 0));
    EXPECT_GT(oneLine.width, 100);

    label->setNumberOfLines(0);
    const CGSize wrapped = label->sizeThatFits(CGSizeMake(100, 0));
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 4 * oneLine.height - 1);
    // No width offered: one long line still.
    EXPECT_EQ(label->sizeThatFits(CGSizeZero), oneLine);

    label->setNumberOfLines(2);
    const CGSize twoLines = label->sizeThatFits(CGSizeMake(100, 0));
    EXPECT_NEAR(twoLines.height, 2 * oneLine.height, 1);
    EXPECT_LE(twoLines.width, 100);
}

TEST(LabelSize, IsTakenBySizeToFitKeepingTheOrigin) {
    const auto label = labelWith("9:41", 80, UIFontWeightLight);
    label->setFrame(CGRectMake(5, 6, 0, 0));
    label->sizeToFit();
    const CGSize fitting = label->sizeThatFits(CGSizeZero);
    EXPECT_EQ(label->frame(), (CGRect{{5, 6}, fitting}));
}

// ---- drawing ---------------------------------------------------------------------------------

TEST(LabelText, DrawsInsideTheLabelAndNowhereElse) {
    const auto label = labelWith("Lunch?");
    label->setFrame(CGRectMake(10, 10, 80, 30));
    const lumin::graphics::Bitmap bitmap = drawnOnCanvas(label, CGSizeMake(100, 50));
    const auto ink = inkOf(bitmap);
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, 10);
    EXPECT_GE(ink->top, 10);
    EXPECT_LE(ink->right, 90);
    EXPECT_LE(ink->bottom, 40);
}

TEST(LabelText, IsDrawnInTheTextColourTimesTheAlphas) {
    // Bold strokes at 40 points cover whole pixels, which take the colour itself.
    const auto label = labelWith("WH", 40, UIFontWeightBold);
    label->setFrame(CGRectMake(0, 0, 100, 60));
    label->setTextColor(rgba(1, 0, 0));
    auto darkest = [](const lumin::graphics::Bitmap& bitmap) {
        Pixel strongest = transparent;
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                if (pixelAt(bitmap, x, y).alpha > strongest.alpha) {
                    strongest = pixelAt(bitmap, x, y);
                }
            }
        }
        return strongest;
    };
    EXPECT_EQ(darkest(drawnOnCanvas(label, CGSizeMake(100, 60))), (Pixel{255, 0, 0, 255}));
    label->setAlpha(0.2);
    EXPECT_EQ(darkest(drawnOnCanvas(label, CGSizeMake(100, 60))), (Pixel{51, 0, 0, 51}));
    label->setAlpha(1);
    label->setHighlightedTextColor(rgba(0, 0, 1));
    label->setHighlighted(true);
    EXPECT_EQ(darkest(drawnOnCanvas(label, CGSizeMake(100, 60))), (Pixel{0, 0, 255, 255}));
}

TEST(LabelText, SitsWhereItsAlignmentPutsIt) {
    const struct {
        NSTextAlignment alignment;
        int minimumLeft;  // of the ink, in a 300-point label
        int maximumRight; // one past
    } cases[] = {
        {NSTextAlignmentLeft, 0, 100},
        {NSTextAlignmentNatural, 0, 100},
        {NSTextAlignmentCenter, 100, 200},
        {NSTextAlignmentRight, 200, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        const auto label = labelWith("Hi");
        label->setFrame(CGRectMake(0, 0, 300, 30));
        label->setTextAlignment(c.alignment);
        const auto ink = inkOf(drawnOnCanvas(label, CGSizeMake(300, 30)));
        ASSERT_TRUE(ink);
        EXPECT_GE(ink->left, c.minimumLeft);
        EXPECT_LE(ink->right, c.maximumRight);
    }
}

TEST(LabelText, IsCentredVertically) {
    const auto label = labelWith("Hi");
    label->setFrame(CGRectMake(0, 0, 100, 100));
    const auto ink = inkOf(drawnOnCanvas(label, CGSizeMake(100, 100)));
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->top, 35);
    EXPECT_LT(ink->bottom, 65);
}

TEST(LabelText, SizedToFitIsDrawnWholeAtEveryScale) {
    // Measured and drawn text must agree: a label that is exactly as wide as
    // its measured text shows it all, without an ellipsis, on any display.
    const auto label = labelWith("Mark as Read, Reply, Clear all", 15, UIFontWeightSemibold);
    label->sizeToFit();
    const CGSize fitting = label->frame().size;
    const auto unlimited = labelWith("Mark as Read, Reply, Clear all", 15, UIFontWeightSemibold);
    unlimited->setFrame(CGRect{{0, 0}, {fitting.width + 100, fitting.height}});
    for (double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const CGSize canvas{fitting.width + 100, fitting.height};
        const lumin::graphics::Bitmap exact = drawnOnCanvas(label, canvas, scale);
        const lumin::graphics::Bitmap roomy = drawnOnCanvas(unlimited, canvas, scale);
        ASSERT_EQ(exact.bytes().size(), roomy.bytes().size());
        EXPECT_TRUE(std::equal(exact.bytes().begin(), exact.bytes().end(), roomy.bytes().begin()));
    }
}

TEST(LabelText, TooLongForOneLineIsCutShortWithinTheLabel) {
    const auto label = labelWith("Are we still on for lunch tomorrow at the usual place?");
    label->setFrame(CGRectMake(0, 0, 120, 30));
    const auto ink = inkOf(drawnOnCanvas(label, CGSizeMake(400, 30)));
    ASSERT_TRUE(ink);
    EXPECT_LE(ink->right, 120);
}

TEST(LabelText, WrapsOntoAsManyLinesAsAllowedAndFit) {
    const std::string text = "Are we still on for lunch tomorrow at the usual place? Bring the "
                             "notes from last week.";
    const auto lineHeight = labelWith("X")->sizeThatFits(CGSizeZero).height;
    const struct {
        long lines;
        CGFloat labelHeight;
        int expectedLines;
    } cases[] = {
        {1, 200, 1},
        {2, 200, 2},
        {0, 200, 0},              // as many as the text needs: more than 2
        {0, 2.5 * lineHeight, 2}, // only as many as fit the height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines in " + std::to_string(c.labelHeight));
        const auto label = labelWith(text);
        label->setNumberOfLines(c.lines);
        label->setFrame(CGRectMake(0, 0, 150, c.labelHeight));
        const auto ink = inkOf(drawnOnCanvas(label, CGSizeMake(150, c.labelHeight)));
        ASSERT_TRUE(ink);
        const double inkLines = (ink->bottom - ink->top) / lineHeight;
        if (c.expectedLines == 0) {
            EXPECT_GT(inkLines, 2.2);
        } else {
            EXPECT_GT(inkLines, c.expectedLines - 1);
            EXPECT_LE(inkLines, c.expectedLines);
        }
    }
}

// A cut is always marked: the last line kept ends in an ellipsis, also when
// the cut falls on a line break of the text, and line breaks count as lines.
TEST(LabelText, CutToItsLinesEndsInAnEllipsisAndHonoursLineBreaks) {
    const std::string ellipsis = "\u2026";
    const struct {
        std::string name;
        std::string text;
        long lines;
        CGFloat width;
        std::string shown; // the text as laid out; empty: not checked
        int shownLines;
        bool cut;
    } cases[] = {
        {"a break in one line", "Lunch?\nAt one", 1, 0, "Lunch?" + ellipsis, 1, true},
        {"breaks within the lines", "one\ntwo\nthree", 4, 300, "one\ntwo\nthree", 3, false},
        {"breaks past the lines", "one\ntwo\nthree\nfour\nfive", 4, 300,
         "one\ntwo\nthree\nfour" + ellipsis, 4, true},
        {"an empty line kept", "one\n\nthree", 0, 300, "one\n\nthree", 3, false},
        {"a break past a wrapped line", "Are we still on for lunch tomorrow?\nBring notes", 2, 120,
         "", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const lumin::uikit::TextStyle style{
            .text = c.text, .pointSize = 15, .maximumLines = c.lines};
        const auto layout = lumin::uikit::TextLayout::forMeasuring(style, c.width);
        EXPECT_EQ(layout.lineCount(), c.shownLines);
        EXPECT_EQ(layout.isCut(), c.cut);
        if (!c.shown.empty()) {
            EXPECT_EQ(layout.text(), c.shown);
        }
    }
}

TEST(LabelText, CutToTheHeightDrawnEndsInAnEllipsisAtALineBreakToo) {
    const lumin::uikit::TextStyle style{
        .text = "one\ntwo\nthree", .pointSize = 15, .maximumLines = 0};
    auto layout = lumin::uikit::TextLayout::forMeasuring(style, 300);
    const CGFloat line = layout.size().height / 3;
    layout.limitHeight(2.5 * line);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_TRUE(layout.isCut());
    EXPECT_EQ(layout.text(), "one\ntwo\u2026");
    // Less than a line still shows the first.
    layout.limitHeight(line / 2);
    EXPECT_EQ(layout.text(), "one\u2026");
}

TEST(LabelSize, OfTextCutToFourLinesIsFourLinesTall) {
    const auto oneLine = labelWith("X", 15)->sizeThatFits(CGSizeZero).height;
    const auto label = labelWith("Milk\nEggs\nBread\nButter\nCheese\nApples", 15);
    label->setNumberOfLines(4);
    EXPECT_EQ(std::lround(label->sizeThatFits(CGSizeMake(300, 0)).height / oneLine), 4);
    // Drawn in that height, the fourth line shows: the text is not cut to fewer.
    label->setFrame(CGRect{{0, 0}, label->sizeThatFits(CGSizeMake(300, 0))});
    const auto ink = inkOf(drawnOnCanvas(label, label->frame().size));
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->bottom, 3 * oneLine);
}

} // namespace
