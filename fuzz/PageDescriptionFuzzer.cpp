// Settings page descriptions on any bytes, through the guarded property-list
// reader: the reader either gives a page, whose warnings name it, or a
// problem that names it; never both, never neither.
#include "platform/foundation/PropertyList.h"
#include "platform/preferences/PageDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const lumin::Result<lumin::plist::Value> value = lumin::plist::parse(bytes);
    if (!value) {
        return 0;
    }
    const lumin::preferences::PageDescriptionRead read =
        lumin::preferences::pageDescriptionFrom(value.value(), "Root.plist");
    if (read.page.has_value() == !read.problem.empty()) {
        std::abort();
    }
    if (!read.page) {
        if (!read.problem.starts_with("Root.plist: ")) {
            std::abort();
        }
        return 0;
    }
    for (const std::string& warning : read.page->warnings) {
        if (!warning.starts_with("Root.plist: ")) {
            std::abort();
        }
    }
    return 0;
}
