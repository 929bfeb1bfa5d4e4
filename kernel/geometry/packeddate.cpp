// Points in time packed into one word (year, day of year, hour, minute), the
// calendar rules they need, and the clock that the current time comes from.
#include "kernel/geometry/packeddate.h"

#include "platform/sys/clock.h"

namespace {

void SystemDateTimeParts(int16_t& hour, int16_t& minute, int16_t& second, int16_t& hundredths,
                         int16_t& day, int16_t& month, int16_t& year) {
  const plat::CalendarTime lt = plat::LocalNow();
  hour = int16_t(lt.hour);
  minute = int16_t(lt.minute);
  second = int16_t(lt.second);
  hundredths = int16_t(lt.microsecond / 10000);
  day = int16_t(lt.day);
  month = int16_t(lt.month);
  year = int16_t(lt.year);
}

TDateTimePartsFn gDateTimeParts = SystemDateTimeParts;

}  // namespace

void SetDateTimePartsSource(TDateTimePartsFn fn) {
  gDateTimeParts = fn ? fn : SystemDateTimeParts;
}

bool IsLeapYear(int16_t year) {
  if (year % 100 != 0) return year % 4 == 0;
  return year % 400 == 0;
}

int16_t DaysInMonth(int16_t month, int16_t year) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
      return 31;
    case 4: case 6: case 9: case 11:
      return 30;
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

void PackDateTime(int32_t& packed, int16_t year, int16_t month, int16_t minute, int16_t hour,
                  int16_t day) {
  int dayOfYear = day;
  for (int16_t m = 1; m < month; ++m) dayOfYear += DaysInMonth(m, year);
  // Built as two 16-bit halves, as the stored words always were.
  uint16_t hi = uint16_t(year * 16 + dayOfYear / 32);
  uint16_t lo = uint16_t((dayOfYear % 32) * 2048 + hour * 64 + minute);
  packed = int32_t((uint32_t(hi) << 16) | lo);
}

void UnpackDateTime(int32_t packed, int16_t& year, int16_t& dayOfYear, int16_t& hour,
                    int16_t& minute) {
  uint32_t v = uint32_t(packed);
  year = int16_t(v >> 20);
  dayOfYear = int16_t((v >> 11) & 0x1FF);
  hour = int16_t((v >> 6) & 0x1F);
  minute = int16_t(v & 0x3F);
}

int32_t PackedToMinutes(int32_t packed) {
  int16_t Y, D, h, m;
  UnpackDateTime(packed, Y, D, h, m);
  int y = Y - 1;
  int16_t leap = int16_t(y / 4 - y / 100 + y / 400);
  int64_t days = int64_t(Y) * 365 + leap + 1 + D;
  // The word wraps for years beyond about 4080, as a 32-bit count does.
  return int32_t(uint32_t(uint64_t((days * 24 + h) * 60 + m)));
}

int32_t PackedDiffMinutes(int32_t a, int32_t b) {
  return int32_t(uint32_t(PackedToMinutes(a)) - uint32_t(PackedToMinutes(b)));
}

void NowPacked(int32_t& packed) {
  int16_t hour, minute, second, hundredths, day, month, year;
  gDateTimeParts(hour, minute, second, hundredths, day, month, year);
  PackDateTime(packed, year, month, minute, hour, day);
}

int32_t MinutesSincePacked(int32_t packed) {
  int32_t now;
  NowPacked(now);
  return PackedDiffMinutes(now, packed);
}
