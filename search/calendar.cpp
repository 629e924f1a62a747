#include "search/calendar.h"

#include "platform/dos_types.h"

namespace {

bool IsLeap(long year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}
// Days from the start of the calendar to the end of year y.
long DaysThroughYear(long y) {
  return 365 * y + y / 4 - y / 100 + y / 400;
}
// Days before month m in a year whose February had 30 days.
long DaysBeforeMonth(long m) {
  return (3057 * m - 3007) / 100;
}

}  // namespace

long DaySerial(int year, int month, int day) {
  long serial = DaysThroughYear(year - 1) + day + DaysBeforeMonth(month);
  if (month >= 3) serial -= IsLeap(year) ? 1 : 2;
  return serial;
}

CalendarDay CalendarDate(long serial) {
  long year = 400 * serial / 146097;
  while (DaysThroughYear(year) < serial) ++year;
  long t = serial - DaysThroughYear(year - 1);
  if (IsLeap(year)) {
    if (t > 60) t += 1;
  } else if (t >= 60) {
    t += 2;
  }
  long month = (100 * t + 3007) / 3057;
  return {static_cast<int>(year), static_cast<int>(month),
          static_cast<int>(t - DaysBeforeMonth(month))};
}

int Weekday(uint16_t dosDate) {
  const int year = DosDateYear(dosDate), month = DosDateMonth(dosDate), day = DosDateDay(dosDate);
  if (year > 2099 || month < 1 || month > 12 || day < 1) return -1;
  static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (day > kMonthDays[month - 1] || (month == 2 && day == 29 && !IsLeap(year))) return -1;
  return static_cast<int>(DaySerial(year, month, day) % 7);  // day 1 was a Monday
}
