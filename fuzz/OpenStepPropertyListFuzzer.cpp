// The OpenStep property-list reader on any bytes. Whatever it accepts is
// within the limits and, where XML can carry it, reads back from its XML as
// the same value: strings and data, arrays and dictionaries, unchanged.
#include "platform/foundation/OpenStepPropertyList.h"
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lumin::Result<lumin::plist::Value> value = lumin::plist::parseOpenStep(text);
    if (!value) {
        if (value.error().message.empty()) {
            std::abort();
        }
        return 0;
    }
    const lumin::Result<std::string> xml = lumin::plist::toXml(value.value());
    if (xml) {
        const lumin::Result<lumin::plist::Value> again = lumin::plist::parse(xml.value());
        if (!again || !(again.value() == value.value())) {
            std::abort();
        }
    }
    return 0;
}
