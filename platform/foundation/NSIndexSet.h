#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <vector>

// An immutable set of indexes (sections of a table, say), kept in ascending
// order without repeats. Equal when the indexes are.
class NSIndexSet : public NSObject {
    LUMIN_OBJECT(NSIndexSet, NSObject)
public:
    // Made directly from any indexes, in any order, repeats allowed.
    static Ref<NSIndexSet> from(std::vector<unsigned long> indexes);

    static Ref<NSIndexSet> indexSet();
    static Ref<NSIndexSet> indexSetWithIndex(unsigned long index);

    unsigned long count() const;
    bool containsIndex(unsigned long index) const;

    // The plain value, for C++ code (empty for none): ascending, no repeats.
    // It lives as long as the set.
    const std::vector<unsigned long>& indexes() const { return indexes_; }

private:
    std::vector<unsigned long> indexes_;

    static Ref<NSIndexSet> indexSetImpl();
    static Ref<NSIndexSet> withIndexImpl(unsigned long index);
    unsigned long countImpl() const { return indexes_.size(); }
    bool containsIndexImpl(unsigned long index) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const { return indexes_.size(); }

public:
    // Its messages and named fields.
    using IndexSet = objc::ClassMessage<"indexSet", &NSIndexSet::indexSetImpl>;
    using IndexSetWithIndex = objc::ClassMessage<"indexSetWithIndex:", &NSIndexSet::withIndexImpl>;
    using Count = objc::Message<"count", &NSIndexSet::countImpl>;
    using ContainsIndex = objc::Message<"containsIndex:", &NSIndexSet::containsIndexImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSIndexSet::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSIndexSet::hashImpl>;
};
