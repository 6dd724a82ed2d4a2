#pragma once

#include <string>

namespace lumin::springboard {

// Moments as NSDate keeps them: seconds since the first instant of 2001.
//
// The lock screen's own moment: its clock and date, 9:41 on Tuesday,
// January 9 (2007), so that every picture of it reads the same. Times of day
// are the page's own, without a time zone.
double lockScreenNow();

// The moment `minutes` before the lock screen's clock.
double minutesBeforeLockScreenNow(int minutes);
// The last moment at that time of day (minutes after midnight) up to the
// lock screen's clock: today, or yesterday when the time is later than the
// clock's.
double lastTimeOfDayBeforeLockScreenNow(int minuteOfDay);

// What a notification's header says of a moment, seen at `now`, as the
// phone puts it: "now" within a minute, "5m ago" within the hour, "2h ago"
// the same day, "Yesterday", the weekday ("Sunday") within the week, and the
// date ("12/28/06") before that. A moment after `now` reads "now"; one that
// is not a finite number says nothing (an empty text); one further from
// `now` than three thousand years reads as if that far.
std::string relativeDateText(double moment, double now);

} // namespace lumin::springboard
