#pragma once

#include "apps/lumin/ColourCommand.h"

namespace lumin::apps {

// Prints the colour of each file as `lumin colour` does; answers the exit status.
int runColour(const ColourOptions& options);

} // namespace lumin::apps
