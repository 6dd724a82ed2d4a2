/*
 * Reads OpenStep-format property list text into a Value tree of strings, data, arrays and
 * dictionaries; numbers stay strings. parseOpenStep refuses text over the byte limit and then runs
 * one OpenStepReader. The reader is a state machine: expect_ names the next token, and run() calls
 * one step function per token until root_ is set. Opening a container pushes a Frame onto stack_;
 * place() puts each finished value into the innermost frame, or into root_ once the stack is
 * empty. A weight budget, a depth limit and a per-dictionary key limit bound the work, and every
 * error names a line and column.
 */
#include "platform/foundation/OpenStepPropertyList.h"

#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumin::plist {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Unquoted strings hold only these ASCII characters, and readString does not look for comments
// inside them, so "a//b" is one string.
bool isUnquotedCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

// -1 marks a character that is not a hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Continuation bytes look like 10xxxxxx; skipping them keeps cuts and column counts on character
// boundaries.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string hexByte(unsigned char byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    // 0x0A is shown as "0x0A".
    return std::string{'0', 'x', digits[byte >> 4], digits[byte & 0xF]};
}

// Text as a message quotes it: on one line, cut short (at the start of a
// character) when long.
std::string excerpt(std::string_view text) {
    constexpr std::size_t longest = 40;
    std::size_t cut = std::min(text.size(), longest);
    // If byte 40 continues a character, the cut steps back to that character's first byte, so a
    // two-byte character at bytes 39–40 is dropped whole.
    while (cut < text.size() && cut > 0 && isContinuationByte(text[cut])) {
        --cut;
    }
    std::string out;
    for (char c : text.substr(0, cut)) {
        // Control bytes become spaces so the message stays on one line.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return cut < text.size() ? out + "..." : out;
}

// A string (a key) as a message shows it.
std::string shown(std::string_view text) {
    return "\"" + excerpt(text) + "\"";
}

std::string keysMessage(const Limits& limits) {
    return "a dictionary with more than " + std::to_string(limits.maxDictionaryKeys) + " keys";
}

class OpenStepReader {
public:
    OpenStepReader(std::string_view text, const Limits& limits) : text_(text), limits_(limits) {
        // Done in 64 bits; dividing back gives maxBytes only when the product did not wrap, and a
        // wrapped product leaves the weight uncapped.
        const std::uint64_t budget = Limits::unfoldingFactor * std::uint64_t{limits.maxBytes};
        maxWeight_ = budget / Limits::unfoldingFactor == limits.maxBytes ? budget : UINT64_MAX;
    }

    Result<Value> run() {
        // The mark is skipped only at the very start.
        if (text_.starts_with(byteOrderMark)) {
            at_ = byteOrderMark.size();
        }
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped.error();
        }
        // Empty text, or text of only blanks and comments, is an error rather than an empty list.
        if (atEnd()) {
            return invalidAt(at_, "no property list: the text holds only blanks and comments");
        }
        // Fails early, with a message about the list's format, when the first character can start
        // no value.
        if (!startsValue(text_[at_])) {
            return invalidAt(at_, found(at_) +
                                      " starts neither an XML, a binary nor an OpenStep property "
                                      "list");
        }
        // Text such as "a = b;" with no braces is read as a dictionary; opening it does not move
        // at_, so the first key is read again by the loop.
        if (entriesWithoutBracesAhead()) {
            if (auto opened = open(Container::BracelessDictionary); !opened) {
                return opened.error();
            }
        }
        // Each step reads at most one token and sets expect_ or places a value; the loop ends when
        // place() fills root_ at an empty stack.
        while (!root_) {
            Result<void> step;
            switch (expect_) {
            case Expect::Value:
                step = value();
                break;
            case Expect::ItemOrClose:
                step = itemOrClose();
                break;
            case Expect::AfterItem:
                step = afterItem();
                break;
            case Expect::KeyOrClose:
                step = keyOrClose();
                break;
            case Expect::AfterValue:
                step = afterValue();
                break;
            }
            if (!step) {
                return step.error();
            }
        }
        // Blanks and comments may follow the list; anything else, as in "a b", is an error.
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped.error();
        }
        if (!atEnd()) {
            return invalidAt(at_, "expected the end of the text after the property list, found " +
                                      found(at_));
        }
        return std::move(*root_);
    }

private:
    enum class Container { Array, Dictionary, BracelessDictionary };

    // What the next token must be.
    enum class Expect {
        Value,       // a value: the root, an array item, a dictionary value
        ItemOrClose, // in an array, at its start or after a ','
        AfterItem,   // in an array, after an item: ',' or ')'
        KeyOrClose,  // in a dictionary, at its start or after a ';'
        AfterValue,  // in a dictionary, after a value: ';'
    };

    // An array or dictionary still open, and what it holds so far.
    struct Frame {
        // Which of the three kinds this frame is; close() and the error messages go by it.
        Container container;
        // For a braceless dictionary, this is where its first key starts.
        std::size_t opening; // where its '(' or '{' stands
        Value value;         // the Array or Dictionary being filled
        // keyOrClose sets it and place() stores the next value under it.
        std::string key;     // a dictionary's latest key
        // Items placed so far in an array; keys read so far in a dictionary, duplicates included.
        std::size_t count = 0;
    };

    bool atEnd() const { return at_ >= text_.size(); }

    static bool startsValue(char c) {
        return c == '{' || c == '(' || c == '"' || c == '\'' || c == '<' || isUnquotedCharacter(c);
    }

    // "line L, column C" of a byte offset; columns count characters.
    std::string where(std::size_t offset) const {
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        std::size_t column = 1;
        for (std::size_t i = lineStart; i < offset && i < text_.size(); ++i) {
            // Continuation bytes add nothing, so a multi-byte character takes one column.
            column += isContinuationByte(text_[i]) ? 0 : 1;
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

    Error invalidAt(std::size_t offset, const std::string& problem) const {
        return invalid(where(offset) + ": " + problem);
    }

    // The token at `offset`, as an error names what it found there.
    std::string found(std::size_t offset) const {
        if (offset >= text_.size()) {
            return "the end of the text";
        }
        const char c = text_[offset];
        // A run of unquoted characters is shown whole, cut short if long.
        if (isUnquotedCharacter(c)) {
            std::size_t end = offset;
            while (end < text_.size() && isUnquotedCharacter(text_[end])) {
                ++end;
            }
            return "'" + excerpt(text_.substr(offset, end - offset)) + "'";
        }
        // Printable ASCII shows as the character itself.
        if (static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7F) {
            return std::string{'\'', c, '\''};
        }
        // A length above 1 means a valid multi-byte character, shown as it stands; a space or a
        // tab falls through to its hex byte.
        const std::size_t length = lumin::foundation::decodeUtf8(text_.substr(offset)).first;
        if (length > 1) {
            return "'" + std::string(text_.substr(offset, length)) + "'";
        }
        return "the byte " + hexByte(static_cast<unsigned char>(c));
    }

    std::string containerName(const Frame& frame) const {
        if (frame.container == Container::Array) {
            return "the array that opens at " + where(frame.opening);
        }
        return "the dictionary that opens at " + where(frame.opening);
    }

    // Counts a value's weight against the budget (see Limits::unfoldingFactor).
    Result<void> weigh(std::size_t offset, std::size_t bytes) {
        // Every value costs valueWeight plus its bytes. Containers weigh no bytes, and keys are
        // weighed like strings.
        weight_ += Limits::valueWeight + bytes;
        if (weight_ > maxWeight_) {
            return invalidAt(offset, "so many values that they would take over " +
                                         std::to_string(Limits::unfoldingFactor) +
                                         " times the size limit in memory");
        }
        return {};
    }

    // Skips blanks and comments up to the next token, or the end.
    Result<void> skipBlanks() {
        while (!atEnd()) {
            const char c = text_[at_];
            if (isBlank(c)) {
                ++at_;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
                // A "//" comment runs to the newline, or to the end of the text.
                const std::size_t newline = text_.find('\n', at_ + 2);
                at_ = newline == std::string_view::npos ? text_.size() : newline + 1;
            } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '*') {
                const std::size_t close = text_.find("*/", at_ + 2);
                if (close == std::string_view::npos) {
                    return invalidAt(at_, "unterminated comment: the text ends before its '*/'");
                }
                at_ = close + 2;
            } else {
                // A lone '/' is not a comment; it stops here and starts an unquoted string.
                break;
            }
        }
        return {};
    }

    // Whether the text is a run of entries without braces: it starts with a
    // string followed by '='. Reads ahead and comes back.
    bool entriesWithoutBracesAhead() {
        // run() has already checked that at_ is not at the end.
        const std::size_t start = at_;
        const bool isString =
            text_[at_] == '"' || text_[at_] == '\'' || isUnquotedCharacter(text_[at_]);
        bool entries = false;
        // A failed read just answers false; the restore below lets the main loop read the same
        // text again and report the error itself.
        if (isString && readString() && skipBlanks()) {
            entries = !atEnd() && text_[at_] == '=';
        }
        // Undoes the reading, so nothing but the answer is kept.
        at_ = start;
        return entries;
    }

    // A quoted or unquoted string at at_, which starts one.
    Result<std::string> readString() {
        // An unquoted read cannot fail; it stops at the first character outside the unquoted set.
        if (text_[at_] == '"' || text_[at_] == '\'') {
            return readQuoted();
        }
        const std::size_t start = at_;
        while (!atEnd() && isUnquotedCharacter(text_[at_])) {
            ++at_;
        }
        return std::string(text_.substr(start, at_ - start));
    }

    Result<std::string> readQuoted() {
        const std::size_t start = at_;
        const char quote = text_[at_++];
        // find_first_of reads this as a C string, so the trailing NUL ends the list: only the
        // quote and the backslash are searched for.
        const char specials[] = {quote, '\\', '\0'};
        std::string string;
        for (;;) {
            const std::size_t special = text_.find_first_of(specials, at_);
            if (special == std::string_view::npos) {
                // Reported at the opening quote, where the string began.
                return invalidAt(start, std::string("unterminated string: the text ends before "
                                                    "its closing ") +
                                            quote);
            }
            // Only raw text between specials is checked; escapes add their own bytes.
            if (auto checked = checkUtf8(at_, special); !checked) {
                return checked.error();
            }
            string.append(text_.substr(at_, special - at_));
            at_ = special;
            // The other quote kind stays literal: 'say "hi"' keeps its double quotes.
            if (text_[at_] == quote) {
                ++at_;
                return string;
            }
            if (auto escaped = readEscape(string); !escaped) {
                return escaped.error();
            }
        }
    }

    Result<void> checkUtf8(std::size_t from, std::size_t to) const {
        for (std::size_t i = from; i < to;) {
            // Decodes within [i, to), so a character cannot run across the special; length 0 means
            // the bytes are not UTF-8.
            const std::size_t length = lumin::foundation::decodeUtf8(text_.substr(i, to - i)).first;
            if (length == 0) {
                return invalidAt(i, "a string holding the byte " +
                                        hexByte(static_cast<unsigned char>(text_[i])) +
                                        ", which is not UTF-8");
            }
            i += length;
        }
        return {};
    }

    // The escape at at_ (a '\'), appended to `string`.
    Result<void> readEscape(std::string& string) {
        const std::size_t start = at_;
        // A backslash as the last byte of the text.
        if (at_ + 1 >= text_.size()) {
            return invalidAt(start, "unterminated string: the text ends inside an escape");
        }
        const char letter = text_[at_ + 1];
        // Moves past the backslash and its letter; errors still point at start.
        at_ += 2;
        switch (letter) {
        case 'n':
            string += '\n';
            return {};
        case 't':
            string += '\t';
            return {};
        case 'r':
            string += '\r';
            return {};
        case 'a':
            string += '\a';
            return {};
        case 'b':
            string += '\b';
            return {};
        case 'f':
            string += '\f';
            return {};
        case 'v':
            string += '\v';
            return {};
        case '"':
        case '\'':
        case '\\':
            string += letter;
            return {};
        case 'U':
        case 'u':
            // Gets start so its errors point at the backslash.
            return readUnicodeEscape(start, string);
        default:
            break;
        }
        if (letter >= '0' && letter <= '7') {
            unsigned code = static_cast<unsigned>(letter - '0');
            // The letter plus at most two more digits: "\1234" reads "\123" and leaves '4' as
            // text.
            for (int digits = 1; digits < 3 && !atEnd() && text_[at_] >= '0' && text_[at_] <= '7';
                 ++digits) {
                code = code * 8 + static_cast<unsigned>(text_[at_++] - '0');
            }
            // Three octal digits could reach 0777; only codes up to 0177 are taken, and "\0" gives
            // a NUL byte.
            if (code > 0177) {
                return invalidAt(start, "the escape " +
                                            std::string(text_.substr(start, at_ - start)) +
                                            " names a NeXTSTEP character above \\177, which is "
                                            "not read: write it as \\U and 4 hex digits");
            }
            string += static_cast<char>(code);
            return {};
        }
        return invalidAt(start, "unknown escape \\" +
                                    (isBlank(letter) || static_cast<unsigned char>(letter) >= 0x7F
                                         ? hexByte(static_cast<unsigned char>(letter))
                                         : std::string(1, letter)) +
                                    " in a string");
    }

    // 4 hex digits after \U at at_; none if they are not there.
    std::optional<char32_t> readUnit() {
        // at_ moves only when four hex digits are all there.
        if (text_.size() - at_ < 4) {
            return std::nullopt;
        }
        char32_t unit = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const int digit = hexValue(text_[at_ + i]);
            if (digit < 0) {
                return std::nullopt;
            }
            unit = unit * 16 + static_cast<char32_t>(digit);
        }
        at_ += 4;
        return unit;
    }

    Result<void> readUnicodeEscape(std::size_t start, std::string& string) {
        const std::optional<char32_t> unit = readUnit();
        if (!unit) {
            return invalidAt(start, "the escape \\U needs 4 hex digits after it");
        }
        char32_t code = *unit;
        // A low surrogate may only follow a high one.
        if (code >= 0xDC00 && code <= 0xDFFF) {
            return invalidAt(start, "a UTF-16 low surrogate " + shownEscape(start) +
                                        " without the high one before it");
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            const std::size_t second = at_;
            std::optional<char32_t> low;
            if (text_.size() - at_ >= 2 && text_[at_] == '\\' &&
                (text_[at_ + 1] == 'U' || text_[at_ + 1] == 'u')) {
                at_ += 2;
                low = readUnit();
            }
            if (!low || *low < 0xDC00 || *low > 0xDFFF) {
                at_ = second;
                return invalidAt(start, "a UTF-16 high surrogate " + shownEscape(start) +
                                            " not followed by a low one");
            }
            // \UD83D\UDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        }
        lumin::foundation::appendUtf8(string, code);
        return {};
    }

    // A backslash, its letter and four digits; substr stops at the end of the text.
    std::string shownEscape(std::size_t start) const { return std::string(text_.substr(start, 6)); }

    Result<Value> readData() {
        // start is the '<', where unterminated and odd-digit errors point.
        const std::size_t start = at_++;
        Data data;
        int high = -1;
        for (;; ++at_) {
            if (atEnd()) {
                return invalidAt(start, "unterminated data: the text ends before its closing '>'");
            }
            const char c = text_[at_];
            if (c == '>') {
                ++at_;
                break;
            }
            // Blanks may stand anywhere, even inside a byte: "<4 1>" is the byte 0x41. Comments
            // are not skipped here.
            if (isBlank(c)) {
                continue;
            }
            const int digit = hexValue(c);
            if (digit < 0) {
                return invalidAt(at_, found(at_) +
                                          " in data, where only hex digits and blanks may stand");
            }
            if (high < 0) {
                high = digit;
            } else {
                // The first digit of a pair is the high nibble.
                data.push_back(static_cast<std::uint8_t>(high << 4 | digit));
                high = -1;
            }
        }
        // "<123>" is refused; "<>" is empty data.
        if (high >= 0) {
            return invalidAt(start, "data of an odd number of hex digits");
        }
        return Value(std::move(data));
    }

    Result<void> open(Container container) {
        // The braceless dictionary counts as one level too.
        if (stack_.size() + 1 > limits_.maxDepth) {
            return invalidAt(at_, nestingMessage(limits_));
        }
        if (auto weighed = weigh(at_, 0); !weighed) {
            return weighed;
        }
        if (container == Container::Array) {
            // The frame records the '(' and moves past it.
            stack_.push_back(Frame{container, at_++, Array{}, {}, 0});
            expect_ = Expect::ItemOrClose;
        } else {
            // A braceless dictionary has no brace to step over.
            const std::size_t opening = container == Container::Dictionary ? at_++ : at_;
            stack_.push_back(Frame{container, opening, Dictionary{}, {}, 0});
            expect_ = Expect::KeyOrClose;
        }
        return {};
    }

    // Ends the innermost container, past its ')' or '}' when it has one.
    void close() {
        // The frame is moved out before the pop so its value outlives the stack entry.
        Frame frame = std::move(stack_.back());
        stack_.pop_back();
        if (frame.container != Container::BracelessDictionary) {
            ++at_;
        }
        place(std::move(frame.value));
    }

    // Puts a finished value where the innermost container (or the root) takes it.
    void place(Value value) {
        // Errors after a value point here, just past the value, rather than at the bad token after
        // blanks.
        valueEnd_ = at_;
        if (stack_.empty()) {
            root_ = std::move(value);
            return;
        }
        Frame& frame = stack_.back();
        if (frame.container == Container::Array) {
            frame.value.asArray().push_back(std::move(value));
            ++frame.count;
            expect_ = Expect::AfterItem;
        } else {
            // A repeated key keeps its latest value: "{a=1;a=2;}" holds a = 2.
            frame.value.asDictionary().insert_or_assign(frame.key, std::move(value));
            expect_ = Expect::AfterValue;
        }
    }

    // What the innermost container (or the root) waits for, for messages.
    std::string awaited() const {
        if (stack_.empty()) {
            return "a value";
        }
        const Frame& frame = stack_.back();
        if (frame.container == Container::Array) {
            return "an item of " + containerName(frame);
        }
        return "the value of " + shown(frame.key);
    }

    Error endsInside() const {
        const Frame& frame = stack_.back();
        if (frame.container == Container::BracelessDictionary) {
            // A braceless dictionary has no opening to name.
            return invalidAt(at_, "the text ends where " + awaited() + " was expected");
        }
        // Value and ItemOrClose fall through to awaited(), which names the item or the key's
        // value.
        return invalidAt(at_, "the text ends inside " + containerName(frame) + ": expected " +
                                  (expect_ == Expect::AfterValue   ? "';'"
                                   : expect_ == Expect::AfterItem  ? "',' or ')'"
                                   : expect_ == Expect::KeyOrClose ? "a key or '}'"
                                                                   : awaited()));
    }

    Result<void> value() {
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped;
        }
        if (atEnd()) {
            return endsInside();
        }
        const std::size_t start = at_;
        const char c = text_[at_];
        // Containers are opened, not placed; close() places them later.
        if (c == '{') {
            return open(Container::Dictionary);
        }
        if (c == '(') {
            return open(Container::Array);
        }
        if (c == '<') {
            Result<Value> data = readData();
            if (!data) {
                return data.error();
            }
            // Data is weighed by its decoded bytes, not its hex digits.
            if (auto weighed = weigh(start, data.value().asData().size()); !weighed) {
                return weighed;
            }
            place(std::move(data.value()));
            return {};
        }
        // Numbers are read here too and stay strings: 12 is the string "12".
        if (c == '"' || c == '\'' || isUnquotedCharacter(c)) {
            Result<std::string> string = readString();
            if (!string) {
                return string.error();
            }
            if (auto weighed = weigh(start, string.value().size()); !weighed) {
                return weighed;
            }
            place(Value(std::move(string.value())));
            return {};
        }
        return invalidAt(at_, "expected " + awaited() + ", found " + found(at_));
    }

    Result<void> itemOrClose() {
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped;
        }
        // ')' right after a ',' closes the array, so "(a, b,)" has two items.
        if (!atEnd() && text_[at_] == ')') {
            close();
            return {};
        }
        return value();
    }

    Result<void> afterItem() {
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped;
        }
        if (atEnd()) {
            return endsInside();
        }
        if (text_[at_] == ',') {
            ++at_;
            expect_ = Expect::ItemOrClose;
            return {};
        }
        if (text_[at_] == ')') {
            close();
            return {};
        }
        const Frame& frame = stack_.back();
        // count is the number of items so far, so the message names the last good item.
        return invalidAt(valueEnd_, "expected ',' or ')' after item " +
                                        std::to_string(frame.count) + " of " +
                                        containerName(frame) + ", found " + found(at_));
    }

    Result<void> keyOrClose() {
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped;
        }
        Frame& frame = stack_.back();
        const bool braceless = frame.container == Container::BracelessDictionary;
        if (atEnd()) {
            // The end of the text closes a braceless dictionary; a braced one needs its '}'.
            if (braceless) {
                close();
                return {};
            }
            return endsInside();
        }
        const std::size_t start = at_;
        const char c = text_[at_];
        // In a braceless dictionary '}' fails as a key below.
        if (c == '}' && !braceless) {
            close();
            return {};
        }
        if (c != '"' && c != '\'' && !isUnquotedCharacter(c)) {
            return invalidAt(start, std::string("expected a key (a string)") +
                                        (braceless ? "" : " or '}'") + ", found " + found(at_));
        }
        Result<std::string> key = readString();
        if (!key) {
            return key.error();
        }
        // Counted before weighing and before '=', so the first key over the limit fails at its own
        // start.
        if (++frame.count > limits_.maxDictionaryKeys) {
            return invalidAt(start, keysMessage(limits_));
        }
        if (auto weighed = weigh(start, key.value().size()); !weighed) {
            return weighed;
        }
        // Kept so a missing '=' is reported right after the key.
        const std::size_t keyEnd = at_;
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped;
        }
        if (atEnd() || text_[at_] != '=') {
            return invalidAt(keyEnd, "expected '=' after the key " + shown(key.value()) +
                                         ", found " + found(at_));
        }
        ++at_;
        frame.key = std::move(key.value());
        expect_ = Expect::Value;
        return {};
    }

    Result<void> afterValue() {
        if (auto skipped = skipBlanks(); !skipped) {
            return skipped;
        }
        // Every value needs its ';', the last too: "{a=b}" fails and "{a=b;}" passes, as does
        // braceless "a = b;".
        if (!atEnd() && text_[at_] == ';') {
            ++at_;
            expect_ = Expect::KeyOrClose;
            return {};
        }
        return invalidAt(valueEnd_, "expected ';' after the value of " + shown(stack_.back().key) +
                                        ", found " + found(at_));
    }

    // A view of the caller's text; the reader must not outlive it.
    std::string_view text_;
    const Limits& limits_;
    std::size_t at_ = 0;
    std::size_t valueEnd_ = 0; // just past the latest value
    // The first step reads the root value.
    Expect expect_ = Expect::Value;
    std::vector<Frame> stack_;
    // Set only by place() when the stack is empty; its being set ends the main loop.
    std::optional<Value> root_;
    std::uint64_t weight_ = 0;
    // Set in the constructor from maxBytes.
    std::uint64_t maxWeight_ = 0;
};

} // namespace

Result<Value> parseOpenStep(std::string_view text, const Limits& limits) {
    // Checked before any reading, so the weight budget always comes from a text within the limit;
    // this failure has its own kind, TooLarge.
    if (text.size() > limits.maxBytes) {
        return Error{ErrorKind::TooLarge, std::to_string(text.size()) +
                                              " bytes, over the limit of " +
                                              std::to_string(limits.maxBytes) + " bytes"};
    }
    // The reader lives only for this expression, while the text and limits it refers to are still
    // valid.
    return OpenStepReader(text, limits).run();
}

} // namespace lumin::plist
