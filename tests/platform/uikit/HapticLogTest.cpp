#include "platform/uikit/HapticLog.h"

#include "platform/objc/Runtime.h"
#include "platform/uikit/UIImpactFeedbackGenerator.h"

#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace {

using lumin::uikit::HapticLog;
using lumin::uikit::ImpactRecord;

Ref<UIImpactFeedbackGenerator> generator(UIImpactFeedbackStyle style) {
    return objc::cast<UIImpactFeedbackGenerator>(
        objc::alloc<UIImpactFeedbackGenerator>()->initWithStyle(style));
}

TEST(Haptics, EveryImpactIsLoggedWithItsStyleAndAnIntensityWithinRange) {
    HapticLog& log = HapticLog::main();
    log.clear();
    struct Case {
        UIImpactFeedbackStyle style;
        std::optional<double> played; // none: impactOccurred, at full intensity
        double logged;
    };
    const Case cases[] = {
        {UIImpactFeedbackStyleLight, std::nullopt, 1.0},
        {UIImpactFeedbackStyleMedium, 0.25, 0.25},
        {UIImpactFeedbackStyleHeavy, 1.7, 1.0},
        {UIImpactFeedbackStyleSoft, -0.5, 0.0},
        {UIImpactFeedbackStyleRigid, std::numeric_limits<double>::quiet_NaN(), 0.0},
        {UIImpactFeedbackStyleRigid, 0, 0.0},
    };
    std::vector<ImpactRecord> expected;
    for (const Case& c : cases) {
        const auto impact = generator(c.style);
        impact->prepare(); // readies nothing, plays nothing
        if (c.played) {
            impact->impactOccurredWithIntensity(*c.played);
        } else {
            impact->impactOccurred();
        }
        expected.push_back({c.style, c.logged});
    }
    EXPECT_EQ(std::vector<ImpactRecord>(log.records().begin(), log.records().end()), expected);
    EXPECT_EQ(log.count(), std::size(cases));

    log.clear();
    EXPECT_EQ(log.count(), 0u);
    EXPECT_TRUE(log.records().empty());
}

TEST(Haptics, TheLogKeepsTheLatestRecordsButCountsThemAll) {
    HapticLog& log = HapticLog::main();
    log.clear();
    const auto plain = objc::make<UIImpactFeedbackGenerator>();
    EXPECT_EQ(plain->style(), UIImpactFeedbackStyleMedium);
    const std::size_t played = HapticLog::capacity + 10;
    for (std::size_t i = 0; i < played; ++i) {
        plain->impactOccurredWithIntensity(static_cast<double>(i) / static_cast<double>(played));
    }
    EXPECT_EQ(log.count(), played);
    ASSERT_EQ(log.records().size(), HapticLog::capacity);
    EXPECT_EQ(log.records().back().intensity,
              static_cast<double>(played - 1) / static_cast<double>(played));
    EXPECT_EQ(log.records().front().intensity, 10.0 / static_cast<double>(played));
}

} // namespace
