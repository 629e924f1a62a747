// Calendar arithmetic for the days-back (/#) and weekday (/W) filters: day serial
// numbers of the proleptic Gregorian calendar, 1 January of year 1 being day 1.
#pragma once

#include <cstdint>

struct CalendarDay {
  int year, month, day;
};

long DaySerial(int year, int month, int day);
CalendarDay CalendarDate(long serial);
// 0 (Sunday) to 6 (Saturday) for the DOS packed date; -1 when it names no day of the
// years 1980 to 2099 (month 0 or above 12, day 0 or past the month's end).
int Weekday(uint16_t dosDate);
