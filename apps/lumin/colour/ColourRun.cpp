#include "apps/lumin/colour/ColourRun.h"

#include "apps/common/StandardInput.h"
#include "colour/UIColor+Lumin.h"
#include "platform/foundation/NSData.h"
#include "platform/graphics/DecodeOptions.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/uikit/UIColor.h"
#include "platform/uikit/UIImage.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumin::apps {
namespace {

using lumin::colour::UIColorLumin;

struct Components {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
};

// The shortest text that reads back as the same double.
void appendNumber(std::string& out, double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// A component in 0..1 as two upper-case hex digits of its nearest 8-bit value.
void appendHexByte(std::string& out, double component) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const double clamped = std::isnan(component) ? 0.0 : std::clamp(component, 0.0, 1.0);
    const auto byte = static_cast<unsigned>(std::lround(clamped * 255.0));
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// FILE: #RRGGBBAA  red R green G blue B alpha A
std::string plainLine(const std::string& file, const Components& c) {
    std::string line = file + ": #";
    for (double component : {c.red, c.green, c.blue, c.alpha}) {
        appendHexByte(line, component);
    }
    const std::pair<const char*, double> named[] = {
        {"  red ", c.red}, {" green ", c.green}, {" blue ", c.blue}, {" alpha ", c.alpha}};
    for (const auto& [name, value] : named) {
        line += name;
        appendNumber(line, value);
    }
    line += '\n';
    return line;
}

// {"file": F, "red": R, "green": G, "blue": B, "alpha": A}
std::string jsonLine(const std::string& file, const Components& c) {
    std::string line = "{\"file\": ";
    appendJsonString(line, file);
    const std::pair<const char*, double> named[] = {{", \"red\": ", c.red},
                                                    {", \"green\": ", c.green},
                                                    {", \"blue\": ", c.blue},
                                                    {", \"alpha\": ", c.alpha}};
    for (const auto& [name, value] : named) {
        line += name;
        appendNumber(line, value);
    }
    line += "}\n";
    return line;
}

void reportProblem(const std::string& problem) {
    std::fprintf(stderr, "lumin colour: %s\n", problem.c_str());
}

// The sampling bitmap of the dominant colour has one pixel a point; an image
// shown at a small scale could ask for far more than any image holds.
bool samplingBitmapFits(const UIImage& image) {
    const CGSize size = image.size();
    return size.width * size.height <=
           static_cast<double>(graphics::DecodeOptions::defaultMaxPixels);
}

// The bytes of standard input, up to the bound of an image file.
lumin::Result<std::vector<std::uint8_t>> readImageFromStandardInput() {
    auto read = readStandardInput(graphics::maxImageFileBytes);
    if (!read) {
        return Error{read.error().kind, "standard input: " + read.error().message};
    }
    const std::string& bytes = read.value();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The colour of one file ("-": standard input), or false when it was
// reported as unusable.
bool colourOfFile(const std::string& file, const ColourOptions& options, std::string& output) {
    lumin::Result<std::vector<std::uint8_t>> bytes =
        file == "-" ? readImageFromStandardInput() : graphics::readImageFileBytes(file);
    if (!bytes) {
        reportProblem(bytes.error().message);
        return false;
    }
    const double scale = options.scale.value_or(graphics::scaleFromFileName(file));
    // At scale 1 a mean reads every pixel at full size: decoded once, at that
    // size, rather than first small to prove the data and then again.
    const graphics::PixelSize firstDraw = !options.average && scale == 1
                                              ? graphics::PixelSize{INT_MAX, INT_MAX}
                                              : graphics::PixelSize{1, 1};
    lumin::Result<Ref<UIImage>> image =
        UIImage::fromEncodedData(NSData::from(std::move(bytes).value()), scale, firstDraw);
    if (!image) {
        reportProblem(file + ": " + image.error().message);
        return false;
    }
    if (!options.average && !samplingBitmapFits(*image.value().get())) {
        std::string message = file + ": at a scale of ";
        appendNumber(message, scale);
        reportProblem(message + " the image has more points than the 64-megapixel limit");
        return false;
    }

    Ref<UIColor> colour =
        options.average
            ? UIColorLumin::averageColorFromImage(image.value(), options.alpha)
            : UIColorLumin::dominantColorFromImage(image.value(), options.alpha, options.method);
    Components c;
    colour->getRed(&c.red, &c.green, &c.blue, &c.alpha);
    output += options.json ? jsonLine(file, c) : plainLine(file, c);
    return true;
}

} // namespace

int runColour(const ColourOptions& options) {
    bool everyFileDone = true;
    for (const std::string& file : options.files) {
        std::string line;
        if (!colourOfFile(file, options, line)) {
            everyFileDone = false;
            continue;
        }
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    std::fflush(stdout);
    return everyFileDone ? 0 : 1;
}

} // namespace lumin::apps
