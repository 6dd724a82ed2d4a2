/*
 * Adds a method to NSLocale and answers it by formatting the current time in the short style and
 * checking whether the AM or PM symbol appears. Registration runs when the bundle loads, and
 * systemTimeIs24HourFormat registers again before sending, so the selector is defined before it is
 * sent.
 */
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSDateFormatter.h"
#include "platform/foundation/NSLocale.h"
#include "platform/foundation/NSString.h"
#include "platform/objc/MessageSend.h"
#include "prefs/NSLocale+Lumin.h"
#include "prefs/StylePicker.h"

namespace {

std::string textOf(const Ref<NSString>& text) {
    return text ? text->utf8() : std::string();
}

} // namespace

void NSLocaleLumin::registerCategory() {
    // A function-local static runs its initialiser once, even with concurrent callers, so the
    // method is defined only once.
    static const bool registered = [] {
        objc::defineMethod(NSLocale::staticClass(), objc::sel<"systemTimeIs24HourFormat">(),
                           IMP(&NSLocaleLumin::systemTimeIs24HourFormatImpl));
        return true;
    }();
    (void)registered;
}

namespace {
// The category is on NSLocale as soon as the bundle loads.
[[maybe_unused]] const bool categoryAdded = (NSLocaleLumin::registerCategory(), true);
} // namespace

bool NSLocaleLumin::systemTimeIs24HourFormat(Borrowed<NSLocale> locale) {
    registerCategory();
    return objc::send<bool()>(locale.get(), objc::sel<"systemTimeIs24HourFormat">());
}

bool NSLocaleLumin::systemTimeIs24HourFormatImpl(id, SEL) {
    auto formatter = objc::cast<NSDateFormatter>(objc::alloc<NSDateFormatter>()->init());
    formatter->setDateStyle(NSDateFormatterNoStyle);
    formatter->setTimeStyle(NSDateFormatterShortStyle);
    // A null string from the formatter becomes empty text.
    const std::string now = textOf(formatter->stringFromDate(NSDate::date()));
    return lumin::prefs::showsTimeWithoutDayPeriod(now, textOf(formatter->AMSymbol()),
                                                   textOf(formatter->PMSymbol()));
}
