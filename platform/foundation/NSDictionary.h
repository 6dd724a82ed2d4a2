#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <string_view>
#include <unordered_map>

class NSArray;
class NSString;

namespace lumin::foundation {
struct ObjectHash {
    std::size_t operator()(const Ref<NSObject>& key) const { return key->hash(); }
};
struct ObjectEqual {
    bool operator()(const Ref<NSObject>& a, const Ref<NSObject>& b) const { return a->isEqual(b); }
};
using ObjectMap = std::unordered_map<Ref<NSObject>, Ref<NSObject>, ObjectHash, ObjectEqual>;
} // namespace lumin::foundation

// Objects by key, keys compared with `isEqual:`.
class NSDictionary : public NSObject {
    LUMIN_OBJECT(NSDictionary, NSObject)
public:
    static Ref<NSDictionary> from(lumin::foundation::ObjectMap entries);
    // The property list at a device path, if it reads and its root is a
    // dictionary; otherwise none.
    static Ref<NSDictionary> dictionaryWithContentsOfFile(Borrowed<NSString> path);

    // Fills a freshly allocated dictionary from a property-list file; none
    // (and the object is dropped) if the file does not read as a dictionary.
    Ref<NSObject> initWithContentsOfFile(Borrowed<NSString> path);

    std::size_t count() const;
    Ref<NSObject> objectForKey(Borrowed<NSObject> key) const;
    Ref<NSObject> objectForKey(std::string_view key) const;
    Ref<NSArray> allKeys() const;
    // Writes the dictionary as a property list; answers whether it worked.
    bool writeToFileAtomically(Borrowed<NSString> path, bool atomically) const;

    // The plain value, for C++ code (empty for none).
    const lumin::foundation::ObjectMap& entries() const { return entries_; }

protected:
    lumin::foundation::ObjectMap entries_;

private:
    static Ref<NSDictionary> withContentsOfFile(NSString* path);
    Ref<NSObject> initWithContentsOfFileImpl(NSString* path);
    std::size_t countImpl() const { return entries_.size(); }
    Ref<NSObject> objectForKeyImpl(NSObject* key) const;
    Ref<NSArray> allKeysImpl() const;
    bool writeToFileImpl(NSString* path, bool atomically) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const { return entries_.size(); }

public:
    // Its messages and named fields.
    using DictionaryWithContentsOfFile =
        objc::ClassMessage<"dictionaryWithContentsOfFile:", &NSDictionary::withContentsOfFile>;
    using InitWithContentsOfFile =
        objc::Message<"initWithContentsOfFile:", &NSDictionary::initWithContentsOfFileImpl>;
    using Count = objc::Message<"count", &NSDictionary::countImpl>;
    using ObjectForKey = objc::Message<"objectForKey:", &NSDictionary::objectForKeyImpl>;
    using AllKeys = objc::Message<"allKeys", &NSDictionary::allKeysImpl>;
    using WriteToFileAtomically =
        objc::Message<"writeToFile:atomically:", &NSDictionary::writeToFileImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSDictionary::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSDictionary::hashImpl>;
};

class NSMutableDictionary : public NSDictionary {
    LUMIN_OBJECT(NSMutableDictionary, NSDictionary)
public:
    static Ref<NSMutableDictionary> dictionary();

    void setObjectForKey(Borrowed<NSObject> object, Borrowed<NSObject> key);
    void setObjectForKey(Borrowed<NSObject> object, std::string_view key);
    void removeObjectForKey(Borrowed<NSObject> key);
    void addEntriesFromDictionary(Borrowed<NSDictionary> other);

private:
    static Ref<NSMutableDictionary> dictionaryImpl();
    void setObjectImpl(NSObject* object, NSObject* key);
    void removeObjectImpl(NSObject* key);
    void addEntriesImpl(NSDictionary* other);

public:
    // Its messages and named fields.
    using Dictionary = objc::ClassMessage<"dictionary", &NSMutableDictionary::dictionaryImpl>;
    using SetObjectForKey = objc::Message<"setObject:forKey:", &NSMutableDictionary::setObjectImpl>;
    using RemoveObjectForKey =
        objc::Message<"removeObjectForKey:", &NSMutableDictionary::removeObjectImpl>;
    using AddEntriesFromDictionary =
        objc::Message<"addEntriesFromDictionary:", &NSMutableDictionary::addEntriesImpl>;
};
