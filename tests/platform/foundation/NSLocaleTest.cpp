/*
 * Tests how the locale in force is chosen and how NSLocale objects compare. An explicit host
 * setting, made with setLocaleInForce and undone with clearLocaleInForce, must win over LC_ALL,
 * then LC_TIME, then LANG. The variables are read through an injected EnvironmentReader, so the
 * process environment is never touched. The host setting is process-wide state, so the fixture
 * clears it after each test. Later checks tie currentLocale to the same choice and show that
 * equality and hash follow the identifier alone.
 */
#include "platform/foundation/NSLocale.h"

#include "platform/foundation/NSString.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace {

using lumin::foundation::clearLocaleInForce;
using lumin::foundation::EnvironmentReader;
using lumin::foundation::localeIdentifierInForce;
using lumin::foundation::setLocaleInForce;

// An environment of its own, so no test changes the process's.
EnvironmentReader environmentOf(const std::map<std::string, std::string>& variables) {
    // The map is captured by value, so the reader does not depend on the caller's map staying
    // alive. A name missing from the map reads as nullptr, which is how an unset variable appears.
    return [variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

// Every test leaves the host's setting as it found it: unset.
class LocaleInForceTest : public testing::Test {
protected:
    // TearDown runs even after a failed expectation, so the next test always starts with no host
    // setting.
    void TearDown() override { clearLocaleInForce(); }
};

// One row of the precedence table: setting is the host's explicit choice, or none to clear it.
// Environment is all the reader sees, and expected is the identifier the choice must produce.
struct InForceCase {
    const char* name;
    std::optional<std::string> setting;
    std::map<std::string, std::string> environment;
    std::string expected;
};

TEST_F(LocaleInForceTest, TheHostsSettingThenLcAllThenLcTimeThenLang) {
    // Suffixes are stripped: "de_DE.UTF-8@euro" must come back as "de_DE". C and POSIX names
    // become en_US_POSIX, and an empty variable is skipped as if unset. Hyphenated settings come
    // back in underscore form, for example "es-419" as "es_419".
    const InForceCase cases[] = {
        {"nothing set", std::nullopt, {}, "en_US_POSIX"},
        {"LANG alone", std::nullopt, {{"LANG", "de_DE.UTF-8"}}, "de_DE"},
        {"LC_TIME over LANG",
         std::nullopt,
         {{"LC_TIME", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         "fr_FR"},
        {"LC_ALL over LC_TIME and LANG",
         std::nullopt,
         {{"LC_ALL", "en_GB.UTF-8"}, {"LC_TIME", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         "en_GB"},
        {"an empty LC_ALL counts as unset",
         std::nullopt,
         {{"LC_ALL", ""}, {"LC_TIME", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         "fr_FR"},
        {"C in LC_ALL over a real LANG",
         std::nullopt,
         {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}},
         "en_US_POSIX"},
        {"C.UTF-8", std::nullopt, {{"LANG", "C.UTF-8"}}, "en_US_POSIX"},
        {"POSIX", std::nullopt, {{"LC_TIME", "POSIX"}}, "en_US_POSIX"},
        {"an encoding and a modifier", std::nullopt, {{"LANG", "de_DE.UTF-8@euro"}}, "de_DE"},
        {"a modifier alone", std::nullopt, {{"LANG", "de_DE@euro"}}, "de_DE"},
        {"a language alone", std::nullopt, {{"LANG", "ja"}}, "ja"},
        {"a name ICU does not know is kept", std::nullopt, {{"LANG", "qq_QQ.UTF-8"}}, "qq_QQ"},
        {"the host's setting over every variable",
         "ja_JP",
         {{"LC_ALL", "en_GB.UTF-8"}, {"LC_TIME", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}},
         "ja_JP"},
        {"a setting with a script, in ICU's form", "zh-Hans", {}, "zh_Hans"},
        {"a setting with a numeric region, in ICU's form", "es-419", {}, "es_419"},
    };
    for (const InForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets or clears the host setting itself, so no row depends on the one before it.
        if (c.setting) {
            setLocaleInForce(*c.setting);
        } else {
            clearLocaleInForce();
        }
        EXPECT_EQ(localeIdentifierInForce(environmentOf(c.environment)), c.expected);
    }
}

TEST_F(LocaleInForceTest, CurrentLocaleIsTheOneInForce) {
    setLocaleInForce("de_DE");
    EXPECT_EQ(NSLocale::currentLocale()->localeIdentifier()->utf8(), "de_DE");
    // The auto-updating locale is expected to equal the current one while a setting is in force.
    EXPECT_TRUE(NSLocale::autoupdatingCurrentLocale()->isEqual(NSLocale::currentLocale()));

    // The new setting must show at the next call, so currentLocale cannot keep the result of its
    // first call.
    setLocaleInForce("en_GB");
    EXPECT_EQ(NSLocale::currentLocale()->localeIdentifier()->utf8(), "en_GB");

    // Without a setting, the process's environment decides.
    clearLocaleInForce();
    // Comparing against the function rather than a fixed name keeps this check true whatever the
    // machine's variables hold.
    EXPECT_EQ(NSLocale::currentLocale()->identifier(), localeIdentifierInForce());
}

TEST(NSLocaleTest, ALocaleIsItsIdentifier) {
    Ref<NSLocale> german = NSLocale::localeWithLocaleIdentifier(NSString::from("de_DE"));
    ASSERT_TRUE(german);
    EXPECT_EQ(german->localeIdentifier()->utf8(), "de_DE");
    EXPECT_TRUE(german->isEqual(NSLocale::localeWithLocaleIdentifier(NSString::from("de_DE"))));
    EXPECT_EQ(german->hash(),
              NSLocale::localeWithLocaleIdentifier(NSString::from("de_DE"))->hash());
    EXPECT_FALSE(german->isEqual(NSLocale::localeWithLocaleIdentifier(NSString::from("de_AT"))));
    // A string with the same text is not equal, so isEqual looks at the class and not just the
    // identifier text.
    EXPECT_FALSE(german->isEqual(NSString::from("de_DE")));

    // The system locale has the empty identifier, while a null identifier makes no locale at all.
    EXPECT_EQ(NSLocale::systemLocale()->localeIdentifier()->utf8(), "");
    EXPECT_FALSE(NSLocale::localeWithLocaleIdentifier(nullptr));
}

} // namespace
