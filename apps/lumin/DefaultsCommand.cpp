#include "apps/lumin/DefaultsCommand.h"

#include "apps/common/DefaultDeviceRoot.h"
#include "apps/lumin/PreferencesDomain.h"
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

constexpr std::string_view usage =
    "usage: lumin defaults [--device-root DIR] read DOMAIN [KEY]\n"
    "       lumin defaults [--device-root DIR] write DOMAIN KEY [-int|-float|-bool|-string] "
    "VALUE\n"
    "       lumin defaults [--device-root DIR] delete DOMAIN [KEY]\n"
    "\n"
    "Reads and changes /var/mobile/Library/Preferences/DOMAIN.plist of the device root\n"
    "(default: the build's device root beside the tool). A value without a type is a string.\n";

struct ReadRequest {
    std::optional<std::string> key;
};
struct WriteRequest {
    std::string key;
    plist::Value value;
};
struct DeleteRequest {
    std::optional<std::string> key;
};
struct HelpRequest {};

struct Request {
    fs::path deviceRoot;
    std::string domain;
    std::variant<HelpRequest, ReadRequest, WriteRequest, DeleteRequest> action;
};

// A usage error, in words.
struct UsageError {
    std::string message;
};

std::optional<plist::Value> integerValue(const std::string& text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return plist::Value(number);
}

std::optional<plist::Value> realValue(const std::string& text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
        return std::nullopt;
    }
    return plist::Value(number);
}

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

// The value of `write`: a type flag and its text, or a bare text (a string).
std::variant<plist::Value, UsageError> typedValue(const std::vector<std::string>& words) {
    if (words.size() == 1) {
        return plist::Value(words[0]);
    }
    if (words.size() != 2) {
        return UsageError{"write takes DOMAIN KEY, an optional type and one VALUE"};
    }
    const std::string& type = words[0];
    const std::string& text = words[1];
    std::optional<plist::Value> value;
    if (type == "-int" || type == "-integer") {
        value = integerValue(text);
    } else if (type == "-float") {
        value = realValue(text);
    } else if (type == "-bool" || type == "-boolean") {
        value = booleanValue(text);
    } else if (type == "-string") {
        value = plist::Value(text);
    } else {
        return UsageError{"unknown type " + type + " (use -int, -float, -bool or -string)"};
    }
    if (!value) {
        return UsageError{"\"" + text + "\" is not a valid " + type.substr(1) + " value"};
    }
    return std::move(*value);
}

std::variant<Request, UsageError> parseArguments(const std::vector<std::string>& arguments) {
    Request request{.deviceRoot = defaultDeviceRoot(), .domain = {}, .action = HelpRequest{}};
    std::vector<std::string> words;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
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
        return UsageError{"which command: read, write or delete?"};
    }
    const std::string verb = words[0];
    if (words.size() < 2) {
        return UsageError{verb + " needs a DOMAIN"};
    }
    request.domain = words[1];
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
    if (verb == "write") {
        if (words.size() < 4) {
            return UsageError{"write needs DOMAIN KEY [-type] VALUE"};
        }
        auto value = typedValue(std::vector<std::string>(words.begin() + 3, words.end()));
        if (auto* problem = std::get_if<UsageError>(&value)) {
            return *problem;
        }
        request.action = WriteRequest{words[2], std::get<plist::Value>(std::move(value))};
        return request;
    }
    return UsageError{"unknown command \"" + verb + "\" (use read, write or delete)"};
}

// ---- Printing values as the phone's tool does --------------------------------

void appendNumber(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// Words of letters, digits and a few marks print bare; anything else quoted.
bool printsBare(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '.' || c == '$' || c == '/' || c == ':' ||
               c == '-' || c >= 0x80;
    });
}

void appendQuoted(std::string& out, std::string_view text) {
    if (printsBare(text)) {
        out += text;
        return;
    }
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
        out += value.asBoolean() ? "1" : "0";
        break;
    case plist::Kind::Integer:
        out += std::to_string(value.asInteger());
        break;
    case plist::Kind::UnsignedInteger:
        out += std::to_string(value.asUnsignedInteger());
        break;
    case plist::Kind::Real:
        appendNumber(out, value.asReal());
        break;
    case plist::Kind::String:
        appendQuoted(out, value.asString());
        break;
    case plist::Kind::Data: {
        static constexpr char digits[] = "0123456789abcdef";
        out += '{';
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

// A single string prints as it is, as the phone's tool prints it.
std::string valueText(const plist::Value& value) {
    if (value.isString()) {
        return value.asString() + "\n";
    }
    std::string out;
    appendValue(out, value, 0);
    return out + "\n";
}

// ---- Running -------------------------------------------------------------

int fail(const std::string& problem) {
    std::fprintf(stderr, "lumin defaults: %s\n", problem.c_str());
    return 1;
}

int runRead(const PreferencesDomain& domain, const ReadRequest& request) {
    plist::Result<plist::Dictionary> settings = domain.read();
    if (!settings) {
        return fail(settings.error().message);
    }
    std::string text;
    if (request.key) {
        const auto found = settings.value().find(*request.key);
        if (found == settings.value().end()) {
            return fail(domain.file().string() + ": no key \"" + *request.key + "\"");
        }
        text = valueText(found->second);
    } else {
        text = valueText(plist::Value(std::move(settings).value()));
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return 0;
}

int runAction(const PreferencesDomain& domain, const Request& request) {
    if (const auto* read = std::get_if<ReadRequest>(&request.action)) {
        return runRead(domain, *read);
    }
    plist::Result<void> done;
    if (const auto* write = std::get_if<WriteRequest>(&request.action)) {
        done = domain.write(write->key, write->value);
    } else if (const auto* remove = std::get_if<DeleteRequest>(&request.action)) {
        done = remove->key ? domain.removeKey(*remove->key) : domain.removeAll();
    }
    return done ? 0 : fail(done.error().message);
}

} // namespace

int runDefaultsCommand(const std::vector<std::string>& arguments) {
    auto parsed = parseArguments(arguments);
    if (const auto* problem = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "lumin defaults: %s\n%.*s", problem->message.c_str(),
                     static_cast<int>(usage.size()), usage.data());
        return 2;
    }
    const Request& request = std::get<Request>(parsed);
    if (std::holds_alternative<HelpRequest>(request.action)) {
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    plist::Result<PreferencesDomain> domain =
        PreferencesDomain::open(request.deviceRoot, request.domain);
    if (!domain) {
        return fail(domain.error().message);
    }
    return runAction(domain.value(), request);
}

} // namespace lumin::apps
