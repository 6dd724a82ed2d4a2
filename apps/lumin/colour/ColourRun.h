#pragma once

#include "apps/lumin/ColourCommand.h"

namespace lumin::apps {

// The library that holds the colour command's work, found beside the
// platform's libraries, and its entry point.
inline constexpr const char* colourLibraryName = "liblumin_colour_command.so";
inline constexpr const char* colourEntryName = "luminRunColour";

} // namespace lumin::apps

// Prints the colour of each file as `lumin colour` does; answers the exit status.
extern "C" int luminRunColour(const lumin::apps::ColourOptions& options);
