/*
 * Tests UIColor's three conversion getters (red-green-blue-alpha, hue-saturation-brightness-alpha,
 * white-alpha), its handling of null out-parameters and a null receiver, colorWithAlphaComponent,
 * and value equality and hashing. formsOf fills every out-parameter with a sentinel before calling
 * the getters, so a getter that fails and writes nothing is told apart from one that writes.
 */
#include "platform/uikit/UIColor.h"

#include "platform/foundation/NSArray.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using Four = std::array<double, 4>;
using Two = std::array<double, 2>;

// What the three conversion messages answer; a form the colour lacks reads
// as the sentinel the out-parameters were filled with.
struct Forms {
    bool hasRgba;
    Four rgba;
    bool hasHsba;
    Four hsba;
    bool hasWhite;
    Two white;
};

// Negative, so it can never be mistaken for a component any getter writes in these cases.
constexpr double untouched = -7.0;

Forms formsOf(Borrowed<UIColor> colour) {
    Forms forms{};
    forms.rgba.fill(untouched);
    forms.hsba.fill(untouched);
    forms.white.fill(untouched);
    // The bindings are references into the arrays, so the getters write straight into the Forms
    // returned.
    auto& [r, g, b, a] = forms.rgba;
    forms.hasRgba = colour->getRed(&r, &g, &b, &a);
    auto& [h, s, v, ha] = forms.hsba;
    forms.hasHsba = colour->getHue(&h, &s, &v, &ha);
    auto& [w, wa] = forms.white;
    forms.hasWhite = colour->getWhite(&w, &wa);
    return forms;
}

struct ConversionCase {
    std::string name;
    std::function<Ref<UIColor>()> make;
    Four rgba;
    Four hsba;
    Two white;
};

TEST(ColorMessages, ConvertBetweenTheThreeForms) {
    // White is expected as the weighted sum 0.299 red + 0.587 green + 0.114 blue; for (1, 0.5, 0)
    // that is 0.299 + 0.2935 = 0.5925. Hue 0.5 / 6 follows from green 0.5 lying halfway from red
    // toward yellow, and hue 0.5 at brightness 0.5 gives (0, 0.5, 0.5). Greys have hue and
    // saturation 0.
    const ConversionCase cases[] = {
        {"from rgb",
         [] { return UIColor::colorWithRed(1, 0.5, 0, 0.75); },
         {1, 0.5, 0, 0.75},
         {0.5 / 6, 1, 1, 0.75},
         {(0.299 + 0.5 * 0.587) + 0, 0.75}},
        {"from hsb",
         [] { return UIColor::colorWithHue(0.5, 1, 0.5, 1); },
         {0, 0.5, 0.5, 1},
         {0.5, 1, 0.5, 1},
         {(0 + 0.5 * 0.587) + 0.5 * 0.114, 1}},
        {"from white",
         [] { return UIColor::colorWithWhite(0.25, 0.5); },
         {0.25, 0.25, 0.25, 0.5},
         {0, 0, 0.25, 0.5},
         {0.25, 0.5}},
        {"clear", [] { return UIColor::clearColor(); }, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}},
        {"black", [] { return UIColor::blackColor(); }, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1}},
        {"white", [] { return UIColor::whiteColor(); }, {1, 1, 1, 1}, {0, 0, 1, 1}, {1, 1}},
        {"system orange",
         [] { return UIColor::systemOrangeColor(); },
         {1, 0.584, 0, 1},
         {0.584 / 6, 1, 1, 1},
         {0.299 + 0.584 * 0.587, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Forms forms = formsOf(c.make());
        EXPECT_TRUE(forms.hasRgba);
        EXPECT_TRUE(forms.hasHsba);
        EXPECT_TRUE(forms.hasWhite);
        // RGBA is compared exactly; hue and white are derived by arithmetic and so checked to
        // within 1e-15, while white's alpha is copied and compared exactly.
        EXPECT_EQ(forms.rgba, c.rgba);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(forms.hsba[i], c.hsba[i], 1e-15) << "hsba component " << i;
        }
        EXPECT_NEAR(forms.white[0], c.white[0], 1e-15);
        EXPECT_EQ(forms.white[1], c.white[1]);
    }
}

TEST(ColorMessages, APatternLikeColourHasNoFormAndLeavesTheOutParametersAlone) {
    // A pattern-like colour answers no to all three getters and leaves every sentinel in place.
    const Forms forms = formsOf(UIColor::patternColorForTesting());
    EXPECT_FALSE(forms.hasRgba);
    EXPECT_FALSE(forms.hasHsba);
    EXPECT_FALSE(forms.hasWhite);
    EXPECT_EQ(forms.rgba, (Four{untouched, untouched, untouched, untouched}));
    EXPECT_EQ(forms.hsba, (Four{untouched, untouched, untouched, untouched}));
    EXPECT_EQ(forms.white, (Two{untouched, untouched}));
}

TEST(ColorMessages, AcceptNullForOutParametersNotWanted) {
    auto colour = UIColor::colorWithRed(0.2, 0.4, 0.6, 0.8);
    double alpha = 0;
    // Null pointers skip only the components they stand for; alpha is still written and the getter
    // still answers yes.
    EXPECT_TRUE(colour->getRed(nullptr, nullptr, nullptr, &alpha));
    EXPECT_EQ(alpha, 0.8);
    double brightness = 0;
    EXPECT_TRUE(colour->getHue(nullptr, nullptr, &brightness, nullptr));
    EXPECT_EQ(brightness, 0.6);
    EXPECT_TRUE(colour->getWhite(nullptr, nullptr));
}

TEST(ColorMessages, ToNoColourAnswerNo) {
    // A default-constructed Ref holds no colour; the test expects messages to it to answer no or
    // null and to leave out-parameters untouched.
    Ref<UIColor> none;
    double red = untouched;
    EXPECT_FALSE(none->getRed(&red, nullptr, nullptr, nullptr));
    EXPECT_EQ(red, untouched);
    EXPECT_FALSE(none->colorWithAlphaComponent(0.5));
}

TEST(ColorWithAlpha, ReplacesOnlyTheAlphaOfANewColour) {
    auto original = UIColor::colorWithRed(0.1, 0.2, 0.3, 1.0);
    // A new colour is returned; the original keeps its alpha of 1, and a pattern-like colour stays
    // pattern-like after the change.
    auto faded = original->colorWithAlphaComponent(0.4);
    EXPECT_EQ(formsOf(faded).rgba, (Four{0.1, 0.2, 0.3, 0.4}));
    EXPECT_EQ(formsOf(original).rgba, (Four{0.1, 0.2, 0.3, 1.0}));
    auto pattern = UIColor::patternColorForTesting()->colorWithAlphaComponent(0.4);
    ASSERT_TRUE(pattern);
    EXPECT_TRUE(pattern->components().isPatternLike());
}

struct EqualityCase {
    std::string name;
    Ref<UIColor> a;
    Ref<UIColor> b;
    bool equal;
};

TEST(ColorEquality, GoesByComponentsWhicheverWayTheColourWasMade) {
    // Equality compares components, not how the colour was made: -0.0 equals 0, and any two
    // pattern-like colours count as equal. Orange (1, 0.5, 0) differs from system orange only in
    // green, 0.5 against 0.584.
    const EqualityCase cases[] = {
        {"grey made two ways", UIColor::colorWithWhite(0.5, 1),
         UIColor::colorWithRed(0.5, 0.5, 0.5, 1), true},
        {"red made two ways", UIColor::colorWithHue(0, 1, 1, 1), UIColor::colorWithRed(1, 0, 0, 1),
         true},
        {"negative and positive zero", UIColor::colorWithRed(-0.0, 0, 0, 1), UIColor::blackColor(),
         true},
        {"another alpha", UIColor::blackColor(), UIColor::colorWithWhite(0, 0.5), false},
        {"another channel", UIColor::colorWithRed(1, 0.5, 0, 1), UIColor::systemOrangeColor(),
         false},
        {"pattern and clear", UIColor::patternColorForTesting(), UIColor::clearColor(), false},
        {"two patterns", UIColor::patternColorForTesting(), UIColor::patternColorForTesting(),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both directions are checked so that equality is symmetric.
        EXPECT_EQ(c.a->isEqual(c.b), c.equal);
        EXPECT_EQ(c.b->isEqual(c.a), c.equal);
        // Hashes are compared only for equal pairs, since unequal colours may share a hash.
        if (c.equal) {
            EXPECT_EQ(c.a->hash(), c.b->hash());
        }
    }
    EXPECT_FALSE(UIColor::blackColor()->isEqual(nullptr));
    // An object that is not a colour is never equal to one.
    EXPECT_FALSE(UIColor::blackColor()->isEqual(NSArray::from({})));
    // Collections find colours by value.
    auto colours = NSArray::from({UIColor::systemOrangeColor()});
    // containsObject compares by value, so a colour made separately with system orange's
    // components is found.
    EXPECT_TRUE(colours->containsObject(UIColor::colorWithRed(1, 0.584, 0, 1)));
}

} // namespace
