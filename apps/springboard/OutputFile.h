#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumin::apps {

// Where an output of the stand-in goes, as named on its command line: a file,
// or standard output for "-".
//
// A file is replaced atomically (written to a temporary file in its folder,
// then renamed over it), so a program watching it never reads half a report
// or half an image, and no temporary file stays behind. Answers an empty
// string, or the problem naming the file.
std::string writeOutputFile(const std::filesystem::path& destination, std::string_view bytes);

} // namespace lumin::apps
