#pragma once

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <mutex>

class NSDate;
class NSLocale;
class NSString;

// How much of a date or a time a formatter writes, an NSUInteger on the
// phone; the values are the platform's.
using NSDateFormatterStyle = unsigned long;
inline constexpr NSDateFormatterStyle NSDateFormatterNoStyle = 0;
inline constexpr NSDateFormatterStyle NSDateFormatterShortStyle = 1;
inline constexpr NSDateFormatterStyle NSDateFormatterMediumStyle = 2;
inline constexpr NSDateFormatterStyle NSDateFormatterLongStyle = 3;
inline constexpr NSDateFormatterStyle NSDateFormatterFullStyle = 4;

// Writes dates as a locale's conventions say for a date style and a time
// style, in the process's time zone (TZ, as ICU reads it). The patterns and
// symbols are ICU's for the locale. Made with alloc and init, it formats by
// the locale in force at that moment, with no date and no time: set a style
// before formatting. Every message is safe from any thread.
class NSDateFormatter : public NSObject {
    LUMIN_OBJECT(NSDateFormatter, NSObject)
public:
    NSDateFormatter();

    // The locale it formats by; the current one when none was set.
    Ref<NSLocale> locale() const;
    // None goes back to the locale in force.
    void setLocale(Borrowed<NSLocale> locale);
    NSDateFormatterStyle dateStyle() const;
    void setDateStyle(NSDateFormatterStyle style);
    NSDateFormatterStyle timeStyle() const;
    void setTimeStyle(NSDateFormatterStyle style);

    // The date as text; empty with both styles none, none for no date.
    Ref<NSString> stringFromDate(Borrowed<NSDate> date) const;
    // The locale's words for before and after noon.
    Ref<NSString> AMSymbol() const;
    Ref<NSString> PMSymbol() const;
    // The ICU pattern the styles and locale come to ("h:mm a" for a short
    // time in en_US); empty with both styles none.
    Ref<NSString> dateFormat() const;

protected:
    ~NSDateFormatter() override;

private:
    struct Formatting;

    Ref<NSLocale> locale_;
    NSDateFormatterStyle dateStyle_ = NSDateFormatterNoStyle;
    NSDateFormatterStyle timeStyle_ = NSDateFormatterNoStyle;
    // Guards the settings above and ICU's formatter for them, which is made
    // when first needed after a change.
    mutable std::mutex mutex_;
    mutable std::unique_ptr<Formatting> formatting_;

    // With mutex_ held.
    Formatting& formatting() const;

    Ref<NSObject> initImpl();
    Ref<NSLocale> localeImpl() const;
    void setLocaleImpl(NSLocale* locale);
    NSDateFormatterStyle dateStyleImpl() const { return dateStyle_; }
    void setDateStyleImpl(NSDateFormatterStyle style);
    NSDateFormatterStyle timeStyleImpl() const { return timeStyle_; }
    void setTimeStyleImpl(NSDateFormatterStyle style);
    Ref<NSString> stringFromDateImpl(NSDate* date) const;
    Ref<NSString> amSymbolImpl() const;
    Ref<NSString> pmSymbolImpl() const;
    Ref<NSString> dateFormatImpl() const;

public:
    // Its messages and named fields.
    using Init = objc::Override<NSObject::Init, &NSDateFormatter::initImpl>;
    using Locale = objc::Message<"locale", &NSDateFormatter::localeImpl>;
    using SetLocale = objc::Message<"setLocale:", &NSDateFormatter::setLocaleImpl>;
    using DateStyle = objc::Message<"dateStyle", &NSDateFormatter::dateStyleImpl>;
    using SetDateStyle = objc::Message<"setDateStyle:", &NSDateFormatter::setDateStyleImpl>;
    using TimeStyle = objc::Message<"timeStyle", &NSDateFormatter::timeStyleImpl>;
    using SetTimeStyle = objc::Message<"setTimeStyle:", &NSDateFormatter::setTimeStyleImpl>;
    using StringFromDate = objc::Message<"stringFromDate:", &NSDateFormatter::stringFromDateImpl>;
    using AMSymbolMessage = objc::Message<"AMSymbol", &NSDateFormatter::amSymbolImpl>;
    using PMSymbolMessage = objc::Message<"PMSymbol", &NSDateFormatter::pmSymbolImpl>;
    using DateFormat = objc::Message<"dateFormat", &NSDateFormatter::dateFormatImpl>;
};
