#include <cctype>
#include <string>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "screen/utilities.h"

int ChangeDirectory(const char* path) {
  std::string directory = path;
  const size_t n = directory.size();
  // "C:\" and "\" name roots and keep their backslash; "C:\TOOLS\" loses it.
  if (n > 1 && directory[n - 1] == '\\' && directory[n - 2] != ':') directory.pop_back();
  if (DosChangeDirectory(directory.c_str()) != kDosOk) return 1;
  if (n >= 2 && directory[1] == ':' && std::isalpha(static_cast<unsigned char>(directory[0]))) {
    DosSetCurrentDrive(AsciiUpper(directory[0]));
  }
  return 0;
}

namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

int DayOfWeek(int month, int day, int year) {
  if (month > 12 || day > 31 || year < 1980 || year > 2099) return -1;
  if (month < 1 || day < 1 || day > DaysInMonth(month, year)) {
    return DosGetDateTime().weekday;  // DOS refuses the date and keeps today's
  }
  // Zeller's congruence, with January and February counted as months 13 and 14 of the
  // year before; h is 0 for Saturday.
  int m = month;
  int y = year;
  if (m < 3) {
    m += 12;
    --y;
  }
  const int h = (day + 13 * (m + 1) / 5 + y + y / 4 - y / 100 + y / 400) % 7;
  return (h + 6) % 7;
}
