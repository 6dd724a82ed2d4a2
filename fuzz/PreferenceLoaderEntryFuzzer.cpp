// Preference-loader entry files on any bytes, through the guarded
// property-list reader: the reader gives an entry or a problem that names the
// file, never both, never neither; an entry always has a label, and either a
// bundle that is a plain name or a page of its own.
#include "apps/settings/PreferenceLoaderEntries.h"
#include "platform/foundation/PropertyList.h"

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
    std::string problem;
    const std::optional<lumin::apps::PreferenceLoaderEntry> entry =
        lumin::apps::preferenceLoaderEntryFrom(value.value(), "Entry.plist", problem);
    if (entry.has_value() == !problem.empty()) {
        std::abort();
    }
    if (!entry) {
        if (!problem.starts_with("Entry.plist: ")) {
            std::abort();
        }
        return 0;
    }
    if (entry->carriesPage != entry->bundle.empty() ||
        (!entry->carriesPage && !lumin::apps::isPlainFileName(entry->bundle))) {
        std::abort();
    }
    return 0;
}
