// Tests of packed points in time: calendar rules, packing, differences and
// the clock.
#include "kernel/geometry/packeddate.h"

#include <gtest/gtest.h>

namespace {

int16_t DayOfYear(int16_t year, int16_t month, int16_t day) {
  int32_t p;
  PackDateTime(p, year, month, 0, 0, day);
  int16_t y, d, h, m;
  UnpackDateTime(p, y, d, h, m);
  return d;
}

TEST(PackedDate, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInMonth(2, 2000), 29);
  EXPECT_EQ(DaysInMonth(2, 1900), 28);
  EXPECT_EQ(DaysInMonth(4, 2001), 30);
  EXPECT_EQ(DaysInMonth(12, 2001), 31);
  EXPECT_EQ(DaysInMonth(13, 2001), 0);
  EXPECT_EQ(DaysInMonth(0, 2001), 0);
}

TEST(PackedDate, DayOfYear) {
  EXPECT_EQ(DayOfYear(2000, 12, 31), 366);
  EXPECT_EQ(DayOfYear(2001, 12, 31), 365);
  EXPECT_EQ(DayOfYear(2000, 3, 1), 61);
  EXPECT_EQ(DayOfYear(1900, 3, 1), 60);
  EXPECT_EQ(DayOfYear(2001, 0, 17), 17);  // month 0 and 1 pack the day itself
  EXPECT_EQ(DayOfYear(2001, 1, 17), 17);
  // Month 13 adds nothing for itself: all twelve months, then the day.
  EXPECT_EQ(DayOfYear(2001, 13, 2), 367);
}

TEST(PackedDate, LayoutAndRoundTrip) {
  int32_t p;
  PackDateTime(p, 2001, 3, 45, 13, 5);  // 5 March 2001, 13:45, day 64
  EXPECT_EQ(p, 2001 * (1 << 20) + 64 * (1 << 11) + 13 * 64 + 45);
  int16_t y, d, h, m;
  UnpackDateTime(p, y, d, h, m);
  EXPECT_EQ(y, 2001);
  EXPECT_EQ(d, 64);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(m, 45);
  // Year 4095 sets the top bit; unpacking must not sign-extend it.
  PackDateTime(p, 4095, 12, 59, 23, 31);
  UnpackDateTime(p, y, d, h, m);
  EXPECT_EQ(y, 4095);
  EXPECT_EQ(d, 365);
}

TEST(PackedDate, MinuteDifferences) {
  int32_t a, b;
  PackDateTime(a, 2001, 1, 0, 0, 1);
  PackDateTime(b, 2000, 12, 59, 23, 31);
  EXPECT_EQ(PackedDiffMinutes(a, b), 1);
  EXPECT_EQ(PackedDiffMinutes(b, a), -1);
  // Across the leap day of 2000: 28 Feb 12:00 to 1 Mar 12:00 is two days.
  PackDateTime(a, 2000, 3, 0, 12, 1);
  PackDateTime(b, 2000, 2, 0, 12, 28);
  EXPECT_EQ(PackedDiffMinutes(a, b), 2 * 24 * 60);
  // A whole common year.
  PackDateTime(a, 2002, 1, 0, 0, 1);
  PackDateTime(b, 2001, 1, 0, 0, 1);
  EXPECT_EQ(PackedDiffMinutes(a, b), 365 * 24 * 60);
}

void FixedClock(int16_t& hour, int16_t& minute, int16_t& second, int16_t& hundredths, int16_t& day,
                int16_t& month, int16_t& year) {
  hour = 10, minute = 30, second = 59, hundredths = 99, day = 2, month = 1, year = 2024;
}

TEST(PackedDate, NowUsesTheClockAndDropsSeconds) {
  SetDateTimePartsSource(FixedClock);
  int32_t now;
  NowPacked(now);
  int32_t expect;
  PackDateTime(expect, 2024, 1, 30, 10, 2);
  EXPECT_EQ(now, expect);
  int32_t before;
  PackDateTime(before, 2024, 1, 0, 0, 1);
  EXPECT_EQ(MinutesSincePacked(before), 24 * 60 + 10 * 60 + 30);
  SetDateTimePartsSource(nullptr);
  NowPacked(now);
  int16_t y, d, h, m;
  UnpackDateTime(now, y, d, h, m);
  EXPECT_GE(y, 2020);
}

}  // namespace
