/*
 * Table-driven tests of NSURL::URLWithString. Each text either makes a URL whose scheme is kept as
 * written and whose absolute string matches the text exactly, or makes null. Texts are refused
 * when they lack a scheme that starts with a letter and ends in ':'. They are also refused for
 * blanks, control or non-ASCII bytes, characters such as '<' or '|', broken percent escapes, or a
 * second '#'. Equality is then checked to follow the exact text, letter case included.
 */
#include "platform/foundation/NSURL.h"

#include "platform/foundation/NSString.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct ParseCase {
    const char* text;
    std::optional<std::string> scheme; // none when the text makes no URL
};

// gtest calls this to name a failing parameter. The quotes make leading and trailing blanks
// visible in the report.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class NSURLParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(NSURLParseTest, MakesAURLOnlyOfTextWithASchemeAndNothingAURLCannotCarry) {
    const ParseCase& c = GetParam();
    Ref<NSURL> url = NSURL::URLWithString(NSString::from(c.text));
    if (!c.scheme) {
        // gtest evaluates the streamed message only when the expectation fails, that is only when
        // url is non-null, so schemeText is never reached through a null reference.
        EXPECT_FALSE(url) << "made a URL with scheme " << url->schemeText();
        return;
    }
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme()->utf8(), *c.scheme);
    EXPECT_EQ(url->absoluteString()->utf8(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, NSURLParseTest,
    testing::Values(
        ParseCase{"https://example.com/a/b?c=d&e=f#top", "https"},
        ParseCase{"tweetbot://user_profile/diva", "tweetbot"},
        ParseCase{"mailto:someone@example.com", "mailto"}, ParseCase{"tel:+15555550123", "tel"},
        // The scheme is kept as written.
        ParseCase{"HTTP://EXAMPLE.COM", "HTTP"}, ParseCase{"x-lumin+v1.2:open", "x-lumin+v1.2"},
        ParseCase{"http://example.com/a%20b", "http"}, ParseCase{"http://[::1]:8080/", "http"},
        // No scheme.
        ParseCase{"", std::nullopt}, ParseCase{"example.com/path", std::nullopt},
        ParseCase{"//example.com/path", std::nullopt}, ParseCase{":path", std::nullopt},
        ParseCase{"1http://example.com", std::nullopt},
        ParseCase{"ht_tp://example.com", std::nullopt},
        ParseCase{"-http://example.com", std::nullopt}, ParseCase{"http", std::nullopt},
        // Characters a URL cannot carry unescaped.
        ParseCase{"http://exa mple.com", std::nullopt},
        ParseCase{" http://example.com", std::nullopt},
        ParseCase{"http://example.com ", std::nullopt},
        ParseCase{"http://example.com/\n", std::nullopt},
        ParseCase{"http://example.com/\t", std::nullopt},
        ParseCase{"http://example.com/\x7f", std::nullopt},
        ParseCase{"http://example.com/caf\xc3\xa9", std::nullopt},
        ParseCase{"http://example.com/<b>", std::nullopt},
        ParseCase{"http://example.com/{x}", std::nullopt},
        ParseCase{"http://example.com/a\"b", std::nullopt},
        ParseCase{"http://example.com/a|b", std::nullopt},
        ParseCase{"http://example.com/a\\b", std::nullopt},
        // Escapes must be whole; one fragment at most.
        ParseCase{"http://example.com/%zz", std::nullopt},
        ParseCase{"http://example.com/%2", std::nullopt},
        ParseCase{"http://example.com/%", std::nullopt},
        ParseCase{"http://example.com/#a#b", std::nullopt}));

TEST(NSURLTest, NoneMakesNone) {
    EXPECT_FALSE(NSURL::URLWithString(nullptr));
}

TEST(NSURLTest, AURLEqualsAnotherOfTheSameTextAndNothingElse) {
    Ref<NSURL> url = NSURL::URLWithString(NSString::from("tweetbot://timeline"));
    Ref<NSURL> same = NSURL::URLWithString(NSString::from("tweetbot://timeline"));
    Ref<NSURL> other = NSURL::URLWithString(NSString::from("tweetbot://mentions"));
    Ref<NSURL> otherCase = NSURL::URLWithString(NSString::from("TWEETBOT://timeline"));
    ASSERT_TRUE(url && same && other && otherCase);

    EXPECT_TRUE(url->isEqual(same));
    EXPECT_EQ(url->hash(), same->hash());
    EXPECT_FALSE(url->isEqual(other));
    // A scheme differing only in case makes a different URL: equality compares the text as
    // written.
    EXPECT_FALSE(url->isEqual(otherCase));
    EXPECT_FALSE(url->isEqual(NSString::from("tweetbot://timeline")));
    // A string of the same text and a null argument both compare unequal rather than failing.
    EXPECT_FALSE(url->isEqual(nullptr));
}

} // namespace
