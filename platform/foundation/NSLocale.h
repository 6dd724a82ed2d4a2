#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <functional>
#include <string>
#include <string_view>

class NSString;

namespace lumin::foundation {

// Reads one environment variable as getenv does: its value, or null when it
// is not set.
using EnvironmentReader = std::function<const char*(const char* name)>;

// The locale a host runs the system in (its --locale option), as an
// identifier ("en_GB", "zh-Hans"). The host sets it at start-up, on its main
// thread, before anything formats; until then, or once cleared, the
// environment decides. Safe to read from any thread.
void setLocaleInForce(std::string identifier);
void clearLocaleInForce();

// The identifier of the locale in force, in ICU's form: the host's setting
// if there is one, else the first of LC_ALL, LC_TIME and LANG that is set
// and not empty, read through `environment`, else en_US_POSIX. Either is
// taken as localeIdentifierFromPosixName takes a name.
std::string localeIdentifierInForce(const EnvironmentReader& environment);
// The same, from the process's environment.
std::string localeIdentifierInForce();

// A POSIX locale name in ICU's form: the encoding and modifier are dropped
// ("de_DE.UTF-8@euro" is de_DE), and "C", "POSIX" and the empty name are
// en_US_POSIX. A name ICU does not know is kept, as ICU keeps it, and its
// data falls back along ICU's chain (ultimately to the root locale); one it
// cannot parse at all is the root locale, "".
std::string localeIdentifierFromPosixName(std::string_view name);

} // namespace lumin::foundation

// A locale: which language and region conventions to format by. It is its
// identifier; what it means comes from ICU's data.
class NSLocale : public NSObject {
    LUMIN_OBJECT(NSLocale, NSObject)
public:
    // The locale in force (see localeIdentifierInForce), read afresh each time.
    static Ref<NSLocale> currentLocale();
    // The same: nothing here changes the locale while a process runs but the
    // host, before it starts.
    static Ref<NSLocale> autoupdatingCurrentLocale();
    // The generic locale, whose identifier is empty: ICU's root locale.
    static Ref<NSLocale> systemLocale();
    // A locale with the identifier as given; none for none.
    static Ref<NSLocale> localeWithLocaleIdentifier(Borrowed<NSString> identifier);

    Ref<NSString> localeIdentifier() const;

    // The plain value, for C++ code.
    const std::string& identifier() const { return identifier_; }

    static Ref<NSLocale> withIdentifier(std::string identifier);

private:
    std::string identifier_;

    static Ref<NSLocale> currentLocaleImpl();
    static Ref<NSLocale> systemLocaleImpl();
    static Ref<NSLocale> withLocaleIdentifierImpl(NSString* identifier);
    Ref<NSString> localeIdentifierImpl() const;
    bool isEqualImpl(NSObject* other) const;
    std::size_t hashImpl() const;

public:
    // Its messages and named fields.
    using CurrentLocale = objc::ClassMessage<"currentLocale", &NSLocale::currentLocaleImpl>;
    using AutoupdatingCurrentLocale =
        objc::ClassMessage<"autoupdatingCurrentLocale", &NSLocale::currentLocaleImpl>;
    using SystemLocale = objc::ClassMessage<"systemLocale", &NSLocale::systemLocaleImpl>;
    using LocaleWithLocaleIdentifier =
        objc::ClassMessage<"localeWithLocaleIdentifier:", &NSLocale::withLocaleIdentifierImpl>;
    using LocaleIdentifier = objc::Message<"localeIdentifier", &NSLocale::localeIdentifierImpl>;
    using IsEqual = objc::Override<NSObject::IsEqual, &NSLocale::isEqualImpl>;
    using Hash = objc::Override<NSObject::Hash, &NSLocale::hashImpl>;
};
