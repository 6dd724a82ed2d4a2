/*
 * Implements index paths as a section and row pair, created through the class message. They are
 * compared by section then row, and hashed by mixing both fields so equal paths hash alike.
 */
#include "platform/foundation/NSIndexPath.h"

#include "platform/objc/Message.h"

#include <functional>

LUMIN_IMPLEMENT_CLASS(NSIndexPath, IndexPathForRowInSection, Row, Section, Compare, IsEqual, Hash)

Ref<NSIndexPath> NSIndexPath::indexPathForRowInSection(long row, long section) {
    return IndexPathForRowInSection::send(staticClass(), row, section);
}
long NSIndexPath::row() const {
    return Row::send(this);
}
long NSIndexPath::section() const {
    return Section::send(this);
}
NSComparisonResult NSIndexPath::compare(Borrowed<NSIndexPath> other) const {
    return Compare::send(this, other.get());
}

Ref<NSIndexPath> NSIndexPath::forRowImpl(long row, long section) {
    auto path = objc::make<NSIndexPath>();
    path->row_ = row;
    path->section_ = section;
    return path;
}

NSComparisonResult NSIndexPath::compareImpl(NSIndexPath* other) const {
    if (!other) {
        return NSOrderedDescending; // anything comes after nothing
    }
    const auto order = [](long a, long b) {
        return a < b ? NSOrderedAscending : a > b ? NSOrderedDescending : NSOrderedSame;
    };
    // Section decides first: section 1 row 5 comes before section 2 row 0, and rows are compared
    // only when sections tie.
    const NSComparisonResult bySection = order(section_, other->section_);
    return bySection != NSOrderedSame ? bySection : order(row_, other->row_);
}

bool NSIndexPath::isEqualImpl(NSObject* other) const {
    const auto* path = dynamic_cast<const NSIndexPath*>(other);
    return path && path->row_ == row_ && path->section_ == section_;
}

std::size_t NSIndexPath::hashImpl() const {
    const std::size_t h = std::hash<long>()(section_);
    // Folds the row's hash into the section's with a fixed constant and shifted copies of h, so
    // equal section and row always give the same hash.
    return h ^ (std::hash<long>()(row_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
