/*
 * Tests the property-list guard that vets input before libplist parses it, both through parse and
 * through guard::checkXml and guard::checkBinary directly. Most cases sit in tables: expectRefused
 * requires an Invalid error whose message contains a given phrase, and expectAccepted requires an
 * exact parsed Value. XML cases cover scalar text libplist would misread, markup that could hide
 * nesting, per-dictionary key caps, depth limits and line numbers in messages. Binary cases are
 * built with BinaryBuilder and cover damaged trailers and objects, cycles, shared objects, depth
 * measured over every path, unfolding size and 16-byte integers.
 */
#include "platform/foundation/PropertyListGuard.h"

#include "PropertyListTestSupport.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace lumin::plist {
namespace {

using testing::BinaryBuilder;

// One input that must fail; problem need only appear somewhere in the error message, so several
// cases can share a short phrase.
struct Refused {
    const char* label;
    std::string bytes;
    std::string problem; // a part of the message
};

// One input that must parse, together with the exact Value it must compare equal to.
struct Accepted {
    const char* label;
    std::string bytes;
    Value value;
};

// limits defaults to a value-initialized Limits, which these tests rely on for caps of 1024 keys
// and depth 512. Each case runs under SCOPED_TRACE so a failure names its label.
void expectRefused(const std::vector<Refused>& cases, const Limits& limits = {}) {
    for (const auto& [label, bytes, problem] : cases) {
        SCOPED_TRACE(label);
        const Result<Value> parsed = parse(bytes, limits);
        // ASSERT returns from the helper, so once one case parses the remaining cases are skipped
        // and error() is never read on a success; the printed value shows what got through.
        ASSERT_FALSE(parsed.ok()) << "parsed as " << ::testing::PrintToString(parsed.value());
        EXPECT_EQ(parsed.error().kind, ErrorKind::Invalid);
        EXPECT_NE(parsed.error().message.find(problem), std::string::npos)
            << parsed.error().message;
    }
}

// Always parses with default limits, unlike expectRefused.
void expectAccepted(const std::vector<Accepted>& cases) {
    for (const auto& [label, bytes, value] : cases) {
        SCOPED_TRACE(label);
        const Result<Value> parsed = parse(bytes);
        ASSERT_TRUE(parsed.ok()) << parsed.error().message;
        EXPECT_EQ(parsed.value(), value);
    }
}

// Wraps a fragment in a bare root tag with no XML declaration or DOCTYPE, which the guard accepts.
std::string inPlist(std::string_view body) {
    return "<plist>" + std::string(body) + "</plist>";
}

// ---- XML: scalar text that libplist would misread silently ---------------

TEST(PropertyListGuardXml, NumbersAndDatesLibplistWouldMisreadAreRefused) {
    // Each label notes in parentheses what libplist yields for the text; the guard must reject it
    // outright rather than pass a silently wrong value on.
    expectRefused({
        {"integer with trailing letters (libplist: 12)", inPlist("<integer>12abc</integer>"),
         "not a whole number"},
        {"integer with two signs (libplist: 5)", inPlist("<integer>--5</integer>"),
         "not a whole number"},
        {"integer in exponent form (libplist: 1)", inPlist("<integer>1e3</integer>"),
         "not a whole number"},
        {"empty integer (libplist: 0)", inPlist("<integer></integer>"), "not a whole number"},
        {"self-closed integer (libplist: 0)", inPlist("<integer/>"), "not a whole number"},
        {"bare hex prefix (libplist: 0)", inPlist("<integer>0x</integer>"), "not a whole number"},
        {"integer as an entity", inPlist("<integer>&#49;</integer>"), "not a whole number"},
        {"word for a real (libplist: 0)", inPlist("<real>abc</real>"), "not a number"},
        {"hex real", inPlist("<real>0x1p3</real>"), "not a number"},
        {"real with two signs", inPlist("<real>+-1</real>"), "not a number"},
        {"date that is no date (libplist: 1970)", inPlist("<date>garbage</date>"),
         "YYYY-MM-DDTHH:MM:SSZ"},
        {"date with fraction (libplist drops it)", inPlist("<date>2001-01-01T00:00:10.5Z</date>"),
         "YYYY-MM-DDTHH:MM:SSZ"},
        {"month 13 (libplist rolls it over)", inPlist("<date>2001-13-01T00:00:00Z</date>"),
         "not a moment"},
        {"February 29 of a common year", inPlist("<date>2023-02-29T00:00:00Z</date>"),
         "not a moment"},
        {"hour 24", inPlist("<date>2001-01-01T24:00:00Z</date>"), "not a moment"},
        {"data that is not base64 (libplist: empty)", inPlist("<data>!!!!</data>"), "not base64"},
        {"data of a broken length", inPlist("<data>QUJDR</data>"), "not base64"},
        {"data after its padding", inPlist("<data>QQ==QUJD</data>"), "not base64"},
        {"data split by a comment (libplist: empty)", inPlist("<data>QU<!-- c -->JD</data>"),
         "a comment inside <data>"},
        {"integer in CDATA", inPlist("<integer><![CDATA[5]]></integer>"),
         "a CDATA section inside <integer>"},
        {"instruction in a real", inPlist("<real><?pi?>1</real>"),
         "a processing instruction inside <real>"},
    });
}

TEST(PropertyListGuardXml, TheFormsLibplistReadsRightAreAccepted) {
    // Dates count seconds from 2001-01-01T00:00:00Z: one minute past gives 60, and 2004-02-29 is
    // three common years (1095 days) plus 31 + 28 = 59 days into 2004. Hex up to
    // 0xFFFFFFFFFFFFFFFF and decimal down to int64 min show both 64-bit ranges are reachable.
    expectAccepted({
        {"spaces around an integer", inPlist("<integer>\n  42 \t</integer>"), 42},
        {"plus sign", inPlist("<integer>+42</integer>"), 42},
        {"leading zeros", inPlist("<integer>007</integer>"), 7},
        {"hex", inPlist("<integer>0x1F</integer>"), 31},
        {"negative hex", inPlist("<integer>-0x10</integer>"), -16},
        {"int64 min", inPlist("<integer>-9223372036854775808</integer>"),
         std::numeric_limits<std::int64_t>::min()},
        {"uint64 max in hex", inPlist("<integer>0xFFFFFFFFFFFFFFFF</integer>"),
         std::numeric_limits<std::uint64_t>::max()},
        {"real in exponent form", inPlist("<real>-1.5e3</real>"), -1500.0},
        {"real with a plus sign", inPlist("<real> +0.25 </real>"), 0.25},
        {"real underflowing to 0", inPlist("<real>1e-400</real>"), 0.0},
        {"date", inPlist("<date>2001-01-01T00:01:00Z</date>"), Date{60}},
        {"leap day", inPlist("<date>2004-02-29T00:00:00Z</date>"), Date{(365 * 3 + 59) * 86400.0}},
        {"multi-line data", inPlist("<data>\n\tQUJD\n\tREVG\n</data>"),
         Data{'A', 'B', 'C', 'D', 'E', 'F'}},
        {"padded data", inPlist("<data>QQ==</data>"), Data{'A'}},
        {"empty data", inPlist("<data/>"), Data{}},
    });
}

// ---- XML: structure --------------------------------------------------------

TEST(PropertyListGuardXml, MarkupThatCouldHideNestingIsRefused) {
    // Each case is a way text could be read as more or fewer levels, or could pair keys and values
    // wrongly. The last case has only a declaration and a comment, so no element is found at all.
    expectRefused({
        {"nested <plist>, which libplist reads as one more level",
         "<plist><array><plist><true/></plist></array></plist>", "<plist> inside"},
        {"DTD internal subset", "<!DOCTYPE plist [ <!ENTITY a 'b'> ]><plist><true/></plist>",
         "internal subset"},
        {"'<' in an attribute", "<plist version=\"<array>\"><true/></plist>", "'<' inside the tag"},
        {"unknown element", inPlist("<array><foo/></array>"), "not a property-list element"},
        {"element inside a string", inPlist("<string>a<array/></string>"), "inside <string>"},
        {"element inside a key", inPlist("<dict><key>a<true/></key><true/></dict>"),
         "inside <key>"},
        {"two keys in a row", inPlist("<dict><key>a</key><key>b</key><true/></dict>"),
         "two keys in a row"},
        {"value without a key", inPlist("<dict><key>a</key><true/><false/></dict>"),
         "value without a key"},
        {"mismatched end tag", inPlist("<array></dict>"), "closes no open element"},
        {"unterminated comment", inPlist("<array><!-- </array>"), "unterminated comment"},
        {"unterminated CDATA", inPlist("<string><![CDATA[ x</string>"), "unterminated CDATA"},
        {"unterminated tag", "<plist><array", "unterminated tag"},
        {"stray '<'", inPlist("<array>< </array>"), "starts no tag"},
        {"no element at all", "<?xml version=\"1.0\"?><!-- nothing -->", "no property list"},
    });
}

TEST(PropertyListGuardXml, CommentsCdataAndInstructionsDoNotCountAsElements) {
    // These are the counterpart of the refused markup: '<' and '>' inside comments, CDATA,
    // instructions and quoted attribute values must be skipped rather than read as tags. The root
    // element also need not be <plist>.
    expectAccepted({
        {"elements inside a comment", inPlist("<array><!-- <array><array> --><true/></array>"),
         Array{true}},
        {"elements inside CDATA", inPlist("<array><string><![CDATA[<array>]]></string></array>"),
         Array{"<array>"}},
        {"elements inside an instruction", inPlist("<array><?pi <array> ?><true/></array>"),
         Array{true}},
        {"'>' in a quoted attribute", "<plist version=\"a>b\"><true/></plist>", true},
        {"the usual prologue",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD "
         "PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\"><dict/></plist>",
         Dictionary{}},
        {"a root without <plist>", "<array><false/></array>", Array{false}},
    });
}

// Keys whose djb2 hashes collide: "aa" and "b@" hash alike, so every key made
// of those pairs falls in one bucket of libplist's dictionary hash table.
std::string collidingKeysDictionary(std::size_t keys) {
    // pairs is the smallest count with 2^pairs >= keys, so every index fits in that many bits: 10
    // for 1024 keys, 11 for 1025.
    std::size_t pairs = 0;
    while ((std::size_t{1} << pairs) < keys) {
        ++pairs;
    }
    std::string xml = "<plist><dict>";
    for (std::size_t i = 0; i < keys; ++i) {
        xml += "<key>";
        for (std::size_t pair = 0; pair < pairs; ++pair) {
            // Each bit of i picks one two-character chunk, so distinct indexes give distinct keys
            // of equal length; with two pairs, i = 1, 2, 3 give "b@aa", "aab@" and "b@b@".
            xml += (i >> pair & 1) ? "b@" : "aa";
        }
        xml += "</key><true/>";
    }
    return xml + "</dict></plist>";
}

TEST(PropertyListGuardXml, DictionaryKeysAreCappedAt1024) {
    // Exactly 1024 keys is within the cap, and the size shows no colliding key was merged with
    // another.
    const Result<Value> atCap = parse(collidingKeysDictionary(1024));
    ASSERT_TRUE(atCap.ok()) << atCap.error().message;
    EXPECT_EQ(atCap.value().asDictionary().size(), 1024u);

    // One key past the cap fails, and so does an input fifteen times larger, with a message naming
    // the cap.
    expectRefused({{"1025 colliding keys", collidingKeysDictionary(1025),
                    "a dictionary with more than 1024 keys"},
                   {"16,000 colliding keys, seconds of work for libplist",
                    collidingKeysDictionary(16000), "more than 1024 keys"}});
}

TEST(PropertyListGuardXml, KeysAreCountedPerDictionary) {
    Limits limits;
    limits.maxDictionaryKeys = 2;
    // With a cap of 2 the array holds five keys in all, but no single dict holds more than 2. The
    // nested dict's key d does not add to its parent's c and e, so counting restarts per
    // dictionary.
    const std::string twoDictionaries =
        inPlist("<array><dict><key>a</key><true/><key>b</key><true/></dict>"
                "<dict><key>c</key><dict><key>d</key><true/></dict><key>e</key><true/></dict>"
                "</array>");
    EXPECT_TRUE(guard::checkXml(twoDictionaries, limits).ok());
    const Result<void> threeKeys = guard::checkXml(
        inPlist("<dict><key>a</key><true/><key>b</key><true/><key>c</key><true/></dict>"), limits);
    ASSERT_FALSE(threeKeys.ok());
    EXPECT_NE(threeKeys.error().message.find("more than 2 keys"), std::string::npos);
}

std::string unclosedDictionaries(std::size_t depth) {
    std::string xml = "<plist>";
    for (std::size_t i = 0; i < depth; ++i) {
        // Each level opens a dict and a key that never gets its value, and nothing is closed. The
        // expected message shows that depth is reported before the missing end tags.
        xml += "<dict><key>k</key>";
    }
    return xml;
}

// libplist 2.2's parser overflows its stack on tens of thousands of levels.
TEST(PropertyListGuardXml, VeryDeepNestingIsRefusedBeforeLibplistParses) {
    expectRefused({
        {"60,000 arrays", testing::nestedArraysXml(60000), "deeper than 512"},
        {"50,000 dictionaries, unclosed", unclosedDictionaries(50000), "deeper than 512"},
    });
    // Raising maxBytes to 16 MiB lets the million-level input past any size cap, so the depth
    // check is what must refuse it.
    Limits roomy;
    roomy.maxBytes = 16 * 1024 * 1024;
    expectRefused({{"1,000,000 arrays", testing::nestedArraysXml(1000000), "deeper than 512"}},
                  roomy);
}

TEST(PropertyListGuardXml, ErrorsSayTheLine) {
    const Result<void> checked =
        guard::checkXml("<plist>\n<array>\n<integer>x</integer>\n</array>\n</plist>", Limits{});
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error().message, "line 3: integer 'x' is not a whole number");
}

// ---- binary ---------------------------------------------------------------

std::string selfReference() {
    BinaryBuilder builder;
    // Object 0 is an array whose only reference names object 0 itself, and it is the root.
    builder.array({0});
    return builder.build(0);
}

std::string cycleThroughDictionary() {
    BinaryBuilder builder;
    const auto root = builder.array({1});
    const auto key = builder.string("k");
    // The dictionary is added empty first so it has an index before the root's bytes name it. Both
    // are then rewritten to form the loop root -> dictionary -> root.
    const auto dictionary = builder.add("");
    builder.replace(dictionary, BinaryBuilder::dictionaryBytes({key}, {root}));
    builder.replace(root, BinaryBuilder::arrayBytes({dictionary}));
    return builder.build(root);
}

// A small valid list whose trailer is then damaged by `damage`.
template <typename Damage>
std::string withTrailer(Damage damage) {
    testing::BinaryTrailer trailer;
    damage(trailer);
    BinaryBuilder builder;
    const auto item = builder.boolean(true);
    return builder.build(builder.array({item}), trailer);
}

// Puts one raw encoded object as the only element of a root array, so a malformed object is
// reached through a valid container.
std::string withObject(std::string encoded) {
    BinaryBuilder builder;
    const auto object = builder.add(std::move(encoded));
    return builder.build(builder.array({object}));
}

// Builds a one-entry dictionary whose key is the raw encoded object and whose value is true.
std::string withKey(std::string encodedKey) {
    BinaryBuilder builder;
    const auto key = builder.add(std::move(encodedKey));
    return builder.build(builder.dictionary({key}, {builder.boolean(true)}));
}

// Object i is an array holding object i + 1 twice: 2^levels paths to the last.
std::string doublingChain(std::size_t levels) {
    BinaryBuilder builder;
    for (std::size_t i = 0; i < levels; ++i) {
        // Object i lands at index i, so i + 1 names the next array, and the boolean added after
        // the loop is object levels, reached by 2^levels paths.
        builder.array({i + 1, i + 1});
    }
    builder.boolean(true);
    return builder.build(0);
}

TEST(PropertyListGuardBinary, DamagedLayoutsAreRefused) {
    // Trailer cases damage one field each and object cases corrupt one element; the phrase shows
    // which check fired. An object count of 2^62 times the offset size can exceed 64 bits, and it
    // must still be reported as a table outside the file.
    expectRefused({
        {"offset size 0", withTrailer([](auto& t) { t.offsetSize = 0; }), "each must be 1 to 8"},
        {"reference size 9", withTrailer([](auto& t) { t.referenceSize = 9; }),
         "each must be 1 to 8"},
        {"no objects", withTrailer([](auto& t) { t.objectCount = 0; }), "holds no objects"},
        {"root past the last object", withTrailer([](auto& t) { t.objectCount = 1; }),
         "root is object"},
        {"offset table past the end", withTrailer([](auto& t) { t.offsetTableStart = 1u << 20; }),
         "offset table lies outside"},
        {"object count overflowing the table size",
         withTrailer([](auto& t) { t.objectCount = 1ull << 62; }), "offset table lies outside"},
        {"object offset inside the header", withTrailer([](auto& t) { t.offsetOfLastObject = 3; }),
         "lies outside the file"},
        {"object offset past the end",
         withTrailer([](auto& t) { t.offsetOfLastObject = 1u << 20; }), "lies outside the file"},
        {"reference to no object", withObject(BinaryBuilder::arrayBytes({7})), "names object 7"},
        {"string running past the end",
         withObject("\x5F\x10\xFF"
                    "abc"),
         "runs past the end"},
        {"array claiming 2^60 elements", withObject("\xAF\x13" + testing::bigEndian(1ull << 60, 8)),
         "runs past the end"},
        {"dictionary claiming 2^62 entries",
         withObject("\xDF\x13" + testing::bigEndian(1ull << 62, 8)), "claims more elements"},
        {"length that is no integer",
         withObject("\x5F\x23"
                    "abc"),
         "malformed length"},
        {"integer of 32 bytes", withObject("\x15" + std::string(32, '\0')), "wider than 16"},
        {"real of 2 bytes", withObject("\x21\x00\x00"), "neither 4 nor 8"},
        {"unknown object type", withObject("\x70"), "unknown type"},
        {"null object", withObject(std::string(1, '\0')), "null or fill"},
        {"UID", withObject("\x80\x01"), "UID"},
        {"set", withObject("\xC0"), "set"},
        {"self reference", selfReference(), "cycle"},
        {"cycle through a dictionary", cycleThroughDictionary(), "cycle"},
        {"integer key", withKey("\x10\x01"), "dictionary key but not a string"},
        {"array as a key", withKey("\xA0"), "dictionary key but not a string"},
        // libplist 2.2 aborts reading such a key back (found by fuzzing).
        {"UTF-16 key holding NUL", withKey(std::string{'\x63', '\0', 'a', '\0', '\0', '\0', 'b'}),
         "holding a NUL character"},
        {"ASCII key holding NUL", withKey(std::string("\x52k\x00", 3)), "holding a NUL character"},
    });
}

TEST(PropertyListGuardBinary, SharedObjectsAreReadIntoEveryPlace) {
    BinaryBuilder builder;
    const auto name = builder.string("tint");
    // One dictionary is named twice and the string "tint" is used both as its key and as an array
    // element. Each place must receive the full value.
    const auto shared = builder.dictionary({name}, {builder.integer(-3)});
    const std::string bytes = builder.build(builder.array({shared, shared, name}));
    expectAccepted({{"one dictionary named twice", bytes,
                     Array{Dictionary{{"tint", -3}}, Dictionary{{"tint", -3}}, "tint"}}});
}

// Height is counted over every path, not only the first one walked: a shared
// array that was shallow where first met is too deep where met again.
TEST(PropertyListGuardBinary, NestingThroughASharedObjectCountsOnEveryPath) {
    Limits limits;
    // With maxDepth 3, root -> deep -> middle -> leaf is four levels, while root -> leaf is two.
    // Leaf is met first at level two, so only a count over every path finds the four-level one.
    limits.maxDepth = 3;
    BinaryBuilder builder;
    const auto leaf = builder.array({});
    const auto middle = builder.array({leaf});
    const auto deep = builder.array({middle});
    const std::string bytes = builder.build(builder.array({leaf, deep}));
    const Result<void> checked = guard::checkBinary(bytes, limits);
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.error().message.find("deeper than 3"), std::string::npos);

    // A limit of 4 accepts the same bytes, so the root counts as the first level.
    limits.maxDepth = 4;
    EXPECT_TRUE(guard::checkBinary(bytes, limits).ok());
}

TEST(PropertyListGuardBinary, HostileShapesAreRefusedBeforeLibplistParses) {
    std::vector<BinaryBuilder::Ref> manyKeys;
    BinaryBuilder keysBuilder;
    // 1025 distinct keys, all mapped to one shared true, is one more than the default cap.
    for (int i = 0; i < 1025; ++i) {
        manyKeys.push_back(keysBuilder.string("k" + std::to_string(i)));
    }
    const auto value = keysBuilder.boolean(true);
    const std::string tooManyKeys =
        keysBuilder.build(keysBuilder.dictionary(manyKeys, std::vector(manyKeys.size(), value)));

    // The 40-level chain has only 41 objects but 2^40 paths to its last, so it must be refused by
    // how far it unfolds, not by its size in bytes.
    expectRefused({
        // libplist 2.2's parser overflows its stack at about 80,000 levels.
        {"80,000 nested arrays", testing::nestedArraysBinary(80000), "deeper than 512"},
        // libplist copies a shared object into each place: 2^40 values.
        {"a 40-level doubling chain", doublingChain(40), "unfolds to over 16 times"},
        {"1025 keys", tooManyKeys, "more than 1024 keys"},
    });
}

TEST(PropertyListGuardBinary, ModestSharingIsAccepted) {
    // Ten levels unfold to 2^10 leaves, within the bound. Following the first element at each
    // level checks that every shared reference became a nested array of two.
    const Result<Value> parsed = parse(doublingChain(10));
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    const Value* level = &parsed.value();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(level->isArray());
        ASSERT_EQ(level->asArray().size(), 2u);
        level = &level->asArray().front();
    }
    EXPECT_EQ(*level, Value(true));
}

TEST(PropertyListGuardBinary, SixteenByteIntegersFitOnlyWhenTheHighHalfIsZero) {
    // In the 16-byte form, a value is accepted when the first 8 bytes are zero and the last 8 hold
    // it.
    expectAccepted(
        {{"2^64 - 1 in 16 bytes",
          withObject("\x14" + testing::bigEndian(0, 8) +
                     testing::bigEndian(std::numeric_limits<std::uint64_t>::max(), 8)),
          Array{std::numeric_limits<std::uint64_t>::max()}},
         {"5 in 16 bytes", withObject("\x14" + testing::bigEndian(0, 8) + testing::bigEndian(5, 8)),
          Array{5}}});
    // Sixteen 0xFF bytes are -1 in 128-bit two's complement; the high half is not zero, so it is
    // refused rather than truncated.
    expectRefused({{"-1 sign-extended to 16 bytes", withObject("\x14" + std::string(16, '\xFF')),
                    "does not fit in 64 bits"}});
}

} // namespace
} // namespace lumin::plist
