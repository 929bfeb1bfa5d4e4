// The system clock and calendar over clock_gettime and the C library's time
// zone conversions.
#include "platform/sys/clock.h"

#include <time.h>

namespace plat {

namespace {

// Seconds and the nanoseconds into that second, rounded towards the past so
// that moments before 1970 keep a non-negative fraction.
void Split(int64_t ns, time_t* sec, int64_t* frac) {
  int64_t s = ns / 1000000000LL, f = ns % 1000000000LL;
  if (f < 0) {
    f += 1000000000LL;
    --s;
  }
  *sec = time_t(s);
  *frac = f;
}

void Fill(const tm& t, int64_t frac, CalendarTime* out) {
  out->year = t.tm_year + 1900;
  out->month = t.tm_mon + 1;
  out->day = t.tm_mday;
  out->hour = t.tm_hour;
  out->minute = t.tm_min;
  out->second = t.tm_sec;
  out->microsecond = int(frac / 1000);
  out->millisecond = int(frac / 1000000);
  out->weekday = t.tm_wday;
  out->yearDay = t.tm_yday;
}

}  // namespace

int64_t ClockNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool LocalTime(int64_t ns, CalendarTime* out) {
  time_t sec;
  int64_t frac;
  Split(ns, &sec, &frac);
  tm t{};
  if (!out || !localtime_r(&sec, &t)) return false;
  Fill(t, frac, out);
  return true;
}

bool UniversalTime(int64_t ns, CalendarTime* out) {
  time_t sec;
  int64_t frac;
  Split(ns, &sec, &frac);
  tm t{};
  if (!out || !gmtime_r(&sec, &t)) return false;
  Fill(t, frac, out);
  return true;
}

CalendarTime LocalNow() {
  CalendarTime c;
  LocalTime(ClockNs(), &c);
  return c;
}

double ThreadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

}  // namespace plat
