// Every script a scene may hold is drawn with real glyphs: Latin in the
// system face, emoji in colour, Chinese and Japanese from a CJK face, never as
// the box with a hex code that stands for a character no font has.

#include "RenderTesting.h"
#include "platform/foundation/NSString.h"
#include "platform/uikit/UIFont.h"
#include "platform/uikit/render/TextLayout.h"
#include "platform/uikit/render/UILabel.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using lumin::render_test::Pixel;
using lumin::render_test::pixelAt;
using lumin::render_test::rendered;
using lumin::render_test::rgba;
using lumin::uikit::TextLayout;
using lumin::uikit::TextStyle;

namespace {

// U+0378 is unassigned: no font has it, and pango draws its hex box.
const std::string missingCharacter = "\u0378";

TextLayout measured(const std::string& text) {
    return TextLayout::forMeasuring(TextStyle{.text = text, .pointSize = 17}, 0);
}

// The text in black on white, at the phone's scale.
lumin::graphics::Bitmap drawn(const std::string& text) {
    const auto root = lumin::render_test::viewWith(CGRectMake(0, 0, 120, 30), rgba(1, 1, 1));
    auto label = UILabel::create();
    label->setText(NSString::from(text));
    label->setFont(UIFont::systemFontOfSize(17, UIFontWeightRegular));
    label->setTextColor(rgba(0, 0, 0));
    label->setFrame(CGRectMake(4, 4, 112, 22));
    root->addSubview(label);
    return rendered(root, 3);
}

bool samePixels(const lumin::graphics::Bitmap& a, const lumin::graphics::Bitmap& b) {
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (pixelAt(a, x, y) != pixelAt(b, x, y)) {
                return false;
            }
        }
    }
    return true;
}

// Whether any pixel is coloured, not a grey between black and white.
bool hasColour(const lumin::graphics::Bitmap& bitmap) {
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const Pixel p = pixelAt(bitmap, x, y);
            if (std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue}) > 40) {
                return true;
            }
        }
    }
    return false;
}

TEST(SystemFont, IsInterChosenThroughFontconfig) {
    const std::vector<std::string> families = measured("Lunch at one?").fontFamilies();
    ASSERT_FALSE(families.empty());
    for (const std::string& family : families) {
        EXPECT_EQ(family, "Inter");
    }
}

TEST(ScriptCoverage, TheUnassignedCharacterIsTheMissingGlyphBox) {
    // What the checks below tell apart: pango counts it as unknown and draws
    // something for it, its box.
    EXPECT_EQ(measured(missingCharacter).unknownGlyphCount(), 1);
    EXPECT_FALSE(samePixels(drawn(missingCharacter), drawn("")));
}

struct ScriptCase {
    const char* name;
    std::string text;
    bool coloured; // drawn in its own colours over black text
};

class ScriptCoverage : public testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptCoverage, IsDrawnWithRealGlyphs) {
    const ScriptCase& c = GetParam();
    const TextLayout layout = measured(c.text);
    EXPECT_EQ(layout.unknownGlyphCount(), 0);
    EXPECT_GT(layout.size().width, 0);

    const lumin::graphics::Bitmap text = drawn(c.text);
    // Boxes of the same count of characters would look alike whatever the
    // characters; real glyphs differ from them.
    std::string boxes;
    for (std::size_t at = 0; at < c.text.size(); ++at) {
        if ((static_cast<unsigned char>(c.text[at]) & 0xC0) != 0x80) {
            boxes += missingCharacter;
        }
    }
    EXPECT_FALSE(samePixels(text, drawn(boxes)));
    EXPECT_FALSE(samePixels(text, drawn("")));
    EXPECT_EQ(hasColour(text), c.coloured);
}

const ScriptCase scriptCases[] = {
    {"Latin", "Lunch at one?", false},
    {"Emoji", "\U0001F600\U0001F389", true},
    {"Chinese", "\u4eca\u5929\u5403\u996d", false},
    {"Japanese", "\u3053\u3093\u306b\u3061\u306f", false},
    {"Korean", "\uc548\ub155\ud558\uc138\uc694", false},
    {"Mixed", "Lunch \U0001F355 \u5348\u9910?", true},
};

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptCoverage, testing::ValuesIn(scriptCases),
                         [](const testing::TestParamInfo<ScriptCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
