#pragma once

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
public:
    static Class staticClass();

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
};

class NSMutableDictionary : public NSDictionary {
public:
    static Class staticClass();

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
};
