#pragma once

#include <string>
#include <vector>

namespace lumin::apps {

// `lumin defaults`, named after the phone's own: reads and changes the
// preferences domains of a device root (see PreferencesDomain).
//
//   lumin defaults [--device-root DIR] read DOMAIN [KEY]
//   lumin defaults [--device-root DIR] write DOMAIN KEY [-int|-float|-bool|-string] VALUE
//   lumin defaults [--device-root DIR] delete DOMAIN [KEY]
//
// `read` prints the dictionary, or the one value, as the phone's tool does
// (booleans as 1 and 0). A value written without a type is a string.
// `delete` without a key removes the whole domain.
//
// Takes the arguments after "defaults". Answers the exit status: 0 done, 1
// failed (the problem on standard error, naming the file), 2 wrong usage.
int runDefaultsCommand(const std::vector<std::string>& arguments);

} // namespace lumin::apps
