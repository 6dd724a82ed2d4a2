#include "apps/lumin/ColourCommand.h"

#include "apps/lumin/colour/ColourRun.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace lumin::apps {

void addColourCommand(CLI::App& app, ColourOptions& options, int& exitCode) {
    CLI::App* command =
        app.add_subcommand("colour", "Print the colour Lumin takes from each image file");
    command->alias("color");
    CLI::Option* method =
        command
            ->add_option("--method", options.method,
                         "dominantColorFromImage:withAlpha:usingMethod: with this method: "
                         "2 the full mean (default), any other value the mid-tone mean")
            // Digits only: the number parser would wrap "-1" round to the largest method.
            ->check(CLI::Validator(
                [](const std::string& text) -> std::string {
                    const bool digits =
                        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
                    std::uint64_t value = 0;
                    const auto [end, error] =
                        std::from_chars(text.data(), text.data() + text.size(), value);
                    return digits && error == std::errc() && end == text.data() + text.size()
                               ? ""
                               : "must be a whole number from 0 to 18446744073709551615";
                },
                "UINT64"));
    command
        ->add_flag("--average", options.average,
                   "averageColorFromImage:withAlpha: (the image scaled to one pixel) instead")
        ->excludes(method);
    command->add_option("--alpha", options.alpha, "The alpha argument (default 1)")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                // The colour methods take a single-precision alpha.
                const double value = std::strtod(text.c_str(), nullptr);
                return std::isfinite(value) && std::fabs(value) <= FLT_MAX
                           ? ""
                           : "must be a number a float can hold";
            },
            "NUMBER"));
    command
        ->add_option("--scale", options.scale,
                     "The images' scale: size in points = pixels / scale (default from an "
                     "\"@2x\"/\"@3x\" suffix of the file name, else 1)")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                const double value = std::strtod(text.c_str(), nullptr);
                return std::isfinite(value) && value > 0 ? "" : "must be a positive number";
            },
            "POSITIVE"));
    command->add_flag("--json", options.json, "One JSON object per line");
    command->add_option("FILE", options.files, "PNG or JPEG image files (- for standard input)")
        ->required();
    command->footer(
        "The dominant colour keeps the colour toolkit's own rules for image files: a PNG stored "
        "as a palette (indexed), grey or grey+alpha image is refused and gives no colour (clear "
        "with the full mean, black with the mid-tone mean; --average reads it). The SpringBoard "
        "stand-in, as the phone, renders every icon as RGBA first, so such an icon is tinted "
        "there all the same.");
    command->callback([&] { exitCode = runColour(options); });
}

} // namespace lumin::apps
