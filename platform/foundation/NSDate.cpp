/*
 * Implements dates as seconds from the 2001 reference moment. `now` reads the system clock in Unix
 * seconds and shifts it by the reference offset, while equality and hashing use the stored double.
 */
#include "platform/foundation/NSDate.h"

#include "platform/objc/Message.h"

#include <chrono>
#include <functional>

namespace {
// Seconds from the Unix epoch to the first instant of 2001.
constexpr double referenceDateInUnixSeconds = 978307200.0;
} // namespace

LUMIN_IMPLEMENT_CLASS(NSDate, Date, TimeIntervalSinceReferenceDate, IsEqual, Hash)

Ref<NSDate> NSDate::from(double secondsSinceReferenceDate) {
    auto date = objc::make<NSDate>();
    date->seconds_ = secondsSinceReferenceDate;
    return date;
}

Ref<NSDate> NSDate::date() {
    return Date::send(staticClass());
}
double NSDate::timeIntervalSinceReferenceDate() const {
    return TimeIntervalSinceReferenceDate::send(this);
}

Ref<NSDate> NSDate::now() {
    using namespace std::chrono;
    // For example, a clock at Unix second 978307260 gives 978307260 - 978307200 = 60 seconds since
    // the reference date.
    double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return from(unixSeconds - referenceDateInUnixSeconds);
}
bool NSDate::isEqualImpl(NSObject* other) const {
    auto date = dynamic_cast<NSDate*>(other);
    // Exact double comparison; objects of other classes are never equal.
    return date && date->seconds_ == seconds_;
}
std::size_t NSDate::hashImpl() const {
    return std::hash<double>()(seconds_);
}
