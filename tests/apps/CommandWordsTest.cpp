// The words of a live-mode line, split as a shell splits them.

#include "apps/common/CommandWords.h"

#include <gtest/gtest.h>

namespace {

using lumin::apps::CommandWords;
using lumin::apps::splitCommandWords;

// "[a] [b]": the words as parsed, so that empty words and blanks show.
std::string bracketed(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        // Only the first word opens without a space, so {"", "x"} gives "[] [x]" and an empty word
        // still shows as "[]".
        text += (text.empty() ? "[" : " [") + word + "]";
    }
    return text;
}

// Each line must split with an empty problem. Outside quotes a backslash makes the next character
// literal, but inside single quotes it stays as typed, so 'a\b' gives a\b. Quoted and unquoted
// pieces that touch join into one word: 'it'\''s' gives it's. A backslash at the very end is kept.
TEST(CommandWords, QuotesAndBackslashesShapeTheWords) {
    const struct {
        const char* line;
        const char* words;
    } cases[] = {
        {"", ""},
        {" \t  ", ""},
        {"one two", "[one] [two]"},
        {"  one \t two  ", "[one] [two]"},
        {"\"Tint strength\" 0.5", "[Tint strength] [0.5]"},
        {"'Tint strength' 0.5", "[Tint strength] [0.5]"},
        {"a\"b c\"d", "[ab cd]"},
        {"\"a\"'b'c", "[abc]"},
        {"'' \"\" x", "[] [] [x]"},
        {R"(back\ slash)", "[back slash]"},
        {R"("say \"hi\"")", R"([say "hi"])"},
        {R"('a\b')", R"([a\b])"},
        {R"('it'\''s')", "[it's]"},
        {R"(\'quoted\')", "['quoted']"},
        {R"(trailing\)", R"([trailing\])"},
        {"\"keeps\ttab\"", "[keeps\ttab]"},
    };
    for (const auto& c : cases) {
        const CommandWords split = splitCommandWords(c.line);
        // The line is streamed into each failure so the case that broke is named.
        EXPECT_EQ(split.problem, "") << c.line;
        EXPECT_EQ(bracketed(split.words), c.words) << c.line;
    }
}

// An open quote gives a problem that names the quote's kind. An escaped \" does not close a quote,
// so "escaped end\" is still open. A closed 'a' earlier does not hide the later open ".
TEST(CommandWords, AQuoteLeftOpenIsAProblemAndNoWords) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"tap \"Tint strength", "a \" is not closed"},
        {"tap 'Tint strength", "a ' is not closed"},
        {R"(tap "escaped end\")", "a \" is not closed"},
        {R"(tap 'a' "b)", "a \" is not closed"},
    };
    for (const auto& c : cases) {
        const CommandWords split = splitCommandWords(c.line);
        EXPECT_EQ(split.problem, c.problem) << c.line;
        // Words already parsed, such as tap, are dropped too: a problem always leaves the word
        // list empty.
        EXPECT_TRUE(split.words.empty()) << c.line;
    }
}

} // namespace
