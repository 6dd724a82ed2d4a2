/*
 * Checks raw XML and binary property lists before libplist reads them. It refuses what libplist
 * would misread, silently drop or fail on, and what goes over the limits of nesting, keys and
 * unfolded size. XmlChecker scans the text once, tag by tag, with a stack of open elements: it
 * checks where each element stands, pairs keys with values in dictionaries, counts container
 * nesting, and collects the text of integers, reals, dates and data to check it when the element
 * closes. BinaryChecker walks the object graph that binary::Layout::read has mapped, depth first
 * with its own stack, visiting each object once and reusing its totals where it is shared.
 */
#include "platform/foundation/PropertyListGuard.h"

#include "platform/foundation/BinaryPropertyList.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumin::plist::guard {

namespace {

std::string keysMessage(const Limits& limits) {
    return "a dictionary with more than " + std::to_string(limits.maxDictionaryKeys) + " keys";
}

// ---- XML ------------------------------------------------------------------

enum class Element { Plist, Array, Dict, Key, String, Integer, Real, True, False, Date, Data };

struct ElementName {
    std::string_view name;
    Element element;
};

// Read both ways: elementNamed maps a tag name to its element, and nameOf maps an element back to
// its name for messages and for matching end tags.
constexpr std::array elementNames{
    ElementName{"plist", Element::Plist},   ElementName{"array", Element::Array},
    ElementName{"dict", Element::Dict},     ElementName{"key", Element::Key},
    ElementName{"string", Element::String}, ElementName{"integer", Element::Integer},
    ElementName{"real", Element::Real},     ElementName{"true", Element::True},
    ElementName{"false", Element::False},   ElementName{"date", Element::Date},
    ElementName{"data", Element::Data},
};

std::optional<Element> elementNamed(std::string_view name) {
    for (const auto& entry : elementNames) {
        if (entry.name == name) {
            return entry.element;
        }
    }
    return std::nullopt;
}

bool isContainer(Element element) {
    return element == Element::Array || element == Element::Dict;
}

// The elements whose text libplist converts with no check of its own.
bool hasCheckedText(Element element) {
    return element == Element::Integer || element == Element::Real || element == Element::Date ||
           element == Element::Data;
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text as a message may quote it: short, on one line.
std::string quoted(std::string_view text) {
    // Messages show at most 40 characters, with "..." after a longer text, and every XML blank
    // becomes a space so the message stays on one line.
    constexpr std::size_t longest = 40;
    std::string shown(text.substr(0, longest));
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return isXmlSpace(c); }, ' ');
    return "'" + shown + (text.size() > longest ? "...'" : "'");
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // 99 is above any base used here, so a character that is no digit fails the `digit >= base`
    // test just like a digit too large for the base.
    return 99;
}

// libplist reads [+|-](decimal | 0x hex) and saturates or wraps what does not
// fit; anything else it reads as far as it can, often as 0.
std::optional<std::string> checkIntegerText(std::string_view text) {
    const std::string_view number = trimmed(text);
    std::string_view digits = number;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    unsigned base = 10;
    // The prefix needs at least one digit after it: "0x" alone stays decimal, and its 'x' is then
    // refused as no digit.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty()) {
        return "integer " + quoted(number) + " is not a whole number";
    }
    std::uint64_t magnitude = 0;
    bool fits = true;
    for (char c : digits) {
        const int digit = digitValue(c);
        if (digit >= static_cast<int>(base)) {
            return "integer " + quoted(number) + " is not a whole number";
        }
        // Once `fits` is false the overflow tests are skipped, but the loop still runs on, so a
        // bad character later in the text is reported as not a whole number.
        fits = fits && !__builtin_mul_overflow(magnitude, base, &magnitude) &&
               !__builtin_add_overflow(magnitude, static_cast<unsigned>(digit), &magnitude);
    }
    // A negative number may reach 2^63 in magnitude: "-9223372036854775808" passes and
    // "-9223372036854775809" is refused. A positive one may use all 64 bits, up to
    // 18446744073709551615.
    constexpr std::uint64_t smallestNegativeMagnitude = std::uint64_t{1} << 63;
    if (!fits || (negative && magnitude > smallestNegativeMagnitude)) {
        return "integer " + quoted(number) + " does not fit in 64 bits";
    }
    return std::nullopt;
}

// Infinities and NaN pass here; they are refused once parsed, with binary ones.
std::optional<std::string> checkRealText(std::string_view text) {
    const std::string_view number = trimmed(text);
    std::string_view rest = number;
    // from_chars takes no leading '+', so one is dropped here; a '-' after it, as in "+-1", would
    // then read as a minus sign, so that is refused.
    if (!rest.empty() && rest.front() == '+') {
        rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '-') {
            return "real " + quoted(number) + " is not a number";
        }
    }
    double parsed = 0;
    const auto [end, status] =
        std::from_chars(rest.data(), rest.data() + rest.size(), parsed, std::chars_format::general);
    // Out of range still reads: an overflow becomes infinite and is refused
    // later, an underflow becomes 0 or a subnormal, as libplist has it.
    const bool readsWhole = status == std::errc() || status == std::errc::result_out_of_range;
    // The whole text must be the number: "1.5x" stops at 'x', and an empty text reads nothing, so
    // both are refused.
    if (rest.empty() || !readsWhole || end != rest.data() + rest.size()) {
        return "real " + quoted(number) + " is not a number";
    }
    return std::nullopt;
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// YYYY-MM-DDTHH:MM:SSZ, the only form property lists write; libplist turns
// anything else into a nearby or arbitrary moment.
std::optional<std::string> checkDateText(std::string_view text) {
    const std::string_view date = trimmed(text);
    constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ";
    // Each 'd' in the pattern takes one digit and every other character must match itself; a
    // one-digit month or day shortens the text and already fails the size test.
    bool shaped = date.size() == pattern.size();
    for (std::size_t i = 0; shaped && i < pattern.size(); ++i) {
        shaped = pattern[i] == 'd' ? (date[i] >= '0' && date[i] <= '9') : date[i] == pattern[i];
    }
    if (!shaped) {
        return "date " + quoted(date) + " is not of the form YYYY-MM-DDTHH:MM:SSZ";
    }
    const auto field = [&](std::size_t start, std::size_t length) {
        int number = 0;
        for (std::size_t i = start; i < start + length; ++i) {
            number = number * 10 + (date[i] - '0');
        }
        return number;
    };
    const int year = field(0, 4);
    const int month = field(5, 2);
    const int day = field(8, 2);
    constexpr std::array<int, 12> daysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested to be in range before it indexes the table. Month 2 gets a 29th day only
    // in a leap year: year 2000 (divisible by 400) has one, and 1900 (by 100 but not by 400) does
    // not.
    const bool dayExists = month >= 1 && month <= 12 && day >= 1 &&
                           day <= daysInMonth[static_cast<std::size_t>(month - 1)] +
                                      (month == 2 && isLeapYear(year) ? 1 : 0);
    // Hours run to 23, and minutes and seconds to 59, so a leap second (60) is refused.
    if (!dayExists || field(11, 2) > 23 || field(14, 2) > 59 || field(17, 2) > 59) {
        return "date " + quoted(date) + " is not a moment of the calendar";
    }
    return std::nullopt;
}

bool isBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// libplist decodes bad base64 to nothing, silently.
std::optional<std::string> checkDataText(std::string_view text) {
    std::size_t letters = 0;
    std::size_t padding = 0;
    // Blanks may stand anywhere; each '=' counts as padding, and any letter after the first '=' is
    // refused.
    for (char c : text) {
        if (isXmlSpace(c)) {
            continue;
        }
        if (c == '=') {
            ++padding;
        } else if (isBase64Letter(c) && padding == 0) {
            ++letters;
        } else {
            return std::string("data is not base64: it holds ") +
                   (c == '=' ? "text after the padding" : "the character " + quoted({&c, 1}));
        }
    }
    // Letters and padding must fill whole groups of four with at most two '='. For example, 6
    // letters with 2 '=' make 8 and pass, while 6 letters alone, or 5 with 3 '=', are refused.
    // Empty data passes, since 0 is a whole number of groups.
    if (padding > 2 || (letters + padding) % 4 != 0) {
        return "data is not base64: its length is not a whole number of 4-letter groups";
    }
    return std::nullopt;
}

// One entry of XmlChecker's stack per open tag; keys and awaitingValue are used only when the
// element is a dictionary.
struct OpenElement {
    Element element;
    std::size_t keys = 0;
    bool awaitingValue = false; // a dictionary whose last child was a key
    std::string text;           // only for elements with checked text
};

class XmlChecker {
public:
    XmlChecker(std::string_view text, const Limits& limits) : text_(text), limits_(limits) {}

    Result<void> run() {
        bool sawElement = false;
        // Each pass takes the text up to the next '<', then one piece of markup, and leaves
        // position_ just after it.
        while (position_ < text_.size()) {
            const std::size_t tagStart = text_.find('<', position_);
            // When no '<' is left, tagStart is npos and substr takes the rest of the text, so
            // trailing text is still collected.
            collectText(text_.substr(position_, tagStart - position_));
            if (tagStart == std::string_view::npos) {
                break;
            }
            position_ = tagStart;
            const std::string_view rest = text_.substr(position_);
            Result<void> step;
            if (rest.starts_with("<!--")) {
                step = skipMarkup("-->", "comment");
            } else if (rest.starts_with("<![CDATA[")) {
                step = skipMarkup("]]>", "CDATA section");
            } else if (rest.starts_with("<?")) {
                step = skipMarkup("?>", "processing instruction");
            } else if (rest.starts_with("<!")) {
                step = skipDeclaration();
            } else if (rest.starts_with("</")) {
                step = closeElement();
            } else {
                step = openElement();
                // Only a start tag counts, so a document of comments, declarations and text alone
                // is refused below.
                sawElement = true;
            }
            if (!step) {
                return step;
            }
        }
        if (!open_.empty()) {
            return invalid("the document ends inside <" +
                           std::string(nameOf(open_.back().element)) + ">");
        }
        if (!sawElement) {
            return invalid("no property list element in the document");
        }
        return {};
    }

private:
    static std::string_view nameOf(Element element) {
        for (const auto& entry : elementNames) {
            if (entry.element == element) {
                return entry.name;
            }
        }
        return "?";
    }

    Error invalidHere(const std::string& problem) const {
        // Lines count from 1, by the newlines before position_.
        const auto line = 1 + std::count(text_.begin(), text_.begin() + position_, '\n');
        return invalid("line " + std::to_string(line) + ": " + problem);
    }

    void collectText(std::string_view text) {
        if (!open_.empty() && hasCheckedText(open_.back().element)) {
            open_.back().text.append(text);
        }
    }

    // A comment, CDATA section or processing instruction. None may stand in
    // the text of a number, date or data: libplist joins the text around a
    // comment in a number but drops a <data> split by one, and a reading that
    // matches its every case is not worth having for text no writer splits.
    Result<void> skipMarkup(std::string_view terminator, std::string_view what) {
        if (!open_.empty() && hasCheckedText(open_.back().element)) {
            return invalidHere("a " + std::string(what) + " inside <" +
                               std::string(nameOf(open_.back().element)) + ">");
        }
        // The search starts after the '<' and the character that follows it, and position_ then
        // moves past the terminator.
        const std::size_t end = text_.find(terminator, position_ + 2);
        if (end == std::string_view::npos) {
            return invalidHere("unterminated " + std::string(what));
        }
        position_ = end + terminator.size();
        return {};
    }

    // <!DOCTYPE ...>: an internal subset could declare entities and elements,
    // which libplist's reading of it would have to match ours; none is needed.
    Result<void> skipDeclaration() {
        char quote = 0;
        for (std::size_t i = position_ + 2; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '<') {
                return invalidHere("'<' inside a markup declaration");
            }
            if (quote) {
                // A quote runs until the same quote character comes again, so a '>' inside quotes
                // does not end the declaration.
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                return invalidHere(
                    "a DTD with an internal subset, which property lists never have");
            } else if (c == '>') {
                position_ = i + 1;
                return {};
            }
        }
        return invalidHere("unterminated markup declaration");
    }

    std::string_view readName(std::size_t start) const {
        std::size_t end = start;
        while (end < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_' ||
                text_[end] == '-' || text_[end] == '.' || text_[end] == ':')) {
            ++end;
        }
        return text_.substr(start, end - start);
    }

    Result<void> openElement() {
        // readName takes letters, digits and "_-.:" after the '<', so "<dict attr>" gives "dict".
        // Any name not in elementNames, "<Dict>" included, is refused.
        const std::string_view name = readName(position_ + 1);
        if (name.empty()) {
            return invalidHere("a '<' that starts no tag");
        }
        const std::optional<Element> element = elementNamed(name);
        if (!element) {
            return invalidHere("<" + std::string(name) + "> is not a property-list element");
        }
        // The tag runs to the first '>' outside quotes. A '<' inside it (never
        // valid XML) is refused, so however a parser reads the quotes, no
        // element can hide in a tag.
        bool selfClosing = false;
        char quote = 0;
        std::size_t i = position_ + 1 + name.size();
        for (;; ++i) {
            if (i >= text_.size()) {
                return invalidHere("unterminated tag <" + std::string(name) + ">");
            }
            const char c = text_[i];
            if (c == '<') {
                return invalidHere("'<' inside the tag <" + std::string(name) + ">");
            }
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // A '/' just before the '>' makes the tag self-closing, as in "<true/>".
                selfClosing = text_[i - 1] == '/';
                break;
            }
        }

        // This is checked before position_ moves past the tag, so an error points at the tag's
        // start.
        if (auto placed = checkPlacement(*element); !placed) {
            return placed;
        }
        position_ = i + 1;
        if (selfClosing) {
            // A self-closing element is never pushed and has empty text: "<integer/>" is refused,
            // while "<data/>" and "<string/>" pass.
            return checkText(*element, "");
        }
        open_.push_back(OpenElement{*element, 0, false, {}});
        if (isContainer(*element)) {
            // containerDepth_ counts only arrays and dictionaries, not <plist> or scalars, so
            // maxDepth bounds containers alone.
            ++containerDepth_;
        }
        return {};
    }

    Result<void> checkPlacement(Element element) {
        if (element == Element::Plist && !open_.empty()) {
            // libplist reads a nested <plist> as its content, one more level of
            // recursion that would escape the nesting count.
            return invalidHere("<plist> inside another element");
        }
        if (!open_.empty()) {
            OpenElement& parent = open_.back();
            // A scalar may hold no element, so "<key><string>" is refused; <plist> may hold any
            // element.
            if (!isContainer(parent.element) && parent.element != Element::Plist) {
                return invalidHere("<" + std::string(nameOf(element)) + "> inside <" +
                                   std::string(nameOf(parent.element)) + ">");
            }
            if (parent.element == Element::Dict) {
                if (auto paired = pairInDictionary(parent, element); !paired) {
                    return paired;
                }
            }
        }
        // Example with maxDepth 2: the outer <dict> makes depth 1, an <array> in it makes 2, and a
        // third container inside would make 3 and is refused. A self-closing container is checked
        // here too, though it adds no depth.
        if (isContainer(element) && containerDepth_ + 1 > limits_.maxDepth) {
            return invalidHere(nestingMessage(limits_));
        }
        return {};
    }

    // A dictionary's children alternate key, value. libplist refuses most
    // breaks in that order but drops a last key that has no value, silently.
    Result<void> pairInDictionary(OpenElement& dictionary, Element child) {
        if (child == Element::Key) {
            if (dictionary.awaitingValue) {
                return invalidHere("two keys in a row in a dictionary");
            }
            dictionary.awaitingValue = true;
            // Each <key> is counted, a repeated one too, so the limit bounds keys written, not
            // distinct keys.
            if (++dictionary.keys > limits_.maxDictionaryKeys) {
                return invalidHere(keysMessage(limits_));
            }
        } else {
            if (!dictionary.awaitingValue) {
                return invalidHere("a value without a key in a dictionary");
            }
            dictionary.awaitingValue = false;
        }
        return {};
    }

    Result<void> closeElement() {
        const std::string_view name = readName(position_ + 2);
        std::size_t end = position_ + 2 + name.size();
        // Blanks are allowed between the name and '>', as in "</dict >".
        while (end < text_.size() && isXmlSpace(text_[end])) {
            ++end;
        }
        if (end >= text_.size() || text_[end] != '>') {
            return invalidHere("malformed closing tag </" + std::string(name) + ">");
        }
        // An end tag must name the innermost open element: "</dict>" while an <array> is open
        // inside it is refused.
        if (open_.empty() || nameOf(open_.back().element) != name) {
            return invalidHere("</" + std::string(name) + "> closes no open element");
        }
        // Moved out before pop_back, which destroys the entry.
        const OpenElement closing = std::move(open_.back());
        open_.pop_back();
        if (closing.awaitingValue) {
            return invalidHere("a key without a value at the end of a dictionary");
        }
        if (isContainer(closing.element)) {
            --containerDepth_;
        }
        // Point a text error at the element's end tag.
        auto checked = checkText(closing.element, closing.text);
        position_ = end + 1;
        return checked;
    }

    Result<void> checkText(Element element, std::string_view text) const {
        std::optional<std::string> problem;
        switch (element) {
        case Element::Integer:
            problem = checkIntegerText(text);
            break;
        case Element::Real:
            problem = checkRealText(text);
            break;
        case Element::Date:
            problem = checkDateText(text);
            break;
        case Element::Data:
            problem = checkDataText(text);
            break;
        // Other elements, strings and keys among them, have no text check here.
        default:
            break;
        }
        if (problem) {
            return invalidHere(*problem);
        }
        return {};
    }

    std::string_view text_;
    const Limits& limits_;
    std::size_t position_ = 0;
    std::vector<OpenElement> open_;
    std::size_t containerDepth_ = 0;
};

// ---- binary ---------------------------------------------------------------

// What is known of an object once every object under it has been walked.
struct Walked {
    std::size_t height = 0;   // arrays and dictionaries on its deepest path, itself included
    std::uint64_t weight = 0; // of the tree it unfolds to, see Limits::unfoldingFactor
};

// NotYet until first reached; OnPath while a container is on the stack, so reaching it again means
// a cycle; Done once walked, when walked_ holds its totals.
enum class Visit : std::uint8_t { NotYet, OnPath, Done };

// A container being walked: the next of its references to follow, and what its
// walked references add up to so far.
struct Frame {
    std::uint64_t index;
    binary::Object object;
    // For a dictionary this is twice its count: its keys, then its values.
    std::uint64_t referenceCount;
    std::uint64_t nextReference = 0;
    Walked sum;
};

class BinaryChecker {
public:
    BinaryChecker(const binary::Layout& layout, const Limits& limits)
        : layout_(layout), limits_(limits),
          visits_(static_cast<std::size_t>(layout.objectCount()), Visit::NotYet),
          walked_(static_cast<std::size_t>(layout.objectCount())) {
        const std::uint64_t budget = Limits::unfoldingFactor * std::uint64_t{limits.maxBytes};
        // Multiplying can wrap for a large maxBytes, and dividing back shows it. A wrapped product
        // makes maxWeight_ UINT64_MAX, which the saturating sums never exceed.
        maxWeight_ = budget / Limits::unfoldingFactor == limits.maxBytes ? budget : UINT64_MAX;
    }

    // Walks depth first with an explicit stack, each object once: an object
    // reached again (shared) adds the height and weight found the first time.
    Result<void> run() {
        // The top object is never a key.
        if (auto entered = enter(layout_.topObject(), false); !entered) {
            return entered;
        }
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            // Every reference has been followed: the container is finished, and leave folds it
            // into its parent.
            if (frame.nextReference == frame.referenceCount) {
                if (auto left = leave(); !left) {
                    return left;
                }
                continue;
            }
            const std::uint64_t position = frame.nextReference++;
            // A dictionary's references list its keys first, then its values: with count 3,
            // positions 0 to 2 are keys and 3 to 5 are their values.
            const bool isKey = frame.object.type == binary::ObjectType::Dictionary &&
                               position < frame.object.count;
            const Result<std::uint64_t> target = layout_.reference(frame.object, position);
            if (!target) {
                return invalid("object " + std::to_string(frame.index) + ": " +
                               target.error().message);
            }
            // `frame` is not used after this call, because enter can push onto stack_ and move its
            // elements.
            if (auto entered = enter(target.value(), isKey); !entered) {
                return entered;
            }
        }
        return {};
    }

private:
    // Whether a string object holds the character U+0000.
    bool holdsNul(const binary::Object& string) const {
        const std::string_view body = layout_.body(string);
        if (string.type == binary::ObjectType::AsciiString) {
            return body.find('\0') != std::string_view::npos;
        }
        // A UTF-16 body is checked in aligned two-byte units, so zero bytes that straddle two
        // characters do not count.
        for (std::size_t at = 0; at + 1 < body.size(); at += 2) {
            if (body[at] == '\0' && body[at + 1] == '\0') {
                return true;
            }
        }
        return false;
    }

    Result<void> enter(std::uint64_t index, bool isKey) {
        const auto slot = static_cast<std::size_t>(index);
        // Reaching a container that is still on the stack means it refers back to itself through
        // its children.
        if (visits_[slot] == Visit::OnPath) {
            return invalid("a reference cycle through object " + std::to_string(index));
        }
        // A Done object that is not a key goes straight to add with its stored totals. A key is
        // read again for its checks even when it is Done.
        if (isKey || visits_[slot] == Visit::NotYet) {
            // A key's type is checked at every use: a shared object may be a key
            // in one place and a value in another.
            Result<binary::Object> object = layout_.object(index);
            if (!object) {
                return object.error();
            }
            if (isKey && !object.value().isString()) {
                return invalid("object " + std::to_string(index) +
                               " is a dictionary key but not a string");
            }
            // libplist 2.2 keeps keys as C strings and aborts on reading back
            // a key whose NUL character cut it short.
            if (isKey && holdsNul(object.value())) {
                return invalid("object " + std::to_string(index) +
                               " is a dictionary key holding a NUL character");
            }
            if (visits_[slot] == Visit::NotYet) {
                return first(index, object.value());
            }
        }
        // The shared object's stored height and weight count again at this place, which is how
        // sharing shows in the unfolded weight.
        return add(walked_[slot]);
    }

    // The first visit: checks the object itself, then walks into a container.
    Result<void> first(std::uint64_t index, const binary::Object& object) {
        const auto slot = static_cast<std::size_t>(index);
        switch (object.type) {
        case binary::ObjectType::Simple:
        case binary::ObjectType::Real:
        case binary::ObjectType::Date:
        case binary::ObjectType::Data:
        case binary::ObjectType::AsciiString:
        case binary::ObjectType::Utf16String:
            break;
        case binary::ObjectType::Integer:
            // libplist keeps the low 64 bits of a 128-bit integer; only a
            // number whose high half is zero (an unsigned 64-bit one) fits.
            if (object.bodySize == 16 && binary::readBigEndian(layout_.body(object), 0, 8) != 0) {
                return invalid("object " + std::to_string(index) +
                               " is an integer that does not fit in 64 bits");
            }
            break;
        case binary::ObjectType::Uid:
        case binary::ObjectType::Set:
            // Either kind is refused on its first visit, wherever it stands in the graph.
            return invalid("object " + std::to_string(index) + " is a " +
                           (object.type == binary::ObjectType::Uid ? "UID" : "set") +
                           ", which a property list of plain values does not hold");
        case binary::ObjectType::Array:
        case binary::ObjectType::Dictionary:
            return push(index, object);
        }
        // A scalar is done at once, with height 0 and weight valueWeight, plus its body bytes for
        // strings and data.
        visits_[slot] = Visit::Done;
        walked_[slot] = Walked{0, Limits::valueWeight +
                                      (object.isString() || object.type == binary::ObjectType::Data
                                           ? object.bodySize
                                           : 0)};
        return add(walked_[slot]);
    }

    Result<void> push(std::uint64_t index, const binary::Object& object) {
        // Example with maxDepth 2: the root pushes at stack size 0 and a child container at size
        // 1, while a grandchild at size 2 would make 3 and is refused.
        if (stack_.size() + 1 > limits_.maxDepth) {
            return invalid(nestingMessage(limits_));
        }
        if (object.type == binary::ObjectType::Dictionary &&
            object.count > limits_.maxDictionaryKeys) {
            return invalid("object " + std::to_string(index) + " is " + keysMessage(limits_));
        }
        visits_[static_cast<std::size_t>(index)] = Visit::OnPath;
        const std::uint64_t references =
            object.type == binary::ObjectType::Dictionary ? 2 * object.count : object.count;
        stack_.push_back(Frame{index, object, references, 0, Walked{}});
        return {};
    }

    Result<void> leave() {
        // Copied, as pop_back destroys the frame.
        const Frame frame = stack_.back();
        stack_.pop_back();
        const auto slot = static_cast<std::size_t>(frame.index);
        visits_[slot] = Visit::Done;
        // Its height is its deepest child's plus one for itself, so an empty array has height 1.
        walked_[slot] =
            Walked{frame.sum.height + 1, saturatingAdd(frame.sum.weight, Limits::valueWeight)};
        return add(walked_[slot]);
    }

    // Adds a walked object to the container being walked (or to the whole).
    Result<void> add(const Walked& child) {
        // A shared container walked before brings its full height: reached again with 3 frames on
        // the stack and height 2, it makes 5, which is checked against maxDepth.
        if (stack_.size() + child.height > limits_.maxDepth) {
            return invalid(nestingMessage(limits_));
        }
        // The top object's totals go to whole_, since no frame is left when it finishes.
        Walked& sum = stack_.empty() ? whole_ : stack_.back().sum;
        sum.height = std::max(sum.height, child.height);
        sum.weight = saturatingAdd(sum.weight, child.weight);
        // Weights add up once per reference, so one string of 1000 bytes referenced 10 times
        // counts 10 times valueWeight plus 1000.
        if (sum.weight > maxWeight_) {
            return invalid("objects shared so often that the list unfolds to over " +
                           std::to_string(Limits::unfoldingFactor) + " times the size limit");
        }
        return {};
    }

    static std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
        std::uint64_t sum = 0;
        // Saturating at UINT64_MAX keeps a huge sum above maxWeight_ instead of wrapping to a
        // small one.
        return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
    }

    const binary::Layout& layout_;
    const Limits& limits_;
    std::vector<Visit> visits_;
    std::vector<Walked> walked_;
    std::vector<Frame> stack_;
    Walked whole_;
    std::uint64_t maxWeight_ = 0;
};

} // namespace

Result<void> checkXml(std::string_view text, const Limits& limits) {
    return XmlChecker(text, limits).run();
}

Result<void> checkBinary(std::string_view bytes, const Limits& limits) {
    // A layout that cannot be mapped fails with the reader's own error, before any walk.
    const Result<binary::Layout> layout = binary::Layout::read(bytes);
    if (!layout) {
        return layout.error();
    }
    return BinaryChecker(layout.value(), limits).run();
}

} // namespace lumin::plist::guard
