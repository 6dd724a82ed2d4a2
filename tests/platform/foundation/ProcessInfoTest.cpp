/*
 * Checks the process-info singleton and the random sources behind its unique strings. It verifies
 * one shared object of the named runtime class, and strings shaped as a version-4 UUID, a hex
 * field and a 16-digit hex field. It checks that no string repeats when four threads draw 2000
 * each, and that the C library's bounded random index stays in range.
 */
#include "platform/foundation/NSProcessInfo.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Runtime.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ProcessInfo, IsOneObjectForTheProcess) {
    Ref<NSProcessInfo> info = NSProcessInfo::processInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info, NSProcessInfo::processInfo());
    EXPECT_EQ(object_getClass(info.get()), objc_getClass("NSProcessInfo"));
}

TEST(GloballyUniqueString, IsARandomUuidThenTheProcessThenACount) {
    std::string text = NSProcessInfo::processInfo()->globallyUniqueString()->utf8();
    // Version 4 and the standard variant in the UUID part.
    static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                                 "[0-9A-F]{12}-[0-9A-F]+-[0-9A-F]{16}");
    EXPECT_TRUE(std::regex_match(text, form)) << text;
}

TEST(GloballyUniqueString, NeverRepeatsAcrossThreads) {
    std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::jthread> threads;
    constexpr int perThread = 2000;
    for (int t = 0; t < 4; ++t) {
        // Each thread fills its own vector and merges once under the mutex, so the lock does not
        // serialize the generation being tested.
        threads.emplace_back([&] {
            std::vector<std::string> mine;
            for (int i = 0; i < perThread; ++i) {
                mine.push_back(NSProcessInfo::processInfo()->globallyUniqueString()->utf8());
            }
            std::lock_guard lock(mutex);
            seen.insert(mine.begin(), mine.end());
        });
    }
    // Destroying each jthread joins it, so every merge has finished before the size is read.
    threads.clear();
    // A set drops duplicates, so any repeated string leaves fewer than 8000 entries.
    EXPECT_EQ(seen.size(), 4u * perThread);
    // The random part alone differs too, not only the count.
    std::set<std::string> uuids;
    for (const std::string& text : seen) {
        // The first 36 characters are the UUID: 32 hex digits in groups of 8, 4, 4, 4 and 12, plus
        // 4 hyphens.
        uuids.insert(text.substr(0, 36));
    }
    EXPECT_EQ(uuids.size(), seen.size());
}

// The platform's uniform random index comes from the C library; the system
// relies on its bounds.
TEST(UniformRandom, StaysBelowItsBoundAndReachesEveryValue) {
    EXPECT_EQ(arc4random_uniform(0), 0u);
    EXPECT_EQ(arc4random_uniform(1), 0u);
    std::array<int, 6> counts{};
    // 600 draws over 6 values expect about 100 each, so a value never drawn fails the loop below.
    for (int i = 0; i < 600; ++i) {
        std::uint32_t value = arc4random_uniform(6);
        ASSERT_LT(value, 6u);
        ++counts[value];
    }
    for (int count : counts) {
        EXPECT_GT(count, 0);
    }
}

} // namespace
