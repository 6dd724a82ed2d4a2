#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <vector>

// An ordered list of objects.
class NSArray : public NSObject {
    LUMIN_OBJECT(NSArray, NSObject)
public:
    static Ref<NSArray> from(std::vector<Ref<NSObject>> objects);

    std::size_t count() const;
    // The object at the index; an index out of range is a programming error.
    Ref<NSObject> objectAtIndex(std::size_t index) const;
    // The first object, or none when empty.
    Ref<NSObject> firstObject() const;
    Ref<NSObject> lastObject() const;
    bool containsObject(Borrowed<NSObject> object) const;

    // The plain value, for C++ code (empty for none). It lives as long as the
    // array: hold the array (not a temporary handle) while iterating.
    const std::vector<Ref<NSObject>>& objects() const { return objects_; }

protected:
    std::vector<Ref<NSObject>> objects_;

private:
    std::size_t countImpl() const { return objects_.size(); }
    Ref<NSObject> objectAtIndexImpl(std::size_t index) const;
    Ref<NSObject> firstObjectImpl() const;
    Ref<NSObject> lastObjectImpl() const;
    bool containsObjectImpl(NSObject* object) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const { return objects_.size(); }

public:
    // Its messages and named fields.
    using Count = objc::Message<"count", &NSArray::countImpl>;
    using ObjectAtIndex = objc::Message<"objectAtIndex:", &NSArray::objectAtIndexImpl>;
    using FirstObject = objc::Message<"firstObject", &NSArray::firstObjectImpl>;
    using LastObject = objc::Message<"lastObject", &NSArray::lastObjectImpl>;
    using ContainsObject = objc::Message<"containsObject:", &NSArray::containsObjectImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSArray::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSArray::hashImpl>;
};

class NSMutableArray : public NSArray {
    LUMIN_OBJECT(NSMutableArray, NSArray)
public:
    static Ref<NSMutableArray> array();

    void addObject(Borrowed<NSObject> object);
    void insertObjectAtIndex(Borrowed<NSObject> object, std::size_t index);
    void removeObject(Borrowed<NSObject> object);
    void removeAllObjects();

private:
    static Ref<NSMutableArray> arrayImpl();
    void addObjectImpl(NSObject* object);
    void insertObjectImpl(NSObject* object, std::size_t index);
    void removeObjectImpl(NSObject* object);
    void removeAllObjectsImpl() { objects_.clear(); }

public:
    // Its messages and named fields.
    using Array = objc::ClassMessage<"array", &NSMutableArray::arrayImpl>;
    using AddObject = objc::Message<"addObject:", &NSMutableArray::addObjectImpl>;
    using InsertObjectAtIndex =
        objc::Message<"insertObject:atIndex:", &NSMutableArray::insertObjectImpl>;
    using RemoveObject = objc::Message<"removeObject:", &NSMutableArray::removeObjectImpl>;
    using RemoveAllObjects =
        objc::Message<"removeAllObjects", &NSMutableArray::removeAllObjectsImpl>;
};
