/*
 * Picks the locale identifier that date formatting follows and wraps identifiers as locale
 * objects. A host-set identifier, stored under a mutex in a function-local static, wins over
 * LC_ALL, LC_TIME and LANG. Whichever is chosen passes through localeIdentifierFromPosixName,
 * which cuts the codeset and modifier and lets ICU canonicalize the rest. Locale objects hold just
 * an identifier string, and equal identifiers make equal, alike-hashing locales.
 */
#include "platform/foundation/NSLocale.h"

#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <unicode/locid.h>
#include <utility>

LUMIN_IMPLEMENT_CLASS(NSLocale, CurrentLocale, AutoupdatingCurrentLocale, SystemLocale,
                      LocaleWithLocaleIdentifier, LocaleIdentifier, IsEqual, Hash)

namespace lumin::foundation {

namespace {

// The host's setting: written at start-up, read by whoever formats, on any
// thread.
struct LocaleSetting {
    std::mutex mutex;
    std::optional<std::string> identifier;
};

LocaleSetting& localeSetting() {
    // Built on first call; C++ makes that construction happen once even when threads call
    // together.
    static LocaleSetting setting;
    return setting;
}

} // namespace

void setLocaleInForce(std::string identifier) {
    LocaleSetting& setting = localeSetting();
    std::lock_guard lock(setting.mutex);
    setting.identifier = std::move(identifier);
}

void clearLocaleInForce() {
    LocaleSetting& setting = localeSetting();
    std::lock_guard lock(setting.mutex);
    setting.identifier.reset();
}

std::string localeIdentifierFromPosixName(std::string_view name) {
    // language[_territory][.codeset][@modifier]: neither of the last two
    // says anything about how dates look.
    name = name.substr(0, name.find_first_of(".@"));
    // After the cut, de_DE.UTF-8@euro reaches here as de_DE; an empty name, which
    // localeIdentifierInForce passes when nothing is set, becomes en_US_POSIX.
    if (name.empty() || name == "C" || name == "POSIX") {
        return "en_US_POSIX";
    }
    const icu::Locale locale(std::string(name).c_str());
    // A name ICU rejects yields an empty identifier rather than a guess.
    return locale.isBogus() ? std::string() : std::string(locale.getName());
}

std::string localeIdentifierInForce(const EnvironmentReader& environment) {
    {
        LocaleSetting& setting = localeSetting();
        std::lock_guard lock(setting.mutex);
        if (setting.identifier) {
            // The host setting is cut and canonicalized the same way as an environment value.
            return localeIdentifierFromPosixName(*setting.identifier);
        }
    }
    // The order in which a POSIX program looks for the locale of its times;
    // an empty value counts as unset.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        // An empty reader counts as no environment, leaving only the default. With LC_ALL empty,
        // LC_TIME unset and LANG fr_FR.UTF-8, the first two are skipped and LANG gives fr_FR.
        const char* value = environment ? environment(variable) : nullptr;
        if (value && *value) {
            return localeIdentifierFromPosixName(value);
        }
    }
    return localeIdentifierFromPosixName("");
}

std::string localeIdentifierInForce() {
    return localeIdentifierInForce([](const char* name) { return std::getenv(name); });
}

} // namespace lumin::foundation

Ref<NSLocale> NSLocale::currentLocale() {
    return CurrentLocale::send(staticClass());
}
Ref<NSLocale> NSLocale::autoupdatingCurrentLocale() {
    return AutoupdatingCurrentLocale::send(staticClass());
}
Ref<NSLocale> NSLocale::systemLocale() {
    return SystemLocale::send(staticClass());
}
Ref<NSLocale> NSLocale::localeWithLocaleIdentifier(Borrowed<NSString> identifier) {
    return LocaleWithLocaleIdentifier::send(staticClass(), identifier.get());
}
Ref<NSString> NSLocale::localeIdentifier() const {
    return LocaleIdentifier::send(this);
}

Ref<NSLocale> NSLocale::withIdentifier(std::string identifier) {
    auto locale = objc::make<NSLocale>();
    locale->identifier_ = std::move(identifier);
    return locale;
}

Ref<NSLocale> NSLocale::currentLocaleImpl() {
    return withIdentifier(lumin::foundation::localeIdentifierInForce());
}
Ref<NSLocale> NSLocale::systemLocaleImpl() {
    return withIdentifier("");
}
Ref<NSLocale> NSLocale::withLocaleIdentifierImpl(NSString* identifier) {
    return identifier ? withIdentifier(identifier->utf8()) : nullptr;
}
Ref<NSString> NSLocale::localeIdentifierImpl() const {
    return NSString::from(identifier_);
}
bool NSLocale::isEqualImpl(NSObject* other) const {
    auto locale = dynamic_cast<NSLocale*>(other);
    return locale && locale->identifier_ == identifier_;
}
std::size_t NSLocale::hashImpl() const {
    return std::hash<std::string>()(identifier_);
}
