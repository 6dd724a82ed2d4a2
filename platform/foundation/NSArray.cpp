/*
 * Implements the immutable and mutable arrays over one shared vector of references. Each public
 * method sends its message through the objc::Message type bound to the matching Impl method, and
 * the Impl methods do the work on objects_. Containment, equality and removal all compare elements
 * with isEqual, not by identity.
 */
#include "platform/foundation/NSArray.h"

#include "platform/objc/Message.h"

#include <algorithm>
#include <string>

LUMIN_IMPLEMENT_CLASS(NSArray, Count, ObjectAtIndex, FirstObject, LastObject, ContainsObject,
                      IsEqual, Hash)

Ref<NSArray> NSArray::from(std::vector<Ref<NSObject>> objects) {
    auto array = objc::make<NSArray>();
    array->objects_ = std::move(objects);
    return array;
}

std::size_t NSArray::count() const {
    return Count::send(this);
}
Ref<NSObject> NSArray::objectAtIndex(std::size_t index) const {
    return ObjectAtIndex::send(this, index);
}
Ref<NSObject> NSArray::firstObject() const {
    return FirstObject::send(this);
}
Ref<NSObject> NSArray::lastObject() const {
    return LastObject::send(this);
}
bool NSArray::containsObject(Borrowed<NSObject> object) const {
    return ContainsObject::send(this, object.get());
}

Ref<NSObject> NSArray::objectAtIndexImpl(std::size_t index) const {
    // Valid indexes run from 0 to size minus 1, so for three objects, index 3 is fatal.
    if (index >= objects_.size()) {
        objc::fatal("objectAtIndex: index " + std::to_string(index) + " beyond bounds of " +
                    std::to_string(objects_.size()));
    }
    return objects_[index];
}
Ref<NSObject> NSArray::firstObjectImpl() const {
    return objects_.empty() ? nullptr : objects_.front();
}
Ref<NSObject> NSArray::lastObjectImpl() const {
    return objects_.empty() ? nullptr : objects_.back();
}
bool NSArray::containsObjectImpl(NSObject* object) const {
    // A distinct object that is equal to an element counts as contained.
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const Ref<NSObject>& item) { return item->isEqual(object); });
}
bool NSArray::isEqualImpl(NSObject* other) const {
    auto array = dynamic_cast<NSArray*>(other);
    // The four-iterator form of std::equal also compares lengths, so [a,b] is not equal to
    // [a,b,c]. Anything that is not an array fails the cast and is unequal.
    return array && std::equal(objects_.begin(), objects_.end(), array->objects_.begin(),
                               array->objects_.end(),
                               [](const auto& a, const auto& b) { return a->isEqual(b); });
}

LUMIN_IMPLEMENT_CLASS(NSMutableArray, Array, AddObject, InsertObjectAtIndex, RemoveObject,
                      RemoveAllObjects)

Ref<NSMutableArray> NSMutableArray::array() {
    return Array::send(staticClass());
}
void NSMutableArray::addObject(Borrowed<NSObject> object) {
    AddObject::send(this, object.get());
}
void NSMutableArray::insertObjectAtIndex(Borrowed<NSObject> object, std::size_t index) {
    InsertObjectAtIndex::send(this, object.get(), index);
}
void NSMutableArray::removeObject(Borrowed<NSObject> object) {
    RemoveObject::send(this, object.get());
}
void NSMutableArray::removeAllObjects() {
    RemoveAllObjects::send(this);
}

Ref<NSMutableArray> NSMutableArray::arrayImpl() {
    return objc::make<NSMutableArray>();
}
void NSMutableArray::addObjectImpl(NSObject* object) {
    if (!object) {
        objc::fatal("addObject: cannot add nothing to an array");
    }
    // The array takes its own reference to the borrowed object, so the caller's handle may go
    // away.
    objects_.push_back(Ref<NSObject>::retaining(object));
}
void NSMutableArray::insertObjectImpl(NSObject* object, std::size_t index) {
    // An index equal to the count is allowed and appends. With two objects, index 2 adds at the
    // end and index 3 is fatal.
    if (!object || index > objects_.size()) {
        objc::fatal("insertObject:atIndex: nothing, or an index beyond the end");
    }
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index),
                    Ref<NSObject>::retaining(object));
}
void NSMutableArray::removeObjectImpl(NSObject* object) {
    // Every equal element goes, not only the first: removing x from [x,y,x] leaves [y].
    std::erase_if(objects_, [&](const Ref<NSObject>& item) { return item->isEqual(object); });
}
