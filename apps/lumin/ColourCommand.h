#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumin::apps {

struct ColourOptions {
    std::uint64_t method = 2; // the full mean, as notifications and widgets use
    bool average = false;     // averageColorFromImage:withAlpha: instead
    float alpha = 1.0f;
    std::optional<double> scale; // none: from the file name's "@2x"/"@3x"
    bool json = false;
    std::vector<std::string> files;
};

// `lumin colour`: the colour Lumin takes from each image file, one line per
// file in argument order. A file that cannot be read or decoded is reported on
// standard error and makes the exit status 1; the others are still done.
void addColourCommand(CLI::App& app, ColourOptions& options, int& exitCode);

} // namespace lumin::apps
