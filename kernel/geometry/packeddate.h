#pragma once
// Points in time packed into one 32-bit word.
//
//   bits 31..20  year          0..4095 (the full year, such as 2001)
//   bits 19..11  day of year   1..366
//   bits 10..6   hour          0..23
//   bits  5..0   minute        0..59
//
// value = year * 2^20 + dayOfYear * 2^11 + hour * 2^6 + minute. The save and
// auto-save timing, the journal, layer records and the file loader store and
// compare such words.

#include <cstdint>

// Gregorian rule.
bool IsLeapYear(int16_t year);
// 28..31 for months 1..12, 0 for any other month number.
int16_t DaysInMonth(int16_t month, int16_t year);

// Packs a date and time; the day of the year is day plus the days of months
// 1..month-1 of that year (a month of 0 or 1 adds nothing).
void PackDateTime(int32_t& packed, int16_t year, int16_t month, int16_t minute, int16_t hour,
                  int16_t day);
void UnpackDateTime(int32_t packed, int16_t& year, int16_t& dayOfYear, int16_t& hour,
                    int16_t& minute);

// Minutes from a fixed origin; differences are exact across years.
int32_t PackedToMinutes(int32_t packed);
int32_t PackedDiffMinutes(int32_t a, int32_t b);

// The current local date and time packed (seconds dropped).
void NowPacked(int32_t& packed);
int32_t MinutesSincePacked(int32_t packed);

// The clock NowPacked reads: the local date and time as words. Tests replace
// it; nil restores the system clock.
using TDateTimePartsFn = void (*)(int16_t& hour, int16_t& minute, int16_t& second,
                                  int16_t& hundredths, int16_t& day, int16_t& month,
                                  int16_t& year);
void SetDateTimePartsSource(TDateTimePartsFn fn);
