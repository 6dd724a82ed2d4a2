#include "colour/Luma.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace lumin::colour {
namespace {

// The decision as written down, kept apart from the code under test so that it is the oracle.
bool midToneByDoubleFormula(int red, int green, int blue) {
    const double luma = (red * 0.299 + green * 0.587) + blue * 0.114;
    return 20 < luma && luma < 230;
}

TEST(LumaMidTone, AgreesWithTheDoubleFormulaOnEveryTriple) {
    std::uint64_t disagreements = 0;
    for (int red = 0; red < 256; ++red) {
        for (int green = 0; green < 256; ++green) {
            for (int blue = 0; blue < 256; ++blue) {
                const bool fast =
                    isMidTone(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                              static_cast<std::uint8_t>(blue));
                if (fast != midToneByDoubleFormula(red, green, blue)) {
                    ++disagreements;
                    ADD_FAILURE() << "(" << red << ", " << green << ", " << blue << ")";
                }
            }
        }
    }
    EXPECT_EQ(disagreements, 0u);
}

struct MidToneCase {
    std::string name;
    std::uint8_t red, green, blue;
    bool sampled;
};

TEST(LumaMidTone, BoundsAreStrictInTheStatedOrderOfOperations) {
    const MidToneCase cases[] = {
        {"black", 0, 0, 0, false},
        {"grey 20 is exactly on the lower bound", 20, 20, 20, false},
        {"grey 21", 21, 21, 21, true},
        {"grey 230 evaluates just under the upper bound", 230, 230, 230, true},
        {"grey 231", 231, 231, 231, false},
        {"white", 255, 255, 255, false},
        {"pure blue, luma 29.07", 0, 0, 255, true},
        {"dark blue, luma 19.95", 0, 0, 175, false},
        // The other weighted sums of exactly 230000 that the double expression puts under 230:
        // the integer comparison alone would leave them out.
        {"boundary triple", 200, 248, 216, true},
        {"boundary triple", 211, 249, 182, true},
        {"boundary triple", 215, 239, 223, true},
        {"boundary triple", 241, 231, 196, true},
        {"boundary triple", 252, 232, 162, true},
        {"boundary triple", 255, 253, 46, true},
        // Weighted sums on 230000 that the double expression puts on or above 230.
        {"upper bound evaluating to exactly 230", 189, 247, 250, false},
        {"upper bound evaluating just above 230", 248, 242, 121, false},
        // Weighted sums on 20000 are all left out, as the integer comparison says.
        {"lower bound, not grey", 28, 0, 102, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " (" + std::to_string(c.red) + ", " + std::to_string(c.green) + ", " +
                     std::to_string(c.blue) + ")");
        EXPECT_EQ(isMidTone(c.red, c.green, c.blue), c.sampled);
    }
}

TEST(LumaValue, EvaluatesInTheStatedOrder) {
    EXPECT_EQ(pixelLuma(20, 20, 20), 20.0);
    EXPECT_EQ(pixelLuma(230, 230, 230), 229.99999999999997);
    EXPECT_DOUBLE_EQ(pixelLuma(0, 0, 255), 29.07);
    EXPECT_DOUBLE_EQ(pixelLuma(0, 0, 175), 19.95);
}

} // namespace
} // namespace lumin::colour
