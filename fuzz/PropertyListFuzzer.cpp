// The guarded property-list reader on any bytes: XML, binary, OpenStep or none.
// Whatever it accepts and can write must read back, and write the same again
// (the first write may round a date to whole seconds; later ones change
// nothing).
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
    const lumin::Result<std::string> xml = lumin::plist::toXml(value.value());
    if (xml) {
        const lumin::Result<lumin::plist::Value> again = lumin::plist::parse(xml.value());
        if (!again) {
            std::abort();
        }
        const lumin::Result<std::string> rewritten = lumin::plist::toXml(again.value());
        if (!rewritten || rewritten.value() != xml.value()) {
            std::abort();
        }
    }
    return 0;
}
