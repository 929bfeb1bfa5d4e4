// Tests of the system clock, the calendar conversions and the memory query.
#include "platform/sys/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "platform/sys/memory.h"

using namespace plat;

namespace {

constexpr int64_t kSec = 1000000000LL;

// Runs the test in a fixed time zone and gives the old one back afterwards.
class FixedZone {
 public:
  explicit FixedZone(const char* tz) {
    if (const char* old = getenv("TZ")) old_ = old, had_ = true;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~FixedZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(PlatClock, MomentsBreakIntoCalendarFields) {
  FixedZone zone("CET-1");
  struct Case {
    int64_t ns;
    bool local;
    CalendarTime want;
  } cases[] = {
      // 2001-09-09 01:46:40.123456789 UTC, a Sunday, day 251 of the year.
      {1000000000LL * kSec + 123456789, false, {2001, 9, 9, 1, 46, 40, 123, 123456, 0, 251}},
      {1000000000LL * kSec + 123456789, true, {2001, 9, 9, 2, 46, 40, 123, 123456, 0, 251}},
      // One nanosecond before 1970: the fraction stays positive.
      {-1, false, {1969, 12, 31, 23, 59, 59, 999, 999999, 3, 364}},
      {0, true, {1970, 1, 1, 1, 0, 0, 0, 0, 4, 0}},
  };
  for (const Case& c : cases) {
    CalendarTime t;
    ASSERT_TRUE(c.local ? LocalTime(c.ns, &t) : UniversalTime(c.ns, &t)) << c.ns;
    const CalendarTime& w = c.want;
    EXPECT_EQ(t.year, w.year) << c.ns;
    EXPECT_EQ(t.month, w.month) << c.ns;
    EXPECT_EQ(t.day, w.day) << c.ns;
    EXPECT_EQ(t.hour, w.hour) << c.ns;
    EXPECT_EQ(t.minute, w.minute) << c.ns;
    EXPECT_EQ(t.second, w.second) << c.ns;
    EXPECT_EQ(t.millisecond, w.millisecond) << c.ns;
    EXPECT_EQ(t.microsecond, w.microsecond) << c.ns;
    EXPECT_EQ(t.weekday, w.weekday) << c.ns;
    EXPECT_EQ(t.yearDay, w.yearDay) << c.ns;
  }
  EXPECT_FALSE(LocalTime(0, nullptr));
}

TEST(PlatClock, NowIsTheWallClockInLocalTime) {
  FixedZone zone("UTC0");
  const int64_t before = ClockNs();
  const CalendarTime now = LocalNow();
  const int64_t after = ClockNs();
  EXPECT_LE(before, after);
  CalendarTime b, a;
  ASSERT_TRUE(LocalTime(before, &b));
  ASSERT_TRUE(LocalTime(after, &a));
  // now lies between the two readings (compared as seconds of the day, with
  // the day itself when both readings fall in one day).
  auto secs = [](const CalendarTime& t) { return (t.hour * 60 + t.minute) * 60 + t.second; };
  if (a.day == b.day) {
    EXPECT_EQ(now.day, b.day);
    EXPECT_GE(secs(now), secs(b));
    EXPECT_LE(secs(now), secs(a));
  }
  EXPECT_GE(now.year, 2024);
}

TEST(PlatMemory, FreePhysicalMemoryIsKnown) { EXPECT_GT(FreePhysicalMemory(), 0u); }

// Large blocks are aligned to huge pages and usable to their last byte;
// small ones are heap blocks. Both go back with the size asked for.
TEST(PlatMemory, LargeBlocksAreUsableWholeAndAligned) {
  for (size_t bytes : {size_t{100}, size_t{4} << 20, (size_t{9} << 20) + 17}) {
    SCOPED_TRACE(bytes);
    auto* p = static_cast<unsigned char*>(AllocateLarge(bytes));
    ASSERT_NE(p, nullptr);
    if (bytes >= (size_t{4} << 20)) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (size_t{2} << 20), 0u);
    }
    p[0] = 1;
    p[bytes - 1] = 2;
    EXPECT_EQ(p[0] + p[bytes - 1], 3);
    FreeLarge(p, bytes);
  }
  FreeLarge(nullptr, 100);
}

// The thread's CPU time grows with its own work and not with waiting.
TEST(Clock, ThreadCpuTimeCountsTheThreadsWork) {
  const double t0 = ThreadCpuSeconds();
  EXPECT_GE(t0, 0.0);
  volatile double sum = 0;
  for (int i = 0; i < 20000000; ++i) sum = sum + i * 0.5;
  const double t1 = ThreadCpuSeconds();
  EXPECT_GT(t1, t0);
  const timespec pause{0, 200000000};
  nanosleep(&pause, nullptr);
  EXPECT_LT(ThreadCpuSeconds() - t1, 0.1) << "200 ms asleep are no CPU time";
}

}  // namespace
