#include "platform/foundation/NSDictionary.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/ClassBuilder.h"

using objc::sel;
using objc::send;

Class NSDictionary::staticClass() {
    static const Class cls =
        objc::registerClass<NSDictionary>("NSDictionary", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&NSDictionary::withContentsOfFile>(
                 "dictionaryWithContentsOfFile:")
                .template method<&NSDictionary::initWithContentsOfFileImpl>(
                    "initWithContentsOfFile:")
                .template method<&NSDictionary::countImpl>("count")
                .template method<&NSDictionary::objectForKeyImpl>("objectForKey:")
                .template method<&NSDictionary::allKeysImpl>("allKeys")
                .template method<&NSDictionary::writeToFileImpl>("writeToFile:atomically:")
                .template method<&NSDictionary::isEqualImpl>("isEqual:")
                .template method<&NSDictionary::hashImpl>("hash");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSDictionary)

Ref<NSDictionary> NSDictionary::from(lumin::foundation::ObjectMap entries) {
    auto dictionary = objc::make<NSDictionary>();
    dictionary->entries_ = std::move(entries);
    return dictionary;
}

Ref<NSDictionary> NSDictionary::dictionaryWithContentsOfFile(Borrowed<NSString> path) {
    return send<Ref<NSDictionary>(NSString*)>(staticClass(), sel<"dictionaryWithContentsOfFile:">(),
                                              path.get());
}
Ref<NSObject> NSDictionary::initWithContentsOfFile(Borrowed<NSString> path) {
    return send<Ref<NSObject>(NSString*)>(this, sel<"initWithContentsOfFile:">(), path.get());
}
std::size_t NSDictionary::count() const {
    return send<std::size_t()>(this, sel<"count">());
}
Ref<NSObject> NSDictionary::objectForKey(Borrowed<NSObject> key) const {
    return send<Ref<NSObject>(NSObject*)>(this, sel<"objectForKey:">(), key.get());
}
Ref<NSObject> NSDictionary::objectForKey(std::string_view key) const {
    return objectForKey(NSString::from(key));
}
Ref<NSArray> NSDictionary::allKeys() const {
    return send<Ref<NSArray>()>(this, sel<"allKeys">());
}
bool NSDictionary::writeToFileAtomically(Borrowed<NSString> path, bool atomically) const {
    return send<bool(NSString*, bool)>(this, sel<"writeToFile:atomically:">(), path.get(),
                                       atomically);
}

namespace {
Ref<NSDictionary> readDictionaryFile(NSString* path) {
    if (!path) {
        return nullptr;
    }
    return objc::cast<NSDictionary>(lumin::foundation::readPropertyListFile(path->utf8()).root);
}
} // namespace

Ref<NSDictionary> NSDictionary::withContentsOfFile(NSString* path) {
    return readDictionaryFile(path);
}

Ref<NSObject> NSDictionary::initWithContentsOfFileImpl(NSString* path) {
    Ref<NSDictionary> read = readDictionaryFile(path);
    if (!read) {
        return nullptr;
    }
    entries_ = read->entries_;
    return Ref<NSObject>::retaining(this);
}

Ref<NSObject> NSDictionary::objectForKeyImpl(NSObject* key) const {
    if (!key) {
        return nullptr;
    }
    auto found = entries_.find(Ref<NSObject>::retaining(key));
    return found == entries_.end() ? nullptr : found->second;
}

Ref<NSArray> NSDictionary::allKeysImpl() const {
    std::vector<Ref<NSObject>> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
        keys.push_back(key);
    }
    return NSArray::from(std::move(keys));
}

bool NSDictionary::writeToFileImpl(NSString* path, bool) const {
    // Every write is atomic: a reader never sees half a file.
    return path && lumin::foundation::writePropertyListFile(path->utf8(), this).empty();
}

bool NSDictionary::isEqualImpl(NSObject* other) const {
    auto dictionary = dynamic_cast<NSDictionary*>(other);
    if (!dictionary || dictionary->entries_.size() != entries_.size()) {
        return false;
    }
    for (const auto& [key, value] : entries_) {
        auto found = dictionary->entries_.find(key);
        if (found == dictionary->entries_.end() || !value->isEqual(found->second)) {
            return false;
        }
    }
    return true;
}

Class NSMutableDictionary::staticClass() {
    static const Class cls = objc::registerClass<NSMutableDictionary>(
        "NSMutableDictionary", NSDictionary::staticClass(), [](auto& c) {
            c.template classMethod<&NSMutableDictionary::dictionaryImpl>("dictionary")
                .template method<&NSMutableDictionary::setObjectImpl>("setObject:forKey:")
                .template method<&NSMutableDictionary::removeObjectImpl>("removeObjectForKey:")
                .template method<&NSMutableDictionary::addEntriesImpl>("addEntriesFromDictionary:");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSMutableDictionary)

Ref<NSMutableDictionary> NSMutableDictionary::dictionary() {
    return send<Ref<NSMutableDictionary>()>(staticClass(), sel<"dictionary">());
}
void NSMutableDictionary::setObjectForKey(Borrowed<NSObject> object, Borrowed<NSObject> key) {
    send<void(NSObject*, NSObject*)>(this, sel<"setObject:forKey:">(), object.get(), key.get());
}
void NSMutableDictionary::setObjectForKey(Borrowed<NSObject> object, std::string_view key) {
    setObjectForKey(object, NSString::from(key));
}
void NSMutableDictionary::removeObjectForKey(Borrowed<NSObject> key) {
    send<void(NSObject*)>(this, sel<"removeObjectForKey:">(), key.get());
}
void NSMutableDictionary::addEntriesFromDictionary(Borrowed<NSDictionary> other) {
    send<void(NSDictionary*)>(this, sel<"addEntriesFromDictionary:">(), other.get());
}

Ref<NSMutableDictionary> NSMutableDictionary::dictionaryImpl() {
    return objc::make<NSMutableDictionary>();
}
void NSMutableDictionary::setObjectImpl(NSObject* object, NSObject* key) {
    if (!object || !key) {
        objc::fatal("setObject:forKey: object and key must not be nothing");
    }
    entries_.insert_or_assign(Ref<NSObject>::retaining(key), Ref<NSObject>::retaining(object));
}
void NSMutableDictionary::removeObjectImpl(NSObject* key) {
    if (key) {
        entries_.erase(Ref<NSObject>::retaining(key));
    }
}
void NSMutableDictionary::addEntriesImpl(NSDictionary* other) {
    if (!other) {
        return;
    }
    for (const auto& [key, value] : other->entries()) {
        entries_.insert_or_assign(key, value);
    }
}
