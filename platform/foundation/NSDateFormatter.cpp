/*
 * Formats dates through ICU, keeping the chosen locale and two styles under one mutex and building
 * ICU's formatter and AM/PM symbols lazily into a cached Formatting. Every setter and init drops
 * that cache. Every reader, under the lock, calls formatting(), which rebuilds it when it is
 * missing or when the locale identifier it was built for no longer matches. Dates arrive as
 * seconds since 2001 and are shifted to ICU's milliseconds since the Unix epoch before formatting.
 */
#include "platform/foundation/NSDateFormatter.h"

#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/Message.h"

#include <cassert>
#include <string>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>
#include <utility>

LUMIN_IMPLEMENT_CLASS(NSDateFormatter, Init, Locale, SetLocale, DateStyle, SetDateStyle, TimeStyle,
                      SetTimeStyle, StringFromDate, AMSymbolMessage, PMSymbolMessage, DateFormat)

namespace {

// Milliseconds from the Unix epoch to the first instant of 2001.
constexpr double referenceDateInUnixMilliseconds = 978307200.0 * 1000.0;

// Maps the platform styles onto ICU's; no style, and any other value, become kNone, which leaves
// that half out of the output.
icu::DateFormat::EStyle icuStyle(NSDateFormatterStyle style) {
    switch (style) {
    case NSDateFormatterShortStyle:
        return icu::DateFormat::kShort;
    case NSDateFormatterMediumStyle:
        return icu::DateFormat::kMedium;
    case NSDateFormatterLongStyle:
        return icu::DateFormat::kLong;
    case NSDateFormatterFullStyle:
        return icu::DateFormat::kFull;
    default:
        return icu::DateFormat::kNone;
    }
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

// Everything derived from the settings, rebuilt as a unit; localeIdentifier records which locale
// it was built for, so a change in the locale in force is noticed.
struct NSDateFormatter::Formatting {
    std::string localeIdentifier;
    icu::Locale locale;
    // None with both styles none, or when ICU has no formatter to give.
    std::unique_ptr<icu::DateFormat> format;
    icu::UnicodeString amSymbol;
    icu::UnicodeString pmSymbol;
};

NSDateFormatter::NSDateFormatter() = default;
NSDateFormatter::~NSDateFormatter() = default;

Ref<NSLocale> NSDateFormatter::locale() const {
    return Locale::send(this);
}
void NSDateFormatter::setLocale(Borrowed<NSLocale> locale) {
    SetLocale::send(this, locale.get());
}
NSDateFormatterStyle NSDateFormatter::dateStyle() const {
    return DateStyle::send(this);
}
void NSDateFormatter::setDateStyle(NSDateFormatterStyle style) {
    SetDateStyle::send(this, style);
}
NSDateFormatterStyle NSDateFormatter::timeStyle() const {
    return TimeStyle::send(this);
}
void NSDateFormatter::setTimeStyle(NSDateFormatterStyle style) {
    SetTimeStyle::send(this, style);
}
Ref<NSString> NSDateFormatter::stringFromDate(Borrowed<NSDate> date) const {
    return StringFromDate::send(this, date.get());
}
Ref<NSString> NSDateFormatter::AMSymbol() const {
    return AMSymbolMessage::send(this);
}
Ref<NSString> NSDateFormatter::PMSymbol() const {
    return PMSymbolMessage::send(this);
}
Ref<NSString> NSDateFormatter::dateFormat() const {
    return DateFormat::send(this);
}

Ref<NSObject> NSDateFormatter::initImpl() {
    Ref<NSObject> self = NSObject::Init::sendSuper(this);
    // Asked before the lock is taken: the message may be hooked, and the
    // hook may come back to this formatter.
    Ref<NSLocale> current = NSLocale::currentLocale();
    std::lock_guard lock(mutex_);
    locale_ = std::move(current);
    // Dropping the cache makes the next reader rebuild it for the new locale.
    formatting_.reset();
    return self;
}

NSDateFormatter::Formatting& NSDateFormatter::formatting() const {
    // A formatter made without init, or whose locale was set to none, follows
    // the locale in force.
    std::string identifier =
        locale_ ? locale_->identifier() : lumin::foundation::localeIdentifierInForce();
    // Reused only while the identifier matches: with no locale set and the locale in force
    // changing from en_US to fr_FR, the next call builds a fresh Formatting.
    if (formatting_ && formatting_->localeIdentifier == identifier) {
        return *formatting_;
    }
    auto made = std::make_unique<Formatting>();
    made->locale = icu::Locale(identifier.c_str());
    made->localeIdentifier = std::move(identifier);
    // With both styles none no ICU formatter is made, so stringFromDate and dateFormat answer
    // empty text.
    if (dateStyle_ != NSDateFormatterNoStyle || timeStyle_ != NSDateFormatterNoStyle) {
        made->format.reset(icu::DateFormat::createDateTimeInstance(
            icuStyle(dateStyle_), icuStyle(timeStyle_), made->locale));
    }
    UErrorCode status = U_ZERO_ERROR;
    // If ICU fails here, or gives fewer than two strings, both symbols stay empty.
    const icu::DateFormatSymbols symbols(made->locale, status);
    if (U_SUCCESS(status)) {
        std::int32_t count = 0;
        const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
        if (count >= 2) {
            made->amSymbol = amPm[0];
            made->pmSymbol = amPm[1];
        }
    }
    formatting_ = std::move(made);
    return *formatting_;
}

Ref<NSLocale> NSDateFormatter::localeImpl() const {
    Ref<NSLocale> locale;
    {
        std::lock_guard lock(mutex_);
        locale = locale_;
    }
    // The current locale is asked for after the lock is released, as in initImpl.
    return locale ? locale : NSLocale::currentLocale();
}

void NSDateFormatter::setLocaleImpl(NSLocale* locale) {
    std::lock_guard lock(mutex_);
    // Retains the new locale; a null one leaves locale_ empty, so formatting follows the locale in
    // force again.
    locale_ = Ref<NSLocale>::retaining(locale);
    formatting_.reset();
}

void NSDateFormatter::setDateStyleImpl(NSDateFormatterStyle style) {
    // Debug builds stop on values above full; other builds store them, and icuStyle then treats
    // them as no style.
    assert(style <= NSDateFormatterFullStyle && "not a date formatter style");
    std::lock_guard lock(mutex_);
    dateStyle_ = style;
    formatting_.reset();
}

void NSDateFormatter::setTimeStyleImpl(NSDateFormatterStyle style) {
    assert(style <= NSDateFormatterFullStyle && "not a date formatter style");
    std::lock_guard lock(mutex_);
    timeStyle_ = style;
    formatting_.reset();
}

Ref<NSString> NSDateFormatter::stringFromDateImpl(NSDate* date) const {
    if (!date) {
        return nullptr;
    }
    // Seconds since 2001 become milliseconds since the Unix epoch: a date at 1.5 seconds gives
    // 1500 + 978307200000 = 978307201500.
    const UDate moment =
        date->timeIntervalSinceReferenceDate() * 1000.0 + referenceDateInUnixMilliseconds;
    std::lock_guard lock(mutex_);
    Formatting& current = formatting();
    if (!current.format) {
        return NSString::from("");
    }
    icu::UnicodeString text;
    current.format->format(moment, text);
    return NSString::from(utf8(text));
}

Ref<NSString> NSDateFormatter::amSymbolImpl() const {
    std::lock_guard lock(mutex_);
    // The reference formatting() returns is used only while the lock is held; the symbol is turned
    // into a new string before the lock is released.
    return NSString::from(utf8(formatting().amSymbol));
}

Ref<NSString> NSDateFormatter::pmSymbolImpl() const {
    std::lock_guard lock(mutex_);
    return NSString::from(utf8(formatting().pmSymbol));
}

Ref<NSString> NSDateFormatter::dateFormatImpl() const {
    std::lock_guard lock(mutex_);
    // A null formatter, or one ICU made as another DateFormat subclass, has no pattern to give, so
    // the answer is empty.
    auto simple = dynamic_cast<const icu::SimpleDateFormat*>(formatting().format.get());
    if (!simple) {
        return NSString::from("");
    }
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return NSString::from(utf8(pattern));
}
