#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

// The platform's NSComparisonResult: ascending when the receiver comes first.
using NSComparisonResult = long;
inline constexpr NSComparisonResult NSOrderedAscending = -1;
inline constexpr NSComparisonResult NSOrderedSame = 0;
inline constexpr NSComparisonResult NSOrderedDescending = 1;

// The place of a row in a table: its section and its row in that section.
// Immutable; equal (and hashed alike) when section and row are, and ordered
// by section, then row.
class NSIndexPath : public NSObject {
    LUMIN_OBJECT(NSIndexPath, NSObject)
public:
    static Ref<NSIndexPath> indexPathForRowInSection(long row, long section);

    long row() const;
    long section() const;
    NSComparisonResult compare(Borrowed<NSIndexPath> other) const;

private:
    long row_ = 0;
    long section_ = 0;

    static Ref<NSIndexPath> forRowImpl(long row, long section);
    long rowImpl() const { return row_; }
    long sectionImpl() const { return section_; }
    NSComparisonResult compareImpl(NSIndexPath* other) const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using IndexPathForRowInSection =
        objc::ClassMessage<"indexPathForRow:inSection:", &NSIndexPath::forRowImpl>;
    using Row = objc::Message<"row", &NSIndexPath::rowImpl>;
    using Section = objc::Message<"section", &NSIndexPath::sectionImpl>;
    using Compare = objc::Message<"compare:", &NSIndexPath::compareImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSIndexPath::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSIndexPath::hashImpl>;
};
