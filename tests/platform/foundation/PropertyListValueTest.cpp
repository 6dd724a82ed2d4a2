/*
 * Tests the plist Value type through its public face: the Kind each constructor yields and that
 * Kind's name, the default value, how unsigned numbers fold into integers, deep equality,
 * dictionary lookup, building containers in place, and destroying a very deep tree. Each test
 * builds values directly from Array, Dictionary, Data and Date. It then checks them through the is
 * and as accessors, find and ==. No state is shared between tests.
 */
#include "platform/foundation/PropertyListValue.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace lumin::plist {
namespace {

// One row of the table: a label for the failure trace, a value made by implicit conversion, and
// the Kind and name it must report.
struct KindCase {
    const char* label;
    Value value;
    Kind kind;
    std::string_view name;
};

// kind() is the variant's index: a Kind out of step with the alternatives
// would misname every value after the first difference.
TEST(PropertyListValue, EachConstructorMakesItsKind) {
    // A char pointer converts to bool by a standard conversion, so the string literal row checks
    // that the literal still becomes a String rather than a Boolean.
    const KindCase cases[] = {
        {"bool", true, Kind::Boolean, "boolean"},
        {"int", -3, Kind::Integer, "integer"},
        {"uint64 max", std::numeric_limits<std::uint64_t>::max(), Kind::UnsignedInteger,
         "unsigned integer"},
        {"double", 0.5, Kind::Real, "real"},
        {"string literal", "on", Kind::String, "string"},
        {"std::string", std::string("on"), Kind::String, "string"},
        {"data", Data{1, 2}, Kind::Data, "data"},
        {"date", Date{10}, Kind::Date, "date"},
        {"array", Array{1, 2}, Kind::Array, "array"},
        {"dictionary", Dictionary{{"a", 1}}, Kind::Dictionary, "dictionary"},
    };
    // SCOPED_TRACE attaches the label to any failure in this iteration, so a mismatch names its
    // row.
    for (const auto& [label, value, kind, name] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(value.kind(), kind);
        EXPECT_EQ(kindName(value.kind()), name);
    }
}

TEST(PropertyListValue, DefaultIsFalse) {
    const Value value;
    ASSERT_TRUE(value.isBoolean());
    EXPECT_FALSE(value.asBoolean());
}

// One number, one representation: an unsigned number is Unsigned only above
// INT64_MAX, so values read from different sources compare equal.
TEST(PropertyListValue, UnsignedNumbersThatFitInt64AreIntegers) {
    // The boundary itself still fits an Integer; only numbers above it need the unsigned kind.
    constexpr auto int64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());

    const Value small(std::uint64_t{5});
    ASSERT_TRUE(small.isInteger());
    EXPECT_EQ(small, Value(5));

    const Value atMax(int64Max);
    ASSERT_TRUE(atMax.isInteger());
    EXPECT_EQ(atMax.asInteger(), std::numeric_limits<std::int64_t>::max());

    // 2^63, that is 9223372036854775808, is the smallest number kept as UnsignedInteger.
    const Value aboveMax(int64Max + 1);
    ASSERT_TRUE(aboveMax.isUnsignedInteger());
    EXPECT_EQ(aboveMax.asUnsignedInteger(), int64Max + 1);
}

TEST(PropertyListValue, EqualityIsDeepAndKindSensitive) {
    const Value settings = Dictionary{{"colorAlpha", 0.5}, {"list", Array{1, "two", Data{3}}}};
    EXPECT_EQ(settings, Value(Dictionary{{"colorAlpha", 0.5}, {"list", Array{1, "two", Data{3}}}}));
    EXPECT_NE(settings, Value(Dictionary{{"colorAlpha", 0.5}, {"list", Array{1, "two", Data{4}}}}));
    // Kind takes part in equality even when the numbers agree: 1, 1.0 and true are three different
    // values.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value(true));
}

TEST(PropertyListValue, FindLooksUpDictionaryKeysOnly) {
    const Value settings = Dictionary{{"appearanceStyle", 2}, {"colorizeWidgets", true}};
    ASSERT_NE(settings.find("appearanceStyle"), nullptr);
    EXPECT_EQ(*settings.find("appearanceStyle"), Value(2));
    EXPECT_EQ(settings.find("missing"), nullptr);
    // An array holding the key as an element, and a string equal to the key, both answer null,
    // because find searches dictionary keys alone.
    EXPECT_EQ(Value(Array{"appearanceStyle"}).find("appearanceStyle"), nullptr);
    EXPECT_EQ(Value("appearanceStyle").find("appearanceStyle"), nullptr);
}

TEST(PropertyListValue, ContainersCanBeBuiltInPlace) {
    Value root = Dictionary{};
    // operator[] on the dictionary creates the missing entry, and asArray then gives a mutable
    // reference into it, so the nesting can be grown step by step.
    root.asDictionary()["items"] = Array{};
    root.asDictionary()["items"].asArray().push_back("cell");
    EXPECT_EQ(root, Value(Dictionary{{"items", Array{"cell"}}}));
}

// A recursive destruction would take a few stack frames per level and
// overflow the stack long before this depth.
TEST(PropertyListValue, VeryDeepValueIsDestroyedWithoutOverflow) {
    Value root = Array{};
    Value* innermost = &root;
    // Each level adds an array holding a dictionary holding the next array, following a pointer to
    // the innermost value: two million nested containers of alternating kinds.
    for (int level = 0; level < 1000000; ++level) {
        innermost = &innermost->asArray().emplace_back(Dictionary{{"next", Array{}}});
        innermost = &innermost->asDictionary().at("next");
    }
    // Assigning false drops the whole tree at once; the test passes only if that teardown finishes
    // without exhausting the stack.
    root = false;
    EXPECT_TRUE(root.isBoolean());
}

} // namespace
} // namespace lumin::plist
