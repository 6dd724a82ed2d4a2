#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <cstdint>
#include <vector>

class NSString;

// Immutable bytes.
class NSData : public NSObject {
    LUMIN_OBJECT(NSData, NSObject)
public:
    static Ref<NSData> from(std::vector<std::uint8_t> bytes);
    // The file's bytes, or none if it cannot be read (the path is a device path).
    static Ref<NSData> dataWithContentsOfFile(Borrowed<NSString> path);

    std::size_t length() const;

    // The plain value, for C++ code (empty for none).
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;

    static Ref<NSData> withContentsOfFile(NSString* path);
    std::size_t lengthImpl() const { return bytes_.size(); }
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using DataWithContentsOfFile =
        objc::ClassMessage<"dataWithContentsOfFile:", &NSData::withContentsOfFile>;
    using Length = objc::Message<"length", &NSData::lengthImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSData::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSData::hashImpl>;
};
