/*
 * Tests conversion between Unix seconds and packed DOS dates and times in local time, the
 * KOB_TODAY override for today's date, and DayOfWeek. The fixture sets a POSIX TZ rule so results
 * do not depend on the machine's zone files. TearDown clears TZ and KOB_TODAY and calls tzset
 * again so nothing leaks into other tests.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include "platform/dos_types.h"

namespace {

class Clock : public ::testing::Test {
 protected:
  void SetUp() override {
    // UTC+1 standard time, with summer time from the last Sunday of March to the last Sunday of
    // October at 03:00.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // needs no time zone files
    tzset();
  }
  void TearDown() override {
    unsetenv("TZ");
    unsetenv("KOB_TODAY");
    tzset();
  }
};

TEST_F(Clock, UnixTimesPackInLocalTimeAndClampToTheDosRange) {
  // 315529200 is 23:00 UTC on 1979-12-31, which is midnight local time. 1719835200 is 12:00 UTC,
  // which is 14:00 in summer time. Odd seconds drop to even because DOS times count in two-second
  // steps.
  struct Case {
    int64_t unix;
    uint16_t date, time;
  } cases[] = {
      {0, PackDosDate(1980, 1, 1), 0},                                     // before 1980
      {315529200, PackDosDate(1980, 1, 1), 0},                             // its first second
      {946681199, PackDosDate(1999, 12, 31), PackDosTime(23, 59, 58)},     // odd seconds round down
      {1719835200, PackDosDate(2024, 7, 1), PackDosTime(14, 0, 0)},        // summer time
      {4354819200LL, PackDosDate(2107, 12, 31), PackDosTime(23, 59, 58)},  // after 2107
  };
  for (const Case& c : cases) {
    uint16_t date, time;
    UnixTimeToDos(c.unix, &date, &time);
    EXPECT_EQ(date, c.date) << c.unix;
    EXPECT_EQ(time, c.time) << c.unix;
  }
  EXPECT_EQ(DosToUnixTime(PackDosDate(2024, 7, 1), PackDosTime(14, 0, 0)), 1719835200);
  // Converting back gives ...198, not ...199: the dropped second is lost.
  EXPECT_EQ(DosToUnixTime(PackDosDate(1999, 12, 31), PackDosTime(23, 59, 58)), 946681198);
}

TEST_F(Clock, TodayCanBeFixedForTests) {
  // A leap day is accepted. Weekdays count from Sunday as 0, so Tuesday is 2.
  setenv("KOB_TODAY", "2000-02-29", 1);
  const DosDateTime now = DosGetDateTime();
  EXPECT_EQ(now.year, 2000);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 29);
  EXPECT_EQ(now.weekday, 2);  // a Tuesday
  EXPECT_LT(now.hundredths, 100);
  // An impossible month is ignored, and the real clock's date is returned.
  setenv("KOB_TODAY", "1999-13-01", 1);  // not a date: the real one stands
  EXPECT_GE(DosGetDateTime().year, 2024);
  const uint64_t before = ClockHundredths();
  EXPECT_GE(ClockHundredths(), before);
  EXPECT_EQ(DosVersion(), 622);
}

// DayOfWeek takes month, day, year. Years outside 1980–2099, month 13 and day 32 give -1. Feb 30,
// Feb 29 1997, month 0 and day 0 instead give 5, the weekday of the fixed today.
TEST(DayOfWeekTest, CalendarRangeAndDatesDosRefuses) {
  setenv("KOB_TODAY", "2024-05-17", 1);  // a Friday
  const struct {
    int month, day, year, weekday;
  } cases[] = {
      {3, 14, 1996, 4}, {1, 1, 1980, 2},    {12, 31, 2099, 4}, {2, 29, 2000, 2},
      {1, 1, 2100, -1}, {12, 31, 1979, -1}, {13, 1, 1996, -1}, {1, 32, 1996, -1},
      {2, 30, 1996, 5}, {2, 29, 1997, 5},   {0, 1, 1996, 5},   {4, 0, 1996, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayOfWeek(c.month, c.day, c.year), c.weekday)
        << c.year << "-" << c.month << "-" << c.day;
  }
  // This test has no fixture TearDown, so it clears the override itself.
  unsetenv("KOB_TODAY");
}

}  // namespace
