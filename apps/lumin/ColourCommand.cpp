#include "apps/lumin/ColourCommand.h"

#include "apps/lumin/colour/ColourRun.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <system_error>

namespace lumin::apps {
namespace {

// The library beside the tool's own folder (bin/ and lib/ side by side), found
// by its path: a name alone is looked up through the search path of whoever
// calls dlopen, which is not the tool when a sanitizer's runtime stands in
// between. Failing that, by name, as the tool's search path finds it.
void* openColourLibrary() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside =
            self.parent_path().parent_path() / "lib" / colourLibraryName;
        if (void* library = ::dlopen(beside.c_str(), RTLD_LAZY | RTLD_LOCAL)) {
            return library;
        }
    }
    return ::dlopen(colourLibraryName, RTLD_LAZY | RTLD_LOCAL);
}

// The work is in a library loaded only now, so that the other commands start
// without the image and drawing layers it needs.
int runColourFromLibrary(const ColourOptions& options) {
    void* library = openColourLibrary();
    if (!library) {
        std::fprintf(stderr, "lumin colour: cannot load %s: %s\n", colourLibraryName, ::dlerror());
        return 1;
    }
    auto* run = reinterpret_cast<int (*)(const ColourOptions&)>(::dlsym(library, colourEntryName));
    if (!run) {
        std::fprintf(stderr, "lumin colour: %s has no %s\n", colourLibraryName, colourEntryName);
        return 1;
    }
    return run(options); // the library stays loaded until the process ends
}

} // namespace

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
    command->callback([&] { exitCode = runColourFromLibrary(options); });
}

} // namespace lumin::apps
