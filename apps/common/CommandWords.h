#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumin::apps {

// The words of one command line of a live mode, or why the line has none.
struct CommandWords {
    std::vector<std::string> words;
    std::string problem; // set when a quote is left open; then `words` is empty
};

// Splits a line into words as a shell does, without expansions: words are
// separated by blanks; "..." and '...' keep blanks in a word ("" is an empty
// word); a backslash outside single quotes takes the next character as it is
// (a backslash at the very end of the line stays a backslash).
CommandWords splitCommandWords(std::string_view line);

// The commands every live mode knows, beside its own.
struct NoCommand {}; // a blank line, or one starting with "#"
struct RenderCommand {};
struct ReportCommand {};
struct QuitCommand {};

} // namespace lumin::apps
