#include "platform/objc/AtomicWeakRef.h"

#include "platform/objc/Message.h"
#include "platform/objc/MessageSend.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class Lamp : public NSObject {
    LUMIN_OBJECT(Lamp, NSObject)
public:
};

LUMIN_IMPLEMENT_CLASS_NAMED(Lamp, "TestAtomicWeakLamp")

// Constant-initialised, as a library's exported variable is.
constinit AtomicWeakRef<Lamp> sharedLamp;

TEST(AtomicWeakRef, HoldsWithoutOwningAndReadsNoneOnceTheObjectGoes) {
    EXPECT_FALSE(sharedLamp.load());
    Ref<Lamp> lamp = objc::make<Lamp>();
    sharedLamp.store(lamp);
    EXPECT_EQ(sharedLamp.load(), lamp);
    EXPECT_EQ(lamp->retainCount(), 1u); // the holder adds no owner
    lamp = nullptr;
    EXPECT_FALSE(sharedLamp.load());
}

TEST(AtomicWeakRef, ClearsOnlyForTheObjectItRefersTo) {
    AtomicWeakRef<Lamp> holder;
    Ref<Lamp> first = objc::make<Lamp>();
    Ref<Lamp> second = objc::make<Lamp>();
    holder.store(first);
    EXPECT_FALSE(holder.clearIfRefersTo(second.get()));
    EXPECT_FALSE(holder.clearIfRefersTo(nullptr));
    EXPECT_EQ(holder.load(), first);
    EXPECT_TRUE(holder.clearIfRefersTo(first.get()));
    EXPECT_FALSE(holder.load());
    EXPECT_FALSE(holder.clearIfRefersTo(first.get()));
    // The newest stored wins.
    holder.store(first);
    holder.store(second);
    EXPECT_EQ(holder.load(), second);
    holder.store(nullptr);
    EXPECT_FALSE(holder.load());
}

AtomicWeakRef<Lamp> heldByTheHook;
bool clearedInDealloc = false;
void (*originalLampDealloc)(id, SEL) = nullptr;
void clearingDealloc(id self, SEL cmd) {
    clearedInDealloc = heldByTheHook.clearIfRefersTo(self);
    originalLampDealloc(self, cmd);
}

TEST(AtomicWeakRef, IsClearedByItsObjectsOwnDealloc) {
    MSHookMessageEx(Lamp::staticClass(), objc::sel<"dealloc">(), &clearingDealloc,
                    &originalLampDealloc);
    Ref<Lamp> lamp = objc::make<Lamp>();
    heldByTheHook.store(lamp);
    lamp = nullptr;
    EXPECT_TRUE(clearedInDealloc);
    EXPECT_FALSE(heldByTheHook.load());
}

TEST(AtomicWeakRef, MayBeReadWhileAnotherThreadReplacesIt) {
    AtomicWeakRef<Lamp> holder;
    std::vector<Ref<Lamp>> lamps;
    for (int i = 0; i < 4; ++i) {
        lamps.push_back(objc::make<Lamp>());
    }
    std::atomic<bool> done{false};
    std::vector<std::jthread> readers;
    std::atomic<int> badReads{0};
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!done) {
                Ref<Lamp> read = holder.load();
                if (read && std::find(lamps.begin(), lamps.end(), read) == lamps.end()) {
                    ++badReads;
                }
            }
        });
    }
    for (int i = 0; i < 20000; ++i) {
        holder.store(lamps[static_cast<std::size_t>(i) % lamps.size()]);
        if (i % 7 == 0) {
            holder.clearIfRefersTo(lamps[0].get());
        }
    }
    done = true;
    readers.clear();
    EXPECT_EQ(badReads, 0);
    for (const Ref<Lamp>& lamp : lamps) {
        EXPECT_EQ(lamp->retainCount(), 1u); // every read gave its reference back
    }
}

} // namespace
