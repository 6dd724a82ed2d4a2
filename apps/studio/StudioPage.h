#pragma once

#include <string_view>

namespace lumin::apps {

// The studio's page: plain files kept in apps/studio/page and built into the
// program, so that it serves them from no path on the machine.
struct StudioPageFile {
    std::string_view path; // "/", "/studio.css", "/studio.js"
    std::string_view contentType;
    std::string_view text;
};

// The file served at `path`; none for any other path.
const StudioPageFile* studioPageFile(std::string_view path);

} // namespace lumin::apps
