#include "platform/foundation/NSProcessInfo.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

LUMIN_IMPLEMENT_CLASS(NSProcessInfo, ProcessInfo, GloballyUniqueString)

Ref<NSProcessInfo> NSProcessInfo::processInfo() {
    return ProcessInfo::send(staticClass());
}
Ref<NSString> NSProcessInfo::globallyUniqueString() const {
    return GloballyUniqueString::send(this);
}

Ref<NSProcessInfo> NSProcessInfo::processInfoImpl() {
    // One for the process, never destroyed.
    static NSProcessInfo* const info = [] {
        Ref<NSProcessInfo> made = objc::make<NSProcessInfo>();
        objc::makeImmortal(made.get());
        return made.leak();
    }();
    return Ref<NSProcessInfo>::retaining(info);
}

Ref<NSString> NSProcessInfo::globallyUniqueStringImpl() const {
    // The random part makes strings of different processes differ; the count
    // makes those of this one differ even if two random draws ever met.
    static std::atomic<std::uint64_t> calls{0};
    const std::uint64_t call = calls.fetch_add(1, std::memory_order_relaxed) + 1;

    std::array<std::uint8_t, 16> uuid{};
    arc4random_buf(uuid.data(), uuid.size()); // the C library's kernel-seeded generator
    uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0f) | 0x40); // version 4: random
    uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3f) | 0x80); // the standard variant

    char text[80];
    std::snprintf(text, sizeof text,
                  "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X-%X-%016llX",
                  uuid[0], uuid[1], uuid[2], uuid[3], uuid[4], uuid[5], uuid[6], uuid[7], uuid[8],
                  uuid[9], uuid[10], uuid[11], uuid[12], uuid[13], uuid[14], uuid[15],
                  static_cast<unsigned>(getpid()), static_cast<unsigned long long>(call));
    return NSString::from(text);
}
