#include "platform/foundation/NSDateFormatter.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"

#include <atomic>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// 2021-06-15 12:00 UTC: mid-June 2021 in every time zone, the 15th or the
// 16th depending on the zone.
constexpr double midJune2021 = 645451200.0;
// 2021-06-15 00:00 and 12:00 UTC: one of them is before noon and one after
// in every time zone.
constexpr double midnightOfMidJune2021 = midJune2021 - 12 * 3600.0;

// The day of the month of the moment in the process's time zone, as the C
// library sees it, which reads TZ as ICU does.
int localDayOfMonth(double secondsSinceReferenceDate) {
    const std::time_t unixSeconds = static_cast<std::time_t>(secondsSinceReferenceDate) + 978307200;
    std::tm local{};
    ::tzset();
    ::localtime_r(&unixSeconds, &local);
    return local.tm_mday;
}

// Mid-June 2021 as en_US writes a long date ("June 15, 2021").
std::string americanLongDate() {
    return "June " + std::to_string(localDayOfMonth(midJune2021)) + ", 2021";
}
// As en_US writes a medium date ("Jun 15, 2021").
std::string americanMediumDate() {
    return "Jun " + std::to_string(localDayOfMonth(midJune2021)) + ", 2021";
}
// As de_DE writes a medium date ("15.06.2021").
std::string germanMediumDate() {
    return std::to_string(localDayOfMonth(midJune2021)) + ".06.2021";
}

Ref<NSLocale> localeNamed(const char* identifier) {
    return NSLocale::localeWithLocaleIdentifier(NSString::from(identifier));
}

Ref<NSDateFormatter> formatter(const char* locale, NSDateFormatterStyle dateStyle,
                               NSDateFormatterStyle timeStyle) {
    auto made = objc::cast<NSDateFormatter>(objc::alloc<NSDateFormatter>()->init());
    made->setLocale(localeNamed(locale));
    made->setDateStyle(dateStyle);
    made->setTimeStyle(timeStyle);
    return made;
}

std::string format(const Ref<NSDateFormatter>& formatter, double secondsSinceReferenceDate) {
    Ref<NSString> text = formatter->stringFromDate(NSDate::from(secondsSinceReferenceDate));
    return text ? text->utf8() : "(none)";
}

// Whether an ICU pattern writes the day period: the letter "a" outside the
// quoted literals.
bool patternHasDayPeriod(const std::string& pattern) {
    bool quoted = false;
    for (char c : pattern) {
        if (c == '\'') {
            quoted = !quoted;
        } else if (c == 'a' && !quoted) {
            return true;
        }
    }
    return false;
}

bool containsDayPeriod(const Ref<NSDateFormatter>& formatter, const std::string& text) {
    return text.find(formatter->AMSymbol()->utf8()) != std::string::npos ||
           text.find(formatter->PMSymbol()->utf8()) != std::string::npos;
}

struct ClockCase {
    const char* locale;
    // Whether a short time shows the day period; none where the locale's
    // own pattern decides.
    std::optional<bool> twelveHour;
};

TEST(NSDateFormatterTest, AShortTimeShowsTheDayPeriodWhereTheLocaleCountsTwelveHours) {
    const ClockCase cases[] = {
        {"en_US", true},  {"de_DE", false},        {"en_GB", false},
        {"fr_FR", false}, {"ja_JP", std::nullopt}, {"ko_KR", std::nullopt},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.locale);
        Ref<NSDateFormatter> times =
            formatter(c.locale, NSDateFormatterNoStyle, NSDateFormatterShortStyle);
        const std::string pattern = times->dateFormat()->utf8();
        const bool twelveHour = c.twelveHour.value_or(patternHasDayPeriod(pattern));
        EXPECT_EQ(patternHasDayPeriod(pattern), twelveHour) << pattern;
        EXPECT_FALSE(times->AMSymbol()->utf8().empty());
        EXPECT_FALSE(times->PMSymbol()->utf8().empty());
        for (double moment : {midnightOfMidJune2021, midJune2021}) {
            const std::string text = format(times, moment);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(containsDayPeriod(times, text), twelveHour) << text;
        }
    }
}

TEST(NSDateFormatterTest, AmericanEnglishDayPeriodsAreAmAndPm) {
    Ref<NSDateFormatter> times =
        formatter("en_US", NSDateFormatterNoStyle, NSDateFormatterShortStyle);
    EXPECT_EQ(times->AMSymbol()->utf8(), "AM");
    EXPECT_EQ(times->PMSymbol()->utf8(), "PM");
    // Twelve hours apart: one of the two is in the morning, one after noon.
    const std::string first = format(times, midnightOfMidJune2021);
    const std::string second = format(times, midJune2021);
    EXPECT_NE(first.find("AM") != std::string::npos, second.find("AM") != std::string::npos)
        << first << " / " << second;
}

TEST(NSDateFormatterTest, WritesTheDayOfTheDateGiven) {
    // Mistaking the reference date for the Unix epoch, or seconds for
    // milliseconds, lands in another year.
    EXPECT_EQ(
        format(formatter("en_US", NSDateFormatterLongStyle, NSDateFormatterNoStyle), midJune2021),
        americanLongDate());
    EXPECT_EQ(
        format(formatter("de_DE", NSDateFormatterMediumStyle, NSDateFormatterNoStyle), midJune2021),
        germanMediumDate());
}

TEST(NSDateFormatterTest, NeitherDateNorTimeWritesNothing) {
    Ref<NSDateFormatter> nothing =
        formatter("en_US", NSDateFormatterNoStyle, NSDateFormatterNoStyle);
    EXPECT_EQ(format(nothing, midJune2021), "");
    EXPECT_EQ(nothing->dateFormat()->utf8(), "");
    EXPECT_FALSE(nothing->stringFromDate(nullptr));
}

TEST(NSDateFormatterTest, AChangedSettingTakesEffectAtTheNextDate) {
    Ref<NSDateFormatter> changing =
        formatter("en_US", NSDateFormatterNoStyle, NSDateFormatterShortStyle);
    const std::string time = format(changing, midJune2021);
    EXPECT_EQ(time.find("2021"), std::string::npos) << time;

    changing->setDateStyle(NSDateFormatterLongStyle);
    EXPECT_EQ(changing->dateStyle(), NSDateFormatterLongStyle);
    EXPECT_NE(format(changing, midJune2021).find(americanLongDate()), std::string::npos);

    changing->setTimeStyle(NSDateFormatterNoStyle);
    EXPECT_EQ(changing->timeStyle(), NSDateFormatterNoStyle);
    EXPECT_EQ(format(changing, midJune2021), americanLongDate());

    changing->setLocale(localeNamed("de_DE"));
    EXPECT_EQ(changing->locale()->identifier(), "de_DE");
    EXPECT_EQ(format(changing, midJune2021),
              std::to_string(localDayOfMonth(midJune2021)) + ". Juni 2021");
}

TEST(NSDateFormatterTest, ALocaleICUDoesNotKnowFallsBackAsICUDoes) {
    // An unknown region falls back to its language.
    const std::pair<const char*, const char*> regions[] = {{"de_QQ", "de"}, {"fr_QQ", "fr"}};
    for (const auto& [unknown, known] : regions) {
        SCOPED_TRACE(unknown);
        for (NSDateFormatterStyle style : {NSDateFormatterShortStyle, NSDateFormatterFullStyle}) {
            Ref<NSDateFormatter> fallingBack = formatter(unknown, style, style);
            Ref<NSDateFormatter> language = formatter(known, style, style);
            EXPECT_EQ(format(fallingBack, midJune2021), format(language, midJune2021));
            EXPECT_EQ(fallingBack->dateFormat()->utf8(), language->dateFormat()->utf8());
        }
    }
    // An unknown language still formats, by whatever ICU falls back to.
    Ref<NSDateFormatter> unknown =
        formatter("qq_QQ", NSDateFormatterShortStyle, NSDateFormatterShortStyle);
    EXPECT_FALSE(format(unknown, midJune2021).empty());
    EXPECT_FALSE(unknown->AMSymbol()->utf8().empty());
}

// The host's locale setting, cleared again whatever the test does.
class FormatterLocaleTest : public testing::Test {
protected:
    void TearDown() override { lumin::foundation::clearLocaleInForce(); }
};

TEST_F(FormatterLocaleTest, InitTakesTheLocaleInForceThenKeepsIt) {
    lumin::foundation::setLocaleInForce("de_DE");
    auto made = objc::cast<NSDateFormatter>(objc::alloc<NSDateFormatter>()->init());
    EXPECT_EQ(made->locale()->identifier(), "de_DE");
    EXPECT_EQ(made->dateStyle(), NSDateFormatterNoStyle);
    EXPECT_EQ(made->timeStyle(), NSDateFormatterNoStyle);

    lumin::foundation::setLocaleInForce("en_US");
    EXPECT_EQ(made->locale()->identifier(), "de_DE");
    made->setDateStyle(NSDateFormatterMediumStyle);
    EXPECT_EQ(format(made, midJune2021), germanMediumDate());

    // Set back to none, it follows the locale in force again.
    made->setLocale(nullptr);
    EXPECT_EQ(made->locale()->identifier(), "en_US");
    EXPECT_EQ(format(made, midJune2021), americanMediumDate());
}

TEST(NSDateFormatterThreadsTest, FormatsFromSeveralThreadsWhileItsStyleChanges) {
    Ref<NSDateFormatter> shared =
        formatter("en_US", NSDateFormatterLongStyle, NSDateFormatterNoStyle);
    const std::string longDate = americanLongDate();
    const std::string mediumDate = americanMediumDate();

    std::atomic<bool> unexpected{false};
    std::vector<std::thread> writers;
    for (int i = 0; i < 3; ++i) {
        writers.emplace_back([&] {
            for (int round = 0; round < 200; ++round) {
                const std::string text = format(shared, midJune2021);
                if (text != longDate && text != mediumDate) {
                    unexpected = true;
                }
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        shared->setDateStyle(round % 2 ? NSDateFormatterMediumStyle : NSDateFormatterLongStyle);
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_FALSE(unexpected);
}

} // namespace
