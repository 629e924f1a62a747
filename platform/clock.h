// Date, time and the DOS version (DOS 2Ah, 2Ch, 30h), and conversions of host time.
#pragma once

#include <cstdint>

struct DosDateTime {
  int year = 1980, month = 1, day = 1, weekday = 0;  // weekday 0 = Sunday
  int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
};

// The system date and time now, in local time (TZ honoured). KOB_TODAY=YYYY-MM-DD fixes
// the date for tests.
DosDateTime DosGetDateTime();

// 0 for Sunday to 6 for Saturday; -1 when month > 12, day > 31, or the year lies outside
// 1980 to 2099. A date that does not exist (30 February, month 0) gives the weekday of
// today, as DOS answered when asked to set it.
int DayOfWeek(int month, int day, int year);

// Hundredths of a second from a monotonic clock; only differences mean anything.
uint64_t ClockHundredths();

// DOS version as major * 100 + minor: the host always answers as DOS 6.22.
int DosVersion();

// A Unix time (seconds since 1970, UTC) as DOS packed date and time in local time,
// clamped: before 1980 it is 1 January 1980 00:00:00, after 2107 the last DOS date.
void UnixTimeToDos(int64_t unixSeconds, uint16_t* date, uint16_t* time);
// The reverse, for setting host time stamps.
int64_t DosToUnixTime(uint16_t date, uint16_t time);
