#include "platform/foundation/NSObject+KeyValueCoding.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

namespace {

Ref<NSObject> valueForKeyImpl(id self, SEL, NSString* key) {
    if (!key) {
        return nullptr;
    }
    auto getter = objc::fieldGetter(self->isa(), key->utf8());
    if (!getter) {
        getter = objc::fieldGetter(self->isa(), "_" + key->utf8());
    }
    return getter ? getter(self) : nullptr;
}

// The category joins NSObject when Foundation loads.
[[maybe_unused]] const bool registered = [] {
    objc::defineMethod(NSObject::staticClass(), objc::sel<"valueForKey:">(), IMP(&valueForKeyImpl));
    return true;
}();

} // namespace

Ref<NSObject> valueForKey(const NSObject* object, Borrowed<NSString> key) {
    return objc::send<Ref<NSObject>(NSString*)>(object, objc::sel<"valueForKey:">(), key.get());
}

Ref<NSObject> valueForKey(const NSObject* object, std::string_view key) {
    return valueForKey(object, NSString::from(key));
}
