#include "platform/objc/AssociatedValue.h"

#include "platform/objc/Message.h"
#include "platform/objc/MessageSend.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

class Shelf : public NSObject {
    LUMIN_OBJECT(Shelf, NSObject)
};

LUMIN_IMPLEMENT_CLASS_NAMED(Shelf, "TestAssociatedShelf")

constexpr char firstKey = 0;
constexpr char secondKey = 0;

// Counts the values alive, to see them go with their object.
struct Tally {
    static inline std::atomic<int> alive{0};
    int value = 0;
    Tally() { ++alive; }
    ~Tally() { --alive; }
};

TEST(AssociatedValue, OneValuePerObjectAndKey) {
    Ref<Shelf> shelf = objc::make<Shelf>();
    Ref<Shelf> other = objc::make<Shelf>();
    auto first = objc::associatedValue<Tally>(shelf.get(), &firstKey);
    first->value = 7;
    EXPECT_EQ(objc::associatedValue<Tally>(shelf.get(), &firstKey)->value, 7);
    EXPECT_NE(objc::associatedValue<Tally>(shelf.get(), &secondKey), first);
    EXPECT_NE(objc::associatedValue<Tally>(other.get(), &firstKey), first);
}

TEST(AssociatedValue, GoesWithItsObjectAndDoesNotOwnIt) {
    const int before = Tally::alive;
    Ref<Shelf> shelf = objc::make<Shelf>();
    objc::associatedValue<Tally>(shelf.get(), &firstKey);
    objc::associatedValue<Tally>(shelf.get(), &secondKey);
    EXPECT_EQ(Tally::alive, before + 2);
    EXPECT_EQ(shelf->retainCount(), 1u);
    shelf = nullptr;
    EXPECT_EQ(Tally::alive, before);
    // An object made afterwards, perhaps at the same address, starts with none.
    Ref<Shelf> next = objc::make<Shelf>();
    EXPECT_EQ(objc::associatedValue<Tally>(next.get(), &firstKey)->value, 0);
}

TEST(AssociatedValue, ThreadsAskingAtOnceGetTheSameValue) {
    for (int round = 0; round < 50; ++round) {
        Ref<Shelf> shelf = objc::make<Shelf>();
        std::vector<std::shared_ptr<Tally>> seen(4);
        std::vector<std::thread> threads;
        for (auto& slot : seen) {
            threads.emplace_back(
                [&shelf, &slot] { slot = objc::associatedValue<Tally>(shelf.get(), &firstKey); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (const auto& value : seen) {
            EXPECT_EQ(value, seen.front());
        }
    }
}

} // namespace
