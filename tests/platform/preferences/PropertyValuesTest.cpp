#include "platform/preferences/PropertyValues.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using lumin::preferences::boolFrom;
using lumin::preferences::numberFrom;

// A page description in OpenStep text holds only strings, so a row's
// "default", "min" or "showValue" may be text standing for a number.
TEST(PropertyValues, NumbersAndTheTextsThatSpellThem) {
    struct Case {
        const char* name;
        std::function<Ref<NSObject>()> value;
        std::optional<bool> boolean;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"true", [] { return NSNumber::numberWithBool(true); }, true, 1},
        {"false", [] { return NSNumber::numberWithBool(false); }, false, 0},
        {"the number 7", [] { return NSNumber::numberWithInt(7); }, true, 7},
        {"the number 0.25", [] { return NSNumber::numberWithDouble(0.25); }, true, 0.25},
        {"\"YES\"", [] { return NSString::from("YES"); }, true, std::nullopt},
        {"\"NO\"", [] { return NSString::from("NO"); }, false, std::nullopt},
        {"\"true\"", [] { return NSString::from("true"); }, true, std::nullopt},
        {"\"1\"", [] { return NSString::from("1"); }, true, 1},
        {"\"0\"", [] { return NSString::from("0"); }, false, 0},
        // Text counts as true only from its first digit, as on the phone.
        {"\"0.5\"", [] { return NSString::from("0.5"); }, false, 0.5},
        {"\"10\"", [] { return NSString::from("10"); }, true, 10},
        {"\"-2.5\"", [] { return NSString::from("-2.5"); }, true, -2.5},
        {"\" 3\"", [] { return NSString::from(" 3"); }, true, 3},
        {"\"abc\"", [] { return NSString::from("abc"); }, false, std::nullopt},
        {"\"\"", [] { return NSString::from(""); }, false, std::nullopt},
        {"\"inf\"", [] { return NSString::from("inf"); }, false, std::nullopt},
        {"\"nan\"", [] { return NSString::from("nan"); }, false, std::nullopt},
        {"nil", [] { return Ref<NSObject>(); }, std::nullopt, std::nullopt},
        {"an array", [] { return NSArray::from({NSNumber::numberWithInt(1)}); }, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<NSObject> value = c.value();
        EXPECT_EQ(boolFrom(value.get()), c.boolean);
        EXPECT_EQ(numberFrom(value.get()), c.number);
    }
}

} // namespace
