/*
 * Implements `lumin defaults`. parseArguments turns the words after "defaults" into a Request
 * (device root, domain and one action variant) or a UsageError. runDefaultsCommand then prints
 * help, lists domains, or opens the PreferencesDomain and hands it to runAction. Values for
 * `write` are built from flag and text pairs by writeOf, itemsOf and scalarValue, and printing
 * goes through valueText and appendValue in the phone's text form with four-space indentation.
 * Writes and imports call PreferencesDomain::update with a callback that edits the settings
 * dictionary it is given; reads of Lumin's domain also print range warnings.
 */
#include "apps/lumin/DefaultsCommand.h"

#include "apps/common/CommandLine.h"
#include "apps/common/DefaultDeviceRoot.h"
#include "apps/common/StandardInput.h"
#include "platform/foundation/PreferencesDomain.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

namespace lumin::apps {
namespace {

namespace fs = std::filesystem;
using foundation::PreferencesDomain;

// Far above any preferences file, low enough that a runaway producer piped in
// cannot exhaust memory.
constexpr std::size_t maxImportBytes = std::size_t{64} * 1024 * 1024;

// Printed on standard output for -h or --help, and handed to usageFailure along with the message
// of each UsageError.
constexpr std::string_view usage =
    "usage: lumin defaults [--device-root DIR] read DOMAIN [KEY]\n"
    "       lumin defaults [--device-root DIR] read-type DOMAIN KEY\n"
    "       lumin defaults [--device-root DIR] write DOMAIN KEY VALUE\n"
    "       lumin defaults [--device-root DIR] delete DOMAIN [KEY]\n"
    "       lumin defaults [--device-root DIR] domains\n"
    "       lumin defaults [--device-root DIR] export DOMAIN FILE|-\n"
    "       lumin defaults [--device-root DIR] import DOMAIN FILE|-\n"
    "\n"
    "VALUE is a string, or one of\n"
    "  -string TEXT, -int|-integer N, -float X, -bool|-boolean YES|NO|true|false|1|0,\n"
    "  -data HEX, -date \"YYYY-MM-DD HH:MM:SS +0000\"\n"
    "  -array ITEM... | -array-add ITEM...     (an ITEM is a string or a typed value)\n"
    "  -dict KEY ITEM... | -dict-add KEY ITEM...\n"
    "\n"
    "Reads and changes /var/mobile/Library/Preferences/DOMAIN.plist of the device root\n"
    "(default: $LUMIN_DEVICE_ROOT, else the build's device root beside the tool).\n";

// Without a key, `read` prints the whole domain dictionary.
struct ReadRequest {
    std::optional<std::string> key;
};
struct ReadTypeRequest {
    std::string key;
};
// In set mode the key is replaced. In arrayAdd and dictionaryAdd the value is appended to or
// merged into what is stored; when the key is absent they store the value as set would (see
// applyWrite).
struct WriteRequest {
    enum class Mode { set, arrayAdd, dictionaryAdd };
    std::string key;
    // An Array for arrayAdd and a Dictionary for dictionaryAdd; writeOf builds it that way, and
    // applyWrite depends on it.
    plist::Value value;
    Mode mode = Mode::set;
};
struct DomainsRequest {};
struct ExportRequest {
    std::string file; // "-": standard output
};
struct ImportRequest {
    std::string file; // "-": standard input
};
struct DeleteRequest {
    std::optional<std::string> key;
};
// The starting action of every Request, so returning early from parseArguments means help.
struct HelpRequest {};

// domain stays empty for help and `domains`, which never open a domain.
struct Request {
    fs::path deviceRoot;
    std::string domain;
    std::variant<HelpRequest, ReadRequest, ReadTypeRequest, WriteRequest, DeleteRequest,
                 DomainsRequest, ExportRequest, ImportRequest>
        action;
};

// A usage error, in words.
struct UsageError {
    std::string message;
};

// The whole text must be a base-10 int64. "12" and "-3" pass; "+5", " 12", "12x", "" and anything
// beyond the int64 range (from_chars reports result_out_of_range) give none.
std::optional<plist::Value> integerValue(const std::string& text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return plist::Value(number);
}

// from_chars in general format also takes "inf" and "nan", so isfinite is what rejects them;
// "1e999" fails as out of range and "1.5" or "1e3" pass.
std::optional<plist::Value> realValue(const std::string& text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return plist::Value(number);
}

// Compares lower-cased, so "YES", "True" and "no" all work; "", "2" and "y" give none.
std::optional<plist::Value> booleanValue(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (text == "true" || text == "yes" || text == "1") {
        return plist::Value(true);
    }
    if (text == "false" || text == "no" || text == "0") {
        return plist::Value(false);
    }
    return std::nullopt;
}

// Hex digits, two a byte, as the phone's -data takes them.
std::optional<plist::Value> dataValue(const std::string& text) {
    // An odd length cannot make whole bytes, so "abc" fails; "" passes and gives empty data.
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    plist::Data bytes;
    // Each step reads exactly two characters in base 16, so "0aFF" gives the bytes 0x0a and 0xff.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t byte = 0;
        const char* pair = text.data() + i;
        const auto [end, error] = std::from_chars(pair, pair + 2, byte, 16);
        // from_chars would take a sign; a byte is two digits, nothing else.
        if (error != std::errc() || end != pair + 2 || pair[0] == '-' || pair[0] == '+') {
            return std::nullopt;
        }
        bytes.push_back(byte);
    }
    return plist::Value(std::move(bytes));
}

// "YYYY-MM-DD HH:MM:SS +0000" (as `read` prints a date) or "YYYY-MM-DDTHH:MM:SSZ".
std::optional<plist::Value> dateValue(const std::string& text) {
    std::tm utc{};
    // strptime returns where the match stopped. A null pointer, or one not at the terminating NUL
    // (trailing text), sends the text to the second format, tried on a reset tm.
    const char* end = strptime(text.c_str(), "%Y-%m-%d %H:%M:%S +0000", &utc);
    if (!end || *end) {
        utc = {};
        end = strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    }
    if (!end || *end) {
        return std::nullopt;
    }
    // timegm reads the fields as UTC. Subtracting 978307200 moves the count to 2001-01-01, so
    // "2001-01-01 00:00:00 +0000" becomes 0.
    const std::time_t seconds = timegm(&utc);
    return plist::Value(plist::Date{static_cast<double>(seconds) - 978307200.0});
}

// Only the scalar flags. -array and -dict are not among them, so an item can never be a nested
// array or dictionary.
bool isScalarType(std::string_view word) {
    static constexpr std::string_view types[] = {"-int",     "-integer", "-float", "-bool",
                                                 "-boolean", "-string",  "-data",  "-date"};
    return std::find(std::begin(types), std::end(types), word) != std::end(types);
}

// One typed value: `type` one of isScalarType's.
std::variant<plist::Value, UsageError> scalarValue(const std::string& type,
                                                   const std::string& text) {
    // Callers pass only isScalarType flags, so the last branch is -string, which keeps the text as
    // it is and cannot fail.
    std::optional<plist::Value> value;
    if (type == "-int" || type == "-integer") {
        value = integerValue(text);
    } else if (type == "-float") {
        value = realValue(text);
    } else if (type == "-bool" || type == "-boolean") {
        value = booleanValue(text);
    } else if (type == "-data") {
        value = dataValue(text);
    } else if (type == "-date") {
        value = dateValue(text);
    } else {
        value = plist::Value(text);
    }
    if (!value) {
        // substr(1) drops the dash: "-int" with "x" gives "\"x\" is not a valid int value".
        return UsageError{"\"" + text + "\" is not a valid " + type.substr(1) + " value"};
    }
    return std::move(*value);
}

// The items of -array and -dict: each a bare string or a type flag and its text.
std::variant<plist::Array, UsageError> itemsOf(const std::vector<std::string>& words,
                                               std::size_t from) {
    plist::Array items;
    // Starts at index `from`. A type flag uses the following word as well, hence the extra ++i at
    // the end of that branch.
    for (std::size_t i = from; i < words.size(); ++i) {
        if (!isScalarType(words[i])) {
            // A dash followed by a non-digit is an unknown flag, but "-5" or a lone "-" stays a
            // string item. For example, ["-5", "-int", "7"] gives the string "-5" and the integer
            // 7.
            if (words[i].starts_with('-') && words[i].size() > 1 &&
                !std::isdigit(static_cast<unsigned char>(words[i][1]))) {
                return UsageError{"unknown type " + words[i] +
                                  " (an item takes -string, -int, -float, -bool, -data or -date)"};
            }
            items.emplace_back(words[i]);
            continue;
        }
        // A type flag that is the last word has no text to read.
        if (i + 1 == words.size()) {
            return UsageError{words[i] + " needs a value"};
        }
        auto item = scalarValue(words[i], words[i + 1]);
        if (auto* problem = std::get_if<UsageError>(&item)) {
            return *problem;
        }
        items.push_back(std::get<plist::Value>(std::move(item)));
        ++i;
    }
    return items;
}

// The value of `write`: a type flag and what it takes, or a bare text (a
// string).
std::variant<WriteRequest, UsageError> writeOf(std::string key,
                                               const std::vector<std::string>& words) {
    // words always has at least one element here, because parseArguments calls writeOf only when
    // the command has four or more words.
    WriteRequest request{.key = std::move(key), .value = {}, .mode = WriteRequest::Mode::set};
    const std::string& type = words[0];
    const bool array = type == "-array" || type == "-array-add";
    const bool dictionary = type == "-dict" || type == "-dict-add";
    if (array || dictionary) {
        auto items = itemsOf(words, 1);
        if (auto* problem = std::get_if<UsageError>(&items)) {
            return *problem;
        }
        plist::Array& list = std::get<plist::Array>(items);
        if (array) {
            request.value = plist::Value(std::move(list));
            request.mode =
                type == "-array" ? WriteRequest::Mode::set : WriteRequest::Mode::arrayAdd;
            return request;
        }
        // -dict items are flat KEY VALUE pairs, so an odd count cannot pair up; "-dict a 1 b" is
        // refused.
        if (list.size() % 2 != 0) {
            return UsageError{type + " takes KEY VALUE pairs"};
        }
        plist::Dictionary entries;
        for (std::size_t i = 0; i < list.size(); i += 2) {
            // A key must be a plain string item. "-dict -int 3 x" is refused, since the item "-int
            // 3" becomes an integer.
            if (!list[i].isString()) {
                return UsageError{type + " takes string keys"};
            }
            // If a key repeats, the later value wins, because insert_or_assign replaces the
            // earlier one.
            entries.insert_or_assign(list[i].asString(), std::move(list[i + 1]));
        }
        request.value = plist::Value(std::move(entries));
        request.mode =
            type == "-dict" ? WriteRequest::Mode::set : WriteRequest::Mode::dictionaryAdd;
        return request;
    }
    // A word that starts like a flag is taken for a type; a number is a string.
    const bool looksLikeType = type.starts_with('-') && type.size() > 1 &&
                               !std::isdigit(static_cast<unsigned char>(type[1]));
    // A lone word that does not look like a flag is stored as a string. "hello" and "-3" are both
    // stored as text, while a lone "-int" falls through to the word-count check below.
    if (words.size() == 1 && !looksLikeType) {
        request.value = plist::Value(type);
        return request;
    }
    if (!isScalarType(type)) {
        return UsageError{"unknown type " + type +
                          " (use -string, -int, -float, -bool, -data, -date, -array, "
                          "-array-add, -dict or -dict-add)"};
    }
    // Exactly a flag and one text. "-int 1 2" is refused rather than dropping the extra word.
    if (words.size() != 2) {
        return UsageError{"write takes DOMAIN KEY, a type and one VALUE"};
    }
    auto value = scalarValue(type, words[1]);
    if (auto* problem = std::get_if<UsageError>(&value)) {
        return *problem;
    }
    request.value = std::get<plist::Value>(std::move(value));
    return request;
}

std::variant<Request, UsageError> parseArguments(const std::vector<std::string>& arguments) {
    // deviceRoot starts from defaultDeviceRoot and ends as the last --device-root given. action
    // stays HelpRequest until a verb sets it.
    Request request{.deviceRoot = defaultDeviceRoot(), .domain = {}, .action = HelpRequest{}};
    std::vector<std::string> words;
    // Options may stand anywhere among the words. Everything else is kept, in order, as the
    // command's words.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help wins wherever it appears, even after words that would be errors.
        if (argument == "-h" || argument == "--help") {
            return request;
        }
        if (argument == "--device-root") {
            if (i + 1 == arguments.size()) {
                return UsageError{"--device-root needs a folder"};
            }
            request.deviceRoot = arguments[++i];
        } else if (argument.starts_with("--device-root=")) {
            request.deviceRoot = argument.substr(std::string_view("--device-root=").size());
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) {
        return UsageError{"which command: read, read-type, write, delete, domains, export or "
                          "import?"};
    }
    // Taken by value, so the comparisons and messages below use a verb that stays fixed while
    // request is being filled.
    const std::string verb = words[0];
    if (verb == "domains") {
        if (words.size() != 1) {
            return UsageError{"domains takes nothing more, not \"" + words[1] + "\""};
        }
        request.action = DomainsRequest{};
        return request;
    }
    static constexpr std::string_view verbs[] = {"read",   "read-type", "write",
                                                 "delete", "export",    "import"};
    if (std::find(std::begin(verbs), std::end(verbs), verb) == std::end(verbs)) {
        return UsageError{"unknown command \"" + verb +
                          "\" (use read, read-type, write, delete, domains, export or import)"};
    }
    if (words.size() < 2) {
        return UsageError{verb + " needs a DOMAIN"};
    }
    request.domain = words[1];
    // words[2] is the optional KEY of `read` and `delete`.
    auto optionalKey = [&]() -> std::optional<std::string> {
        return words.size() > 2 ? std::optional(words[2]) : std::nullopt;
    };
    if (verb == "read" || verb == "delete") {
        if (words.size() > 3) {
            return UsageError{verb + " takes DOMAIN and at most one KEY"};
        }
        if (verb == "read") {
            request.action = ReadRequest{optionalKey()};
        } else {
            request.action = DeleteRequest{optionalKey()};
        }
        return request;
    }
    if (verb == "read-type" || verb == "export" || verb == "import") {
        if (words.size() != 3) {
            return UsageError{verb + (verb == "read-type" ? " takes DOMAIN KEY"
                                                          : " takes DOMAIN and FILE (or -)")};
        }
        if (verb == "read-type") {
            request.action = ReadTypeRequest{words[2]};
        } else if (verb == "export") {
            request.action = ExportRequest{words[2]};
        } else {
            request.action = ImportRequest{words[2]};
        }
        return request;
    }
    // Only `write` reaches this point; it needs a DOMAIN, a KEY and at least one word for the
    // value.
    if (words.size() < 4) {
        return UsageError{"write needs DOMAIN KEY [-type] VALUE"};
    }
    // The words after the key go to writeOf as a vector of their own, so index 0 there is the type
    // flag or the bare value.
    auto write = writeOf(words[2], std::vector<std::string>(words.begin() + 3, words.end()));
    if (auto* problem = std::get_if<UsageError>(&write)) {
        return *problem;
    }
    request.action = std::get<WriteRequest>(std::move(write));
    return request;
}

// ---- Printing values as the phone's tool does --------------------------------

void appendNumber(std::string& out, double value) {
    // 32 characters hold the shortest round-trip text of any double. to_chars writes no
    // terminator, so result.ptr marks the end of the append.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// Words of ASCII letters, digits and "_" print bare, as the phone prints
// them; anything else ("my-key", "0.5", "-1", "a b") is quoted.
bool printsBare(std::string_view text) {
    // The c < 0x80 test keeps non-ASCII bytes out of bare words whatever the locale. An empty text
    // is not bare and prints as "".
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c < 0x80 && std::isalnum(c)) || c == '_';
    });
}

void appendQuoted(std::string& out, std::string_view text) {
    if (printsBare(text)) {
        out += text;
        return;
    }
    // Only quote, backslash, newline and tab are escaped; every other byte is copied as it is.
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    out += '"';
}

void appendDate(std::string& out, plist::Date date) {
    // Property-list dates count from 2001-01-01, 978307200 seconds after 1970.
    const auto seconds = static_cast<std::time_t>(std::floor(date.secondsSince2001 + 978307200.0));
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    // The quotes belong to the format, for dates inside lists and dictionaries; valueText strips
    // them when a date is printed alone.
    std::strftime(text, sizeof text, "\"%Y-%m-%d %H:%M:%S +0000\"", &utc);
    out += text;
}

void appendValue(std::string& out, const plist::Value& value, int depth);

void appendIndent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void appendValue(std::string& out, const plist::Value& value, int depth) {
    switch (value.kind()) {
    case plist::Kind::Boolean:
        // Booleans print bare as 1 or 0. Numbers go through appendQuoted, so 5 prints bare, while
        // -1 and 0.5 are quoted because '-' and '.' are not bare characters.
        out += value.asBoolean() ? "1" : "0";
        break;
    case plist::Kind::Integer:
        appendQuoted(out, std::to_string(value.asInteger()));
        break;
    case plist::Kind::UnsignedInteger:
        appendQuoted(out, std::to_string(value.asUnsignedInteger()));
        break;
    case plist::Kind::Real: {
        std::string number;
        appendNumber(number, value.asReal());
        appendQuoted(out, number);
        break;
    }
    case plist::Kind::String:
        appendQuoted(out, value.asString());
        break;
    case plist::Kind::Data: {
        static constexpr char digits[] = "0123456789abcdef";
        out += '{';
        // For example, two bytes 0x0a and 0xff print as {length = 2, bytes = 0x0aff}, in lowercase
        // hex with the high nibble first.
        out += "length = " + std::to_string(value.asData().size()) + ", bytes = 0x";
        for (const std::uint8_t byte : value.asData()) {
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
        out += '}';
        break;
    }
    case plist::Kind::Date:
        appendDate(out, value.asDate());
        break;
    case plist::Kind::Array: {
        // Each item sits on its own line one level deeper, with commas between items but none
        // after the last. The closing parenthesis is at the caller's depth.
        out += "(\n";
        const plist::Array& items = value.asArray();
        for (std::size_t i = 0; i < items.size(); ++i) {
            appendIndent(out, depth + 1);
            appendValue(out, items[i], depth + 1);
            out += i + 1 < items.size() ? ",\n" : "\n";
        }
        appendIndent(out, depth);
        out += ')';
        break;
    }
    case plist::Kind::Dictionary:
        out += "{\n";
        // Entries print in the dictionary's own iteration order. Every entry, the last included,
        // ends with ";".
        for (const auto& [key, item] : value.asDictionary()) {
            appendIndent(out, depth + 1);
            appendQuoted(out, key);
            out += " = ";
            appendValue(out, item, depth + 1);
            out += ";\n";
        }
        appendIndent(out, depth);
        out += '}';
        break;
    }
}

// One value alone prints as it is (a string, a number, a date without
// quotes), as the phone's tool prints it; in a list or dictionary it is
// quoted where needed.
std::string valueText(const plist::Value& value) {
    // Strings, integers, reals and dates print raw. Booleans, data, arrays and dictionaries go to
    // appendValue, so a boolean alone prints 1 or 0. Every result ends in a newline.
    std::string out;
    switch (value.kind()) {
    case plist::Kind::String:
        out = value.asString();
        break;
    case plist::Kind::Integer:
        out = std::to_string(value.asInteger());
        break;
    case plist::Kind::UnsignedInteger:
        out = std::to_string(value.asUnsignedInteger());
        break;
    case plist::Kind::Real:
        appendNumber(out, value.asReal());
        break;
    case plist::Kind::Date:
        appendDate(out, value.asDate());
        // Drops the first and last characters, the quotes that appendDate writes.
        out = out.substr(1, out.size() - 2);
        break;
    default:
        appendValue(out, value, 0);
    }
    return out + "\n";
}

// What `read-type` says of a value, in the phone's words.
std::string_view typeName(const plist::Value& value) {
    switch (value.kind()) {
    case plist::Kind::Boolean:
        return "boolean";
    case plist::Kind::Integer:
    case plist::Kind::UnsignedInteger:
        return "integer";
    case plist::Kind::Real:
        return "float";
    case plist::Kind::String:
        return "string";
    case plist::Kind::Data:
        return "data";
    case plist::Kind::Date:
        return "date";
    case plist::Kind::Array:
        return "array";
    case plist::Kind::Dictionary:
        return "dictionary";
    }
    return "unknown";
}

// Lumin's domain: values its settings pane never writes, which the tweak
// then reads as they are. Stored as asked (the tool stores what it is
// told), but said on reading.
constexpr std::string_view luminDomain = "diva.norvale.luminprefs";

// Booleans count as 1 or 0, so an appearanceStyle of true passes its check. Strings, dates and
// containers give none and are always reported.
std::optional<double> numberOf(const plist::Value& value) {
    switch (value.kind()) {
    case plist::Kind::Boolean:
        return value.asBoolean() ? 1 : 0;
    case plist::Kind::Integer:
        return static_cast<double>(value.asInteger());
    case plist::Kind::UnsignedInteger:
        return static_cast<double>(value.asUnsignedInteger());
    case plist::Kind::Real:
        return value.asReal();
    default:
        return std::nullopt;
    }
}

std::vector<std::string> luminWarnings(const plist::Dictionary& settings) {
    std::vector<std::string> warnings;
    if (const auto found = settings.find("colorAlpha"); found != settings.end()) {
        const std::optional<double> alpha = numberOf(found->second);
        // The negated range test also reports NaN, which fails both comparisons.
        if (!alpha || !(*alpha >= 0 && *alpha <= 10)) {
            // valueText is cut to 40 characters so a large value cannot flood the line; the
            // newlines it may hold are removed below.
            warnings.push_back("colorAlpha is " + valueText(found->second).substr(0, 40) +
                               " where the settings pane writes a number from 0 to 10");
        }
    }
    if (const auto found = settings.find("appearanceStyle"); found != settings.end()) {
        const std::optional<double> style = numberOf(found->second);
        // 2 or 0.5 are reported; 1.0 and false are not.
        if (!style || (*style != 0 && *style != 1)) {
            warnings.push_back("appearanceStyle is " + valueText(found->second).substr(0, 40) +
                               " where the settings pane writes 0 or 1");
        }
    }
    for (std::string& warning : warnings) {
        std::erase(warning, '\n');
    }
    return warnings;
}

// ---- Running -------------------------------------------------------------

int fail(const std::string& problem) {
    std::fprintf(stderr, "lumin defaults: %s\n", problem.c_str());
    return 1;
}

// Flushed at once, so the output is complete even if the process ends abruptly afterwards.
int print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}

int runRead(const PreferencesDomain& domain, const ReadRequest& request) {
    lumin::Result<plist::Dictionary> settings = domain.read();
    if (!settings) {
        return fail(settings.error().message);
    }
    // Warnings go to standard error before the value is printed, so standard output holds only the
    // value.
    if (domain.name() == luminDomain) {
        for (const std::string& warning : luminWarnings(settings.value())) {
            std::fprintf(stderr, "lumin defaults: warning: %s: %s\n", domain.file().c_str(),
                         warning.c_str());
        }
    }
    if (!request.key) {
        // With no key, the whole dictionary prints as one value, in braces.
        return print(valueText(plist::Value(std::move(settings).value())));
    }
    const auto found = settings.value().find(*request.key);
    if (found == settings.value().end()) {
        return fail(domain.file().string() + ": no key \"" + *request.key + "\"");
    }
    return print(valueText(found->second));
}

int runReadType(const PreferencesDomain& domain, const ReadTypeRequest& request) {
    lumin::Result<plist::Dictionary> settings = domain.read();
    if (!settings) {
        return fail(settings.error().message);
    }
    const auto found = settings.value().find(request.key);
    if (found == settings.value().end()) {
        return fail(domain.file().string() + ": no key \"" + request.key + "\"");
    }
    return print("Type is " + std::string(typeName(found->second)) + "\n");
}

// A set, or an add to a missing key, stores the value as it is, so -array-add on a missing key
// creates the array. Adds to a key of another type fail without changing anything.
lumin::Result<void> applyWrite(plist::Dictionary& settings, const WriteRequest& write) {
    const auto found = settings.find(write.key);
    if (write.mode == WriteRequest::Mode::set || found == settings.end()) {
        settings.insert_or_assign(write.key, write.value);
        return {};
    }
    if (write.mode == WriteRequest::Mode::arrayAdd) {
        if (!found->second.isArray()) {
            return lumin::invalid("\"" + write.key + "\" is a " +
                                  std::string(typeName(found->second)) +
                                  ", not an array: -array-add cannot add to it");
        }
        // The new items are appended after the existing ones, in the order they were given.
        for (const plist::Value& item : write.value.asArray()) {
            found->second.asArray().push_back(item);
        }
        return {};
    }
    if (!found->second.isDictionary()) {
        return lumin::invalid("\"" + write.key + "\" is a " + std::string(typeName(found->second)) +
                              ", not a dictionary: -dict-add cannot add to it");
    }
    // Keys that already exist in the stored dictionary are replaced; the others are kept.
    for (const auto& [key, item] : write.value.asDictionary()) {
        found->second.asDictionary().insert_or_assign(key, item);
    }
    return {};
}

int runDomains(const fs::path& deviceRoot) {
    // Opens a domain named "any" only to learn the preferences folder from its file path; nothing
    // is read from it.
    lumin::Result<PreferencesDomain> any = PreferencesDomain::open(deviceRoot, "any");
    if (!any) {
        return fail(any.error().message);
    }
    const fs::path folder = any.value().file().parent_path();
    std::vector<std::string> names;
    std::error_code error;
    // The walk stops at the first error. A folder that does not exist counts as no domains, and an
    // empty line is printed.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".plist") {
            names.push_back(it->path().stem().string());
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        return fail(folder.string() + ": " + error.message());
    }
    std::sort(names.begin(), names.end());
    std::string line;
    for (const std::string& name : names) {
        // The names are sorted and joined with ", " on one line, as in "a, b, c".
        line += (line.empty() ? "" : ", ") + name;
    }
    return print(line + "\n");
}

int runExport(const PreferencesDomain& domain, const ExportRequest& request) {
    lumin::Result<plist::Dictionary> settings = domain.read();
    if (!settings) {
        return fail(settings.error().message);
    }
    const plist::Value root(std::move(settings).value());
    // "-" prints XML on standard output; any other name is written as a file through
    // writeFileAtomically.
    if (request.file != "-") {
        lumin::Result<void> written = plist::writeFileAtomically(request.file, root);
        return written ? 0 : fail(written.error().message);
    }
    lumin::Result<std::string> xml = plist::toXml(root);
    return xml ? print(xml.value()) : fail(xml.error().message);
}

// The whole dictionary to import, read through the guarded reader; nothing
// is replaced unless it all reads.
lumin::Result<plist::Dictionary> importedDictionary(const std::string& file) {
    if (file != "-") {
        return plist::readDictionaryFile(file);
    }
    // Capped at maxImportBytes, so input that does not end cannot grow memory without limit.
    auto read = readStandardInput(maxImportBytes);
    if (!read) {
        return lumin::invalid("standard input: " + read.error().message);
    }
    lumin::Result<plist::Value> parsed = plist::parse(read.value());
    if (!parsed) {
        // Keeps the error kind from parse and only prefixes where the text came from.
        return lumin::Error{parsed.error().kind, "standard input: " + parsed.error().message};
    }
    if (!parsed.value().isDictionary()) {
        return lumin::invalid("standard input: the root is a " +
                              std::string(typeName(parsed.value())) + ", not a dictionary");
    }
    return std::move(parsed.value().asDictionary());
}

int runAction(const PreferencesDomain& domain, const Request& request) {
    if (const auto* read = std::get_if<ReadRequest>(&request.action)) {
        return runRead(domain, *read);
    }
    if (const auto* readType = std::get_if<ReadTypeRequest>(&request.action)) {
        return runReadType(domain, *readType);
    }
    if (const auto* exported = std::get_if<ExportRequest>(&request.action)) {
        return runExport(domain, *exported);
    }
    lumin::Result<void> done;
    if (const auto* write = std::get_if<WriteRequest>(&request.action)) {
        done = domain.update(
            [&](plist::Dictionary& settings) { return applyWrite(settings, *write); });
    } else if (const auto* imported = std::get_if<ImportRequest>(&request.action)) {
        // Read and checked before update is called, so a bad import file leaves the domain as it
        // was.
        lumin::Result<plist::Dictionary> replacement = importedDictionary(imported->file);
        if (!replacement) {
            return fail(replacement.error().message);
        }
        // Replaces the whole dictionary, so keys missing from the import are dropped, not kept.
        done = domain.update([&](plist::Dictionary& settings) -> lumin::Result<void> {
            settings = std::move(replacement).value();
            return {};
        });
    } else if (const auto* remove = std::get_if<DeleteRequest>(&request.action)) {
        // With a key only that key is removed; without one, removeAll removes the whole domain.
        done = remove->key ? domain.removeKey(*remove->key) : domain.removeAll();
    }
    return done ? 0 : fail(done.error().message);
}

} // namespace

// Help and `domains` return before any domain is opened, since neither has a DOMAIN. Usage errors
// go to usageFailure with the command name and the usage text.
int runDefaultsCommand(const std::vector<std::string>& arguments) {
    auto parsed = parseArguments(arguments);
    if (const auto* problem = std::get_if<UsageError>(&parsed)) {
        return usageFailure("defaults", problem->message, usage);
    }
    const Request& request = std::get<Request>(parsed);
    if (std::holds_alternative<HelpRequest>(request.action)) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (std::holds_alternative<DomainsRequest>(request.action)) {
        return runDomains(request.deviceRoot);
    }
    lumin::Result<PreferencesDomain> domain =
        PreferencesDomain::open(request.deviceRoot, request.domain);
    if (!domain) {
        return fail(domain.error().message);
    }
    return runAction(domain.value(), request);
}

} // namespace lumin::apps
