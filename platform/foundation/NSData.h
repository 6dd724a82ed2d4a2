#pragma once

#include "platform/objc/NSObject.h"

#include <cstdint>
#include <vector>

class NSString;

// Immutable bytes.
class NSData : public NSObject {
public:
    static Class staticClass();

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
};
