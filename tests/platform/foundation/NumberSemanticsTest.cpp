/*
 * Tests the rules by which numbers and text read as int, float, double or bool. The rules apply
 * both through NSNumber and NSString and through the free functions intFromReal, intFromText,
 * doubleFromText and boolFromText. Integers narrow to their low 32 bits, reals truncate toward
 * zero and saturate at INT_MIN or INT_MAX, and NaN reads as 0. Text is read from a leading number
 * after any blanks.
 */
#include "platform/foundation/NumberSemantics.h"

#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using lumin::foundation::boolFromText;
using lumin::foundation::doubleFromText;
using lumin::foundation::intFromReal;
using lumin::foundation::intFromText;

TEST(NumberReadings, OfStoredNumbersFollowThePlatform) {
    struct Case {
        NSNumber::Value stored;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    const Case cases[] = {
        {std::int64_t{7}, 7, 7.0f, true},
        {1.0, 1, 1.0f, true},
        {2.9, 2, 2.9f, true}, // truncates toward zero
        {-1.5, -1, -1.5f, true},
        {0.25, 0, 0.25f, true}, // every non-zero number is true
        {0.0, 0, 0.0f, false},
        {true, 1, 1.0f, true},
        {false, 0, 0.0f, false},
        {std::int64_t{-3}, -3, -3.0f, true},
        // Integers narrow by their low bits, as C does.
        {std::int64_t{(1LL << 32) + 1}, 1, 4294967297.0f, true},
        {std::uint64_t{UINT64_MAX}, -1, 18446744073709551615.0f, true},
        // Reals out of range saturate.
        {1e30, INT_MAX, 1e30f, true},
        {-1e30, INT_MIN, -1e30f, true},
    };
    for (const Case& c : cases) {
        Ref<NSNumber> number = NSNumber::from(c.stored);
        EXPECT_EQ(number->intValue(), c.intValue) << number->doubleValue();
        EXPECT_EQ(number->floatValue(), c.floatValue) << number->doubleValue();
        EXPECT_EQ(number->boolValue(), c.boolValue) << number->doubleValue();
    }
}

TEST(NumberReadings, OfRealsThatAreNotNumbersAreZero) {
    // NaN has no nearest int and reads as 0, while infinity saturates like any other real out of
    // range.
    EXPECT_EQ(intFromReal(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(intFromReal(std::numeric_limits<double>::infinity()), INT_MAX);
    // 2147483647.9 truncates to exactly INT_MAX, and -2147483648.9 truncates to exactly INT_MIN.
    EXPECT_EQ(intFromReal(2147483647.9), INT_MAX);
    EXPECT_EQ(intFromReal(-2147483648.9), INT_MIN);
}

TEST(NumberReadings, OfTextFollowThePlatform) {
    struct Case {
        const char* text;
        int intValue;
        double doubleValue;
        bool boolValue;
    };
    // "007" is true because a non-zero digit follows the zeros, while "000" is false. ".5" reads
    // as 0.5 as a double but as false and 0 otherwise. "inf" and "nan" are not read as numbers at
    // all. Eleven nines saturate to INT_MAX for int but stay exact as a double.
    const Case cases[] = {
        {"7", 7, 7.0, true},
        {"  -12abc", -12, -12.0, true},
        {"+3.75", 3, 3.75, true},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"YES", 0, 0.0, true},
        {"true", 0, 0.0, true},
        {"no", 0, 0.0, false},
        {"007", 7, 7.0, true},
        {"000", 0, 0.0, false},
        {"99999999999", INT_MAX, 99999999999.0, true},
        {"-99999999999", INT_MIN, -99999999999.0, true},
        {"inf", 0, 0.0, false},
        {"nan", 0, 0.0, false},
        {".5", 0, 0.5, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intFromText(c.text), c.intValue) << c.text;
        EXPECT_EQ(doubleFromText(c.text), c.doubleValue) << c.text;
        EXPECT_EQ(boolFromText(c.text), c.boolValue) << c.text;
        Ref<NSString> string = NSString::from(c.text);
        EXPECT_EQ(string->intValue(), c.intValue) << c.text;
        EXPECT_EQ(string->boolValue(), c.boolValue) << c.text;
    }
}

TEST(NumberReadings, EqualNumbersCompareAndHashAlike) {
    // 1 and 1.0 compare equal, so their hashes must match too, or hashed collections would treat
    // them as different keys.
    Ref<NSNumber> one = NSNumber::numberWithInt(1);
    Ref<NSNumber> oneReal = NSNumber::numberWithDouble(1.0);
    EXPECT_TRUE(one->isEqual(oneReal));
    EXPECT_EQ(one->hash(), oneReal->hash());
    EXPECT_FALSE(one->isEqual(NSNumber::numberWithDouble(1.5)));
    EXPECT_FALSE(one->isEqual(NSString::from("1")));
}
