/*
 * Checks the Foundation-style collections. Dictionaries find entries by keys equal in value, such
 * as a fresh string or a double equal to an int; they replace values on an existing key and remove
 * entries. A mutable dictionary made through alloc and init works like one from the factory.
 * Arrays keep insertion order and abort on an index past the end. A message sent through a null
 * Ref answers nothing or zero, as in Objective-C.
 */
#include "platform/foundation/NSArray.h"
#include "platform/foundation/NSDictionary.h"
#include "platform/foundation/NSNumber.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"

#include <gtest/gtest.h>

TEST(Dictionaries, FindValuesByEqualKeys) {
    Ref<NSMutableDictionary> dictionary = NSMutableDictionary::dictionary();
    dictionary->setObjectForKey(NSNumber::numberWithInt(3), "three");
    // The second entry uses a number as its key and a string as its value, so lookups by a
    // non-string key are covered too.
    dictionary->setObjectForKey(NSString::from("x"), NSNumber::numberWithInt(1));
    // A key equal in value, not the same object, finds the entry.
    EXPECT_EQ(objc::cast<NSNumber>(dictionary->objectForKey(NSString::from("three")))->intValue(),
              3);
    // The double 1.0 finds the entry stored under the int 1, so numeric keys compare by value, not
    // by type.
    EXPECT_EQ(
        objc::cast<NSString>(dictionary->objectForKey(NSNumber::numberWithDouble(1.0)))->utf8(),
        "x");
    EXPECT_FALSE(dictionary->objectForKey("four"));
    EXPECT_FALSE(dictionary->objectForKey(Borrowed<NSObject>(nullptr)));
    // Setting an existing key replaces its value.
    dictionary->setObjectForKey(NSNumber::numberWithInt(33), "three");
    // The replacement did not add an entry: still two keys.
    EXPECT_EQ(dictionary->count(), 2u);
    dictionary->removeObjectForKey(NSString::from("three"));
    EXPECT_EQ(dictionary->count(), 1u);
}

TEST(Dictionaries, AreMutableThroughAllocAndInit) {
    // alloc/init is typed as NSObject, so the cast must recover the mutable dictionary for it to
    // be usable.
    Ref<NSObject> made = objc::alloc<NSMutableDictionary>()->init();
    Ref<NSMutableDictionary> dictionary = objc::cast<NSMutableDictionary>(made);
    ASSERT_TRUE(dictionary);
    dictionary->setObjectForKey(NSString::from("v"), "k");
    Ref<NSMutableDictionary> other = NSMutableDictionary::dictionary();
    other->addEntriesFromDictionary(dictionary);
    // After copying, the two dictionaries compare equal by content even though they are different
    // objects.
    EXPECT_TRUE(other->isEqual(dictionary));
}

TEST(Arrays, AnswerFirstObjectOrNoneAndKeepOrder) {
    Ref<NSMutableArray> array = NSMutableArray::array();
    EXPECT_FALSE(array->firstObject());
    array->addObject(NSString::from("b"));
    // Inserting at index 0 before "b" gives the order a, b.
    array->insertObjectAtIndex(NSString::from("a"), 0);
    EXPECT_EQ(objc::cast<NSString>(array->firstObject())->utf8(), "a");
    EXPECT_EQ(objc::cast<NSString>(array->lastObject())->utf8(), "b");
    EXPECT_TRUE(array->containsObject(NSString::from("b")));
    // A fresh string equal to "a" removes it, so removal also goes by equality.
    array->removeObject(NSString::from("a"));
    EXPECT_EQ(array->count(), 1u);
}

TEST(ArraysDeathTest, RefuseAnIndexBeyondTheEnd) {
    Ref<NSArray> array = NSArray::from({NSString::from("only")});
    // Index 1 in a one-element array is one past the end.
    EXPECT_DEATH(array->objectAtIndex(1), "index 1 beyond bounds of 1");
}

TEST(Collections, MessagedThroughNothingAnswerNothing) {
    Ref<NSDictionary> none;
    // A default Ref is null; messaging through it returns null, 0 or false rather than crashing.
    EXPECT_FALSE(none->objectForKey("anything"));
    EXPECT_EQ(none->count(), 0u);
    Ref<NSArray> noArray;
    EXPECT_FALSE(noArray->firstObject());
    Ref<NSNumber> noNumber;
    EXPECT_EQ(noNumber->intValue(), 0);
    EXPECT_FALSE(noNumber->boolValue());
}
