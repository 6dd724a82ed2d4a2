#include "platform/foundation/NSDate.h"

#include "platform/objc/ClassBuilder.h"

#include <chrono>
#include <functional>

using objc::sel;
using objc::send;

namespace {
// Seconds from the Unix epoch to the first instant of 2001.
constexpr double referenceDateInUnixSeconds = 978307200.0;
} // namespace

Class NSDate::staticClass() {
    static const Class cls =
        objc::registerClass<NSDate>("NSDate", NSObject::staticClass(), [](auto& c) {
            c.template classMethod<&NSDate::now>("date")
                .template method<&NSDate::intervalImpl>("timeIntervalSinceReferenceDate")
                .template method<&NSDate::isEqualImpl>("isEqual:")
                .template method<&NSDate::hashImpl>("hash");
        });
    return cls;
}
LUMIN_REGISTER_CLASS(NSDate)

Ref<NSDate> NSDate::from(double secondsSinceReferenceDate) {
    auto date = objc::make<NSDate>();
    date->seconds_ = secondsSinceReferenceDate;
    return date;
}

Ref<NSDate> NSDate::date() {
    return send<Ref<NSDate>()>(staticClass(), sel<"date">());
}
double NSDate::timeIntervalSinceReferenceDate() const {
    return send<double()>(this, sel<"timeIntervalSinceReferenceDate">());
}

Ref<NSDate> NSDate::now() {
    using namespace std::chrono;
    double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
    return from(unixSeconds - referenceDateInUnixSeconds);
}
bool NSDate::isEqualImpl(NSObject* other) const {
    auto date = dynamic_cast<NSDate*>(other);
    return date && date->seconds_ == seconds_;
}
std::size_t NSDate::hashImpl() const {
    return std::hash<double>()(seconds_);
}
