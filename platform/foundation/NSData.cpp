/*
 * Wraps a byte vector as an immutable object. `from` moves the bytes in, and the public calls send
 * messages that reach the private Impl methods. Equality and hashing both work on the full byte
 * contents, so equal data hash alike.
 */
#include "platform/foundation/NSData.h"

#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/ResourceLimits.h"
#include "platform/objc/Message.h"

#include <string_view>

LUMIN_IMPLEMENT_CLASS(NSData, DataWithContentsOfFile, Length, IsEqual, Hash)

Ref<NSData> NSData::from(std::vector<std::uint8_t> bytes) {
    auto data = objc::make<NSData>();
    data->bytes_ = std::move(bytes);
    return data;
}

Ref<NSData> NSData::dataWithContentsOfFile(Borrowed<NSString> path) {
    return DataWithContentsOfFile::send(staticClass(), path.get());
}
std::size_t NSData::length() const {
    return Length::send(this);
}

Ref<NSData> NSData::withContentsOfFile(NSString* path) {
    if (!path) {
        return nullptr;
    }
    // The path is mapped through the device root and read with the data-file byte limit as its
    // cap; any failed read answers none.
    lumin::foundation::RegularFileRead read = lumin::foundation::readRegularFile(
        lumin::foundation::DeviceRoot::map(path->utf8()), lumin::limits::dataFileBytes);
    if (!read) {
        return nullptr;
    }
    return from(std::move(read.bytes));
}
bool NSData::isEqualImpl(NSObject* other) const {
    auto data = dynamic_cast<NSData*>(other);
    return data && data->bytes_ == bytes_;
}
std::size_t NSData::hashImpl() const {
    // Hashes the bytes as a character view, so two objects with the same contents get the same
    // hash, matching isEqualImpl.
    return std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size()));
}
