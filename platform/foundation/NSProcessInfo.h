#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

class NSString;

// Facts about the running process.
class NSProcessInfo : public NSObject {
    LUMIN_OBJECT(NSProcessInfo, NSObject)
public:
    // The one object of the process.
    static Ref<NSProcessInfo> processInfo();

    // A string no other call returns, in this process or (with overwhelming
    // likelihood) any other: a random UUID, the process identifier and a
    // count of the calls so far. Safe from any thread.
    Ref<NSString> globallyUniqueString() const;

private:
    static Ref<NSProcessInfo> processInfoImpl();
    Ref<NSString> globallyUniqueStringImpl() const;

public:
    // Its messages and named fields.
    using ProcessInfo = objc::ClassMessage<"processInfo", &NSProcessInfo::processInfoImpl>;
    using GloballyUniqueString =
        objc::Message<"globallyUniqueString", &NSProcessInfo::globallyUniqueStringImpl>;
};
