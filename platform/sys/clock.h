#pragma once
// The system clock and calendar: the current time, and a moment broken into
// its local or universal date and time of day.

#include <cstdint>

namespace plat {

// A moment as calendar date and time of day.
struct CalendarTime {
  int year = 0;         // e.g. 2026
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..60 (60 only in a leap second)
  int millisecond = 0;  // 0..999
  int microsecond = 0;  // 0..999999 (the millisecond included)
  int weekday = 0;      // 0 Sunday .. 6 Saturday
  int yearDay = 0;      // 0..365
};

// The wall clock: nanoseconds since 1970-01-01 00:00 UTC.
int64_t ClockNs();

// A moment (ns since 1970 UTC, as ClockNs and the file times give it) in the
// local time zone, or in universal time. False when the system cannot break
// it up (the fields are then left as they are).
bool LocalTime(int64_t ns, CalendarTime* out);
bool UniversalTime(int64_t ns, CalendarTime* out);

// The current local date and time.
CalendarTime LocalNow();

// The CPU time the calling thread has used so far, in seconds (a budget of
// work that other load on the machine does not shorten).
double ThreadCpuSeconds();

}  // namespace plat
