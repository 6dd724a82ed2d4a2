/*
 * Implements index sets over a vector that `from` sorts and deduplicates. The class messages build
 * through `from`, so lookups can binary-search and equality can compare vectors directly.
 */
#include "platform/foundation/NSIndexSet.h"

#include "platform/objc/Message.h"

#include <algorithm>

LUMIN_IMPLEMENT_CLASS(NSIndexSet, IndexSet, IndexSetWithIndex, Count, ContainsIndex, IsEqual, Hash)

Ref<NSIndexSet> NSIndexSet::from(std::vector<unsigned long> indexes) {
    std::sort(indexes.begin(), indexes.end());
    // For example {3, 1, 3} becomes {1, 3}, so count is 2.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    auto set = objc::make<NSIndexSet>();
    set->indexes_ = std::move(indexes);
    return set;
}

Ref<NSIndexSet> NSIndexSet::indexSet() {
    return IndexSet::send(staticClass());
}
Ref<NSIndexSet> NSIndexSet::indexSetWithIndex(unsigned long index) {
    return IndexSetWithIndex::send(staticClass(), index);
}
unsigned long NSIndexSet::count() const {
    return Count::send(this);
}
bool NSIndexSet::containsIndex(unsigned long index) const {
    return ContainsIndex::send(this, index);
}

Ref<NSIndexSet> NSIndexSet::indexSetImpl() {
    return from({});
}

Ref<NSIndexSet> NSIndexSet::withIndexImpl(unsigned long index) {
    return from({index});
}

bool NSIndexSet::containsIndexImpl(unsigned long index) const {
    // Relies on the ascending order set up in `from`.
    return std::binary_search(indexes_.begin(), indexes_.end(), index);
}

bool NSIndexSet::isEqualImpl(NSObject* other) const {
    const auto* set = dynamic_cast<const NSIndexSet*>(other);
    // Both vectors are already normalized, so sets built from the same indexes in different orders
    // compare equal.
    return set && set->indexes_ == indexes_;
}
