#include "platform/foundation/NSArray.h"

#include "platform/objc/ClassBuilder.h"

#include <algorithm>
#include <string>

using objc::sel;
using objc::send;

Class NSArray::staticClass() {
    static const Class cls =
        objc::registerClass<NSArray>("NSArray", NSObject::staticClass(), [](auto& c) {
            c.template method<&NSArray::countImpl>("count")
                .template method<&NSArray::objectAtIndexImpl>("objectAtIndex:")
                .template method<&NSArray::firstObjectImpl>("firstObject")
                .template method<&NSArray::lastObjectImpl>("lastObject")
                .template method<&NSArray::containsObjectImpl>("containsObject:")
                .template method<&NSArray::isEqualImpl>("isEqual:")
                .template method<&NSArray::hashImpl>("hash");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSArray)

Ref<NSArray> NSArray::from(std::vector<Ref<NSObject>> objects) {
    auto array = objc::make<NSArray>();
    array->objects_ = std::move(objects);
    return array;
}

std::size_t NSArray::count() const {
    return send<std::size_t()>(this, sel<"count">());
}
Ref<NSObject> NSArray::objectAtIndex(std::size_t index) const {
    return send<Ref<NSObject>(std::size_t)>(this, sel<"objectAtIndex:">(), index);
}
Ref<NSObject> NSArray::firstObject() const {
    return send<Ref<NSObject>()>(this, sel<"firstObject">());
}
Ref<NSObject> NSArray::lastObject() const {
    return send<Ref<NSObject>()>(this, sel<"lastObject">());
}
bool NSArray::containsObject(Borrowed<NSObject> object) const {
    return send<bool(NSObject*)>(this, sel<"containsObject:">(), object.get());
}

Ref<NSObject> NSArray::objectAtIndexImpl(std::size_t index) const {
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
    return std::any_of(objects_.begin(), objects_.end(),
                       [&](const Ref<NSObject>& item) { return item->isEqual(object); });
}
bool NSArray::isEqualImpl(NSObject* other) const {
    auto array = dynamic_cast<NSArray*>(other);
    return array && std::equal(objects_.begin(), objects_.end(), array->objects_.begin(),
                               array->objects_.end(),
                               [](const auto& a, const auto& b) { return a->isEqual(b); });
}

Class NSMutableArray::staticClass() {
    static const Class cls =
        objc::registerClass<NSMutableArray>("NSMutableArray", NSArray::staticClass(), [](auto& c) {
            c.template classMethod<&NSMutableArray::arrayImpl>("array")
                .template method<&NSMutableArray::addObjectImpl>("addObject:")
                .template method<&NSMutableArray::insertObjectImpl>("insertObject:atIndex:")
                .template method<&NSMutableArray::removeObjectImpl>("removeObject:")
                .template method<&NSMutableArray::removeAllObjectsImpl>("removeAllObjects");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSMutableArray)

Ref<NSMutableArray> NSMutableArray::array() {
    return send<Ref<NSMutableArray>()>(staticClass(), sel<"array">());
}
void NSMutableArray::addObject(Borrowed<NSObject> object) {
    send<void(NSObject*)>(this, sel<"addObject:">(), object.get());
}
void NSMutableArray::insertObjectAtIndex(Borrowed<NSObject> object, std::size_t index) {
    send<void(NSObject*, std::size_t)>(this, sel<"insertObject:atIndex:">(), object.get(), index);
}
void NSMutableArray::removeObject(Borrowed<NSObject> object) {
    send<void(NSObject*)>(this, sel<"removeObject:">(), object.get());
}
void NSMutableArray::removeAllObjects() {
    send<void()>(this, sel<"removeAllObjects">());
}

Ref<NSMutableArray> NSMutableArray::arrayImpl() {
    return objc::make<NSMutableArray>();
}
void NSMutableArray::addObjectImpl(NSObject* object) {
    if (!object) {
        objc::fatal("addObject: cannot add nothing to an array");
    }
    objects_.push_back(Ref<NSObject>::retaining(object));
}
void NSMutableArray::insertObjectImpl(NSObject* object, std::size_t index) {
    if (!object || index > objects_.size()) {
        objc::fatal("insertObject:atIndex: nothing, or an index beyond the end");
    }
    objects_.insert(objects_.begin() + static_cast<std::ptrdiff_t>(index),
                    Ref<NSObject>::retaining(object));
}
void NSMutableArray::removeObjectImpl(NSObject* object) {
    std::erase_if(objects_, [&](const Ref<NSObject>& item) { return item->isEqual(object); });
}
