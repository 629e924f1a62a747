/*
 * Answers DOS date, time and version requests from the host clock and converts between Unix time
 * and packed DOS date and time. DosGetDateTime reads the real-time clock in local time, lets an
 * environment setting replace the date, and derives the weekday from the final date. DayOfWeek and
 * the conversions keep their results within the years a DOS date can hold.
 */
#include "platform/clock.h"

#include <stdlib.h>
#include <time.h>

#include <cstdio>

#include "platform/dos_types.h"

namespace {

// Day of the week (0 = Sunday) of a Gregorian date.
int Weekday(int year, int month, int day) {
  // Month offsets for a year counted from March, so January and February belong to the year
  // before. 1 March 2024: 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 = 5, a Friday.
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

bool IsLeapYear(int year) {
  // 1900 is not a leap year; 2000 is.
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateFromSetting(int* year, int* month, int* day) {
  const char* setting = getenv("KOB_TODAY");
  if (!setting) return false;
  int y, m, d;
  char tail;
  // A character after the day makes sscanf return 4, so the setting is ignored.
  if (std::sscanf(setting, "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return false;
  // Only years 1980 to 2107 are taken; the day is checked against 31, not against the month's
  // length.
  if (y < 1980 || y > 2107 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  *year = y;
  *month = m;
  *day = d;
  return true;
}

}  // namespace

DosDateTime DosGetDateTime() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  DosDateTime result;
  result.year = local.tm_year + 1900;
  result.month = local.tm_mon + 1;
  result.day = local.tm_mday;
  // The setting replaces only the date; the weekday follows it, and the time stays the host's.
  DateFromSetting(&result.year, &result.month, &result.day);
  result.weekday = Weekday(result.year, result.month, result.day);
  result.hours = local.tm_hour;
  result.minutes = local.tm_min;
  result.seconds = local.tm_sec;
  // Nanoseconds to hundredths: 987654321 gives 98.
  result.hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return result;
}

int DayOfWeek(int month, int day, int year) {
  // Years stop at 2099 here, while the conversions below reach 2107.
  if (month > 12 || day > 31 || year < 1980 || year > 2099) return -1;
  if (month < 1 || day < 1 || day > DaysInMonth(month, year)) {
    return DosGetDateTime().weekday;  // DOS refuses the date and keeps today's
  }
  return Weekday(year, month, day);
}

uint64_t ClockHundredths() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  // A monotonic clock does not jump when the host's time is set, so differences between two
  // readings stay true.
  return static_cast<uint64_t>(now.tv_sec) * 100 + static_cast<uint64_t>(now.tv_nsec) / 10'000'000;
}

int DosVersion() {
  return 622;
}

void UnixTimeToDos(int64_t unixSeconds, uint16_t* date, uint16_t* time) {
  const time_t seconds = static_cast<time_t>(unixSeconds);
  tm local;
  // A failed conversion or a year before 1980 becomes the first DOS date, at midnight.
  if (!localtime_r(&seconds, &local) || local.tm_year + 1900 < 1980) {
    *date = PackDosDate(1980, 1, 1);
    *time = 0;
    return;
  }
  if (local.tm_year + 1900 > 2107) {
    *date = PackDosDate(2107, 12, 31);
    *time = PackDosTime(23, 59, 58);
    return;
  }
  *date = PackDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // A leap second (60) is kept within the field.
  *time = PackDosTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
}

int64_t DosToUnixTime(uint16_t date, uint16_t time) {
  tm local{};
  local.tm_year = DosDateYear(date) - 1900;
  local.tm_mon = DosDateMonth(date) - 1;
  local.tm_mday = DosDateDay(date);
  local.tm_hour = DosTimeHours(time);
  local.tm_min = DosTimeMinutes(time);
  local.tm_sec = DosTimeSeconds(time);
  // -1 lets mktime decide whether summer time applies.
  local.tm_isdst = -1;
  // A zero month or day is raised to January or 1; otherwise mktime would carry it back into the
  // previous month or year.
  if (local.tm_mon < 0) local.tm_mon = 0;
  if (local.tm_mday < 1) local.tm_mday = 1;
  return static_cast<int64_t>(mktime(&local));
}
