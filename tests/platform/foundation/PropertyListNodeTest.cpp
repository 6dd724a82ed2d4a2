/*
 * Tests the conversion between libplist trees and the library's `Value`. `valueFromNode` turns a
 * tree, held in a `Node`, into a `Value` under `Limits`, and `nodeFromValue` builds a tree back.
 * Test nodes come from libplist's constructors or are parsed from XML by a helper. The cases check
 * exact scalars at the signed, unsigned and date edges, and refusal of UIDs and non-finite reals
 * as `Invalid`. They also check the depth limit and a nested dictionary and array that convert
 * both ways unchanged.
 */
#include "platform/foundation/PropertyListNode.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace lumin::plist {
namespace {

Node nodeFromXml(const std::string& xml) {
    // The root starts null, so a parse that produces nothing hands `Node` a null pointer; each
    // test asserts the node before using it.
    plist_t root = nullptr;
    plist_from_xml(xml.c_str(), static_cast<std::uint32_t>(xml.size()), &root);
    return Node(root);
}

// One row of a table-driven test: the trace label, the node under test, and the `Value` it must
// convert to.
struct NodeCase {
    const char* label;
    Node node;
    Value value;
};

// libplist's getters say neither whether a number with its top bit set is
// negative nor a date's exact seconds; the conversion must recover both.
TEST(PropertyListNode, ScalarsComeOutExact) {
    // The -5 row stores the bit pattern of -5 through the unsigned constructor, yet must come back
    // signed. The uint64 max and 2^63 rows must come back unsigned. Dates are built as seconds
    // plus microseconds: (0, -500000) is -0.5 and (-1, -250000) is -1.25.
    NodeCase cases[] = {
        {"signed -5", Node(plist_new_uint(static_cast<std::uint64_t>(-5))), -5},
        {"int64 min", nodeFromXml("<integer>-9223372036854775808</integer>"),
         std::numeric_limits<std::int64_t>::min()},
        {"uint64 max from XML", nodeFromXml("<integer>18446744073709551615</integer>"),
         std::numeric_limits<std::uint64_t>::max()},
        {"2^63 from XML", nodeFromXml("<integer>9223372036854775808</integer>"),
         std::uint64_t{1} << 63},
        {"half a second before 2001", Node(plist_new_date(0, -500000)), Date{-0.5}},
        {"a second and a quarter before 2001", Node(plist_new_date(-1, -250000)), Date{-1.25}},
        {"a date in 1869", nodeFromXml("<date>1869-01-03T08:16:32Z</date>"), Date{-4165314208}},
        {"embedded NUL kept", Node(plist_new_data("a\0b", 3)), Data{'a', 0, 'b'}},
    };
    // Each row is checked on its own under `SCOPED_TRACE`, so a failure names the row.
    for (auto& [label, node, value] : cases) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(node);
        // `Limits{}` gives the default limits; none of these scalar rows comes near them.
        const Result<Value> converted = valueFromNode(node.get(), Limits{});
        ASSERT_TRUE(converted.ok()) << converted.error().message;
        EXPECT_EQ(converted.value(), value);
    }
}

TEST(PropertyListNode, NodesWithoutAPlainValueAreRefused) {
    // The expected problem is only a part of the error message, matched with `find`.
    struct {
        const char* label;
        Node node;
        std::string problem;
    } cases[] = {
        {"UID", Node(plist_new_uid(7)), "UID"},
        {"NaN", Node(plist_new_real(std::nan(""))), "not finite"},
        {"infinity in an array", nodeFromXml("<array><real>1</real><real>-inf</real></array>"),
         "not finite"},
    };
    // The array row shows that a bad child makes the whole conversion fail, not just that element.
    for (auto& [label, node, problem] : cases) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(node);
        const Result<Value> converted = valueFromNode(node.get(), Limits{});
        ASSERT_FALSE(converted.ok());
        EXPECT_EQ(converted.error().kind, ErrorKind::Invalid);
        EXPECT_NE(converted.error().message.find(problem), std::string::npos)
            << converted.error().message;
    }
}

// Builds exactly `depth` nested arrays: the root, plus `depth - 1` more, each appended inside the
// one before. A `depth` of 0 or 1 gives a single empty array.
Node nestedArrayNodes(std::size_t depth) {
    Node root(plist_new_array());
    plist_t innermost = root.get();
    for (std::size_t i = 1; i < depth; ++i) {
        plist_t inner = plist_new_array();
        // The appended array becomes part of its parent, so only the root is held by the returned
        // `Node`.
        plist_array_append_item(innermost, inner);
        innermost = inner;
    }
    return root;
}

// The pre-scan keeps deep lists from libplist, but the conversion holds the
// line by itself too, for whatever libplist might read deeper than the bytes
// looked.
TEST(PropertyListNode, ConversionRefusesTreesDeeperThanTheLimit) {
    Limits limits;
    limits.maxDepth = 20;
    // Twenty levels equal the limit and pass; twenty-one are refused with a message naming the
    // limit, so the limit is inclusive.
    EXPECT_TRUE(valueFromNode(nestedArrayNodes(20).get(), limits).ok());
    const Result<Value> tooDeep = valueFromNode(nestedArrayNodes(21).get(), limits);
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error().message.find("deeper than 20"), std::string::npos);
}

TEST(PropertyListNode, DictionariesAndArraysConvertBothWays) {
    // A two-key root whose `items` array holds dictionaries with string, bool and real values,
    // covering each container inside the other.
    const Value value = Dictionary{
        {"items", Array{Dictionary{{"cell", "PSSwitchCell"}, {"default", true}},
                        Dictionary{{"cell", "PSSliderCell"}, {"max", 1.0}, {"min", 0.0}}}},
        {"title", "Lumin"}};
    const Result<Node> node = nodeFromValue(value, Limits{});
    ASSERT_TRUE(node.ok()) << node.error().message;
    // Checks the built tree's shape directly through libplist before converting it back, so the
    // round trip alone cannot hide a wrong tree.
    ASSERT_EQ(plist_get_node_type(node.value().get()), PLIST_DICT);
    EXPECT_EQ(plist_dict_get_size(node.value().get()), 2u);
    const Result<Value> back = valueFromNode(node.value().get(), Limits{});
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), value);
}

} // namespace
} // namespace lumin::plist
