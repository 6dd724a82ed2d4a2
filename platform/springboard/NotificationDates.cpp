#include "platform/springboard/NotificationDates.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace lumin::springboard {
namespace {

using namespace std::chrono;

constexpr sys_days referenceDay = sys_days{year{2001} / January / 1};
constexpr sys_days lockScreenDay = sys_days{year{2007} / January / 9};
constexpr minutes lockScreenTimeOfDay = hours{9} + minutes{41};

sys_seconds momentOf(double seconds) {
    return referenceDay + std::chrono::seconds{static_cast<long long>(std::floor(seconds))};
}

double secondsOf(sys_seconds moment) {
    return static_cast<double>((moment - referenceDay).count());
}

} // namespace

double lockScreenNow() {
    return secondsOf(lockScreenDay + lockScreenTimeOfDay);
}

double minutesBeforeLockScreenNow(int minutesBefore) {
    return lockScreenNow() - 60.0 * minutesBefore;
}

double lastTimeOfDayBeforeLockScreenNow(int minuteOfDay) {
    const minutes timeOfDay{minuteOfDay};
    const sys_days day = timeOfDay <= lockScreenTimeOfDay ? lockScreenDay : lockScreenDay - days{1};
    return secondsOf(day + timeOfDay);
}

std::string relativeDateText(double moment, double now) {
    if (!std::isfinite(moment) || !std::isfinite(now)) {
        return {};
    }
    // A date from any caller: kept within what the calendar arithmetic holds.
    constexpr double farthest = 1e11; // seconds, about 3,170 years
    now = std::clamp(now, -farthest, farthest);
    moment = std::clamp(moment, now - farthest, now + farthest);
    const sys_seconds then = momentOf(moment);
    const sys_seconds seen = momentOf(now);
    if (then >= seen) {
        return "now";
    }
    const auto elapsed = duration_cast<minutes>(seen - then);
    const sys_days thenDay = floor<days>(then);
    const sys_days seenDay = floor<days>(seen);
    if (elapsed < minutes{1}) {
        return "now";
    }
    if (elapsed < hours{1}) {
        return std::to_string(elapsed.count()) + "m ago";
    }
    if (thenDay == seenDay) {
        return std::to_string(duration_cast<hours>(elapsed).count()) + "h ago";
    }
    if (thenDay == seenDay - days{1}) {
        return "Yesterday";
    }
    if (seenDay - thenDay < days{7}) {
        static constexpr std::array<const char*, 7> weekdays = {
            "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        return weekdays[weekday{thenDay}.c_encoding()];
    }
    const year_month_day date{thenDay};
    char text[16];
    std::snprintf(text, sizeof text, "%u/%u/%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()),
                  (static_cast<int>(date.year()) % 100 + 100) % 100);
    return text;
}

} // namespace lumin::springboard
