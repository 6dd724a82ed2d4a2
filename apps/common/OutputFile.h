#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace lumin::apps {

// Where an output of the stand-in goes, as named on its command line: a file,
// or standard output for "-".
//
// A regular file is replaced atomically (written to a temporary file in its
// folder, then renamed over it), so a program watching it never reads half a
// report or half an image; it keeps its mode, and a new file follows the
// umask. A device such as /dev/null or a FIFO is written into, never
// replaced, and a symbolic link keeps leading where it did. One of this
// process's open files (/dev/stdout, /dev/fd/N) is written to where it
// stands, as "-" is. Answers an empty string, or the problem naming the file.
std::string writeOutputFile(const std::filesystem::path& destination, std::string_view bytes);

} // namespace lumin::apps
