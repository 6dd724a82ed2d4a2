/*
 * Implements dictionaries over an unordered map whose keys hash and compare through the objects'
 * own hash and isEqual messages. File reads go through one helper that parses a property list and
 * keeps it only if its root is a dictionary. The class message answers that object, while init
 * copies its entries into the receiver. The mutable subclass changes the same protected map in
 * place, and writes hand the whole object to the property-list writer.
 */
#include "platform/foundation/NSDictionary.h"

#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSString.h"
#include "platform/foundation/PropertyListObjects.h"
#include "platform/objc/Message.h"

LUMIN_IMPLEMENT_CLASS(NSDictionary, DictionaryWithContentsOfFile, InitWithContentsOfFile, Count,
                      ObjectForKey, AllKeys, WriteToFileAtomically, IsEqual, Hash)

Ref<NSDictionary> NSDictionary::from(lumin::foundation::ObjectMap entries) {
    auto dictionary = objc::make<NSDictionary>();
    dictionary->entries_ = std::move(entries);
    return dictionary;
}

Ref<NSDictionary> NSDictionary::dictionaryWithContentsOfFile(Borrowed<NSString> path) {
    return DictionaryWithContentsOfFile::send(staticClass(), path.get());
}
Ref<NSObject> NSDictionary::initWithContentsOfFile(Borrowed<NSString> path) {
    return InitWithContentsOfFile::send(this, path.get());
}
std::size_t NSDictionary::count() const {
    return Count::send(this);
}
Ref<NSObject> NSDictionary::objectForKey(Borrowed<NSObject> key) const {
    return ObjectForKey::send(this, key.get());
}
Ref<NSObject> NSDictionary::objectForKey(std::string_view key) const {
    return objectForKey(NSString::from(key));
}
Ref<NSArray> NSDictionary::allKeys() const {
    return AllKeys::send(this);
}
bool NSDictionary::writeToFileAtomically(Borrowed<NSString> path, bool atomically) const {
    return WriteToFileAtomically::send(this, path.get(), atomically);
}

namespace {
Ref<NSDictionary> readDictionaryFile(NSString* path) {
    if (!path) {
        return nullptr;
    }
    auto read = lumin::foundation::readPropertyListFile(path->utf8());
    // A root of another kind fails the cast and answers none, as does a file that does not read.
    return read ? objc::cast<NSDictionary>(read.value()) : nullptr;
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
    // On success the receiver itself is answered, retained, now holding the file's entries.
    entries_ = read->entries_;
    return Ref<NSObject>::retaining(this);
}

Ref<NSObject> NSDictionary::objectForKeyImpl(NSObject* key) const {
    if (!key) {
        return nullptr;
    }
    // The raw key is wrapped in a retaining Ref only so the map's ObjectHash and ObjectEqual can
    // take it; a key equal under isEqual, not necessarily the same object, is enough to match.
    auto found = entries_.find(Ref<NSObject>::retaining(key));
    return found == entries_.end() ? nullptr : found->second;
}

Ref<NSArray> NSDictionary::allKeysImpl() const {
    std::vector<Ref<NSObject>> keys;
    keys.reserve(entries_.size());
    for (const auto& [key, value] : entries_) {
        // Keys come out in the unordered map's order, which is neither sorted nor insertion order.
        keys.push_back(key);
    }
    return NSArray::from(std::move(keys));
}

// The atomically flag is unused. A null path answers false, and an empty result from the writer
// counts as success.
bool NSDictionary::writeToFileImpl(NSString* path, bool) const {
    // Every write is atomic: a reader never sees half a file.
    return path && lumin::foundation::writePropertyListFile(path->utf8(), this).empty();
}

bool NSDictionary::isEqualImpl(NSObject* other) const {
    auto dictionary = dynamic_cast<NSDictionary*>(other);
    // Equal sizes plus every key of this one found with an equal value suffice, since neither map
    // holds two keys equal to each other: {a:1,b:2} against {a:1,c:2} fails at b.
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

LUMIN_IMPLEMENT_CLASS(NSMutableDictionary, Dictionary, SetObjectForKey, RemoveObjectForKey,
                      AddEntriesFromDictionary)

Ref<NSMutableDictionary> NSMutableDictionary::dictionary() {
    return Dictionary::send(staticClass());
}
void NSMutableDictionary::setObjectForKey(Borrowed<NSObject> object, Borrowed<NSObject> key) {
    SetObjectForKey::send(this, object.get(), key.get());
}
void NSMutableDictionary::setObjectForKey(Borrowed<NSObject> object, std::string_view key) {
    setObjectForKey(object, NSString::from(key));
}
void NSMutableDictionary::removeObjectForKey(Borrowed<NSObject> key) {
    RemoveObjectForKey::send(this, key.get());
}
void NSMutableDictionary::addEntriesFromDictionary(Borrowed<NSDictionary> other) {
    AddEntriesFromDictionary::send(this, other.get());
}

Ref<NSMutableDictionary> NSMutableDictionary::dictionaryImpl() {
    return objc::make<NSMutableDictionary>();
}
void NSMutableDictionary::setObjectImpl(NSObject* object, NSObject* key) {
    if (!object || !key) {
        // A missing object or key stops the program instead of storing a null entry.
        objc::fatal("setObject:forKey: object and key must not be nothing");
    }
    // When an equal key is already present its value is replaced, but the stored key object stays.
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
        // On a shared key the other dictionary's value wins.
        entries_.insert_or_assign(key, value);
    }
}
