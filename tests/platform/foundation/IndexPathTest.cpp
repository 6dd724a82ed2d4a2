/*
 * Checks index paths and index sets by value. Paths order by section and then by row, compare
 * equal and hash alike when both numbers match, and serve as dictionary keys. Index sets keep each
 * index once, in ascending order.
 */
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSIndexPath.h"
#include "platform/foundation/NSIndexSet.h"
#include "platform/objc/MessageSend.h"

#include <gtest/gtest.h>

namespace {

// Takes the section first, the reverse of the factory's row-then-section order, so the tables
// below read as section.row.
Ref<NSIndexPath> path(long section, long row) {
    return NSIndexPath::indexPathForRowInSection(row, section);
}

TEST(IndexPaths, CompareBySectionThenRowAndAreEqualByValue) {
    const struct {
        long section, row;
        long otherSection, otherRow;
        NSComparisonResult order;
    } cases[] = {
        {0, 0, 0, 0, NSOrderedSame},       {0, 1, 0, 2, NSOrderedAscending},
        {0, 5, 1, 0, NSOrderedAscending},  {2, 0, 1, 9, NSOrderedDescending},
        {1, 3, 1, 2, NSOrderedDescending}, {-1, 0, 0, 0, NSOrderedAscending},
    };
    // Each pair is checked both ways, and negating the expected result needs ascending and
    // descending to be opposite values. The -1 case shows that sections compare as signed numbers.
    for (const auto& c : cases) {
        const auto a = path(c.section, c.row);
        const auto b = path(c.otherSection, c.otherRow);
        SCOPED_TRACE(testing::Message()
                     << c.section << "." << c.row << " vs " << c.otherSection << "." << c.otherRow);
        EXPECT_EQ(a->compare(b), c.order);
        EXPECT_EQ(b->compare(a), -c.order);
        EXPECT_EQ(a->isEqual(b), c.order == NSOrderedSame);
        if (c.order == NSOrderedSame) {
            EXPECT_EQ(a->hash(), b->hash());
        }
    }
    // Row and section are not interchangeable.
    EXPECT_FALSE(path(1, 2)->isEqual(path(2, 1)));
    // Any path sorts after no path.
    EXPECT_EQ(path(3, 0)->compare(nullptr), NSOrderedDescending);
}

TEST(IndexPaths, AreMadeAndReadThroughTheirMessagesAndFindDictionaryEntries) {
    // Built by selector with row 4 and section 2, so it equals path(2, 4) below.
    const Ref<NSIndexPath> made = objc::send<Ref<NSIndexPath>(long, long)>(
        NSIndexPath::staticClass(), objc::sel<"indexPathForRow:inSection:">(), 4L, 2L);
    EXPECT_EQ(objc::send<long()>(made.get(), objc::sel<"row">()), 4);
    EXPECT_EQ(objc::send<long()>(made.get(), objc::sel<"section">()), 2);

    Ref<NSMutableDictionary> byPath = NSMutableDictionary::dictionary();
    byPath->setObjectForKey(NSArray::from({}), path(2, 4));
    EXPECT_TRUE(byPath->objectForKey(made)); // an equal path, not the same object
    // Swapping the two numbers makes a different key.
    EXPECT_FALSE(byPath->objectForKey(path(4, 2)));
}

TEST(IndexSets, HoldEachIndexOnceInOrder) {
    // The duplicate 1 and 5 collapse, leaving three indexes in sorted order.
    const Ref<NSIndexSet> set = NSIndexSet::from({5, 1, 3, 1, 5});
    EXPECT_EQ(set->indexes(), (std::vector<unsigned long>{1, 3, 5}));
    EXPECT_EQ(set->count(), 3u);
    EXPECT_TRUE(set->containsIndex(3));
    EXPECT_FALSE(set->containsIndex(2));
    EXPECT_TRUE(NSIndexSet::indexSetWithIndex(7)->isEqual(NSIndexSet::from({7, 7})));
    EXPECT_FALSE(NSIndexSet::indexSet()->isEqual(NSIndexSet::indexSetWithIndex(0)));
    EXPECT_EQ(NSIndexSet::indexSet()->count(), 0u);
}

} // namespace
