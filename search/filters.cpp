/*
 * One predicate tests a name, date and size against the filters set in gSearchOptions and returns
 * false at the first test that fails. Disk files and archive members both go through it, and
 * FiltersReadDetails tells the caller whether any of these tests is set.
 */
#include "search/filters.h"

#include "search/calendar.h"
#include "search/match.h"
#include "search/options.h"

namespace {

bool Passes(const char* name, uint16_t date, uint64_t size) {
  const SearchOptions& o = gSearchOptions;
  if (o.weekdays != 0) {
    // a date that names no day passes no weekday test
    const int day = Weekday(date);
    // Bit n of weekdays stands for day n, 0 being Sunday, so a mask of 0x41 keeps only Saturday
    // and Sunday.
    if (day < 0 || !(o.weekdays & (1u << day))) return false;
  }
  if (o.exclusionSet && MatchWildcardName(name, o.exclusionPattern.c_str())) return false;
  // A zero bound means unset; packed DOS dates compare in calendar order because year, month and
  // day fill the bits from high to low.
  if (o.fromDate && date < o.fromDate) return false;
  if (o.toDate && date > o.toDate) return false;
  if (o.onDate && date != o.onDate) return false;
  if (o.daysBackOn && date < o.cutoffDate) return false;
  if (o.minimumSizeSet && size < o.minimumSize) return false;
  if (o.maximumSizeSet && size > o.maximumSize) return false;
  return true;
}

}  // namespace

bool FilePasses(const DosFindRecord& found) {
  return Passes(found.name.c_str(), found.date, found.size);
}

bool FiltersReadDetails() {
  const SearchOptions& o = gSearchOptions;
  return o.weekdays != 0 || o.exclusionSet || o.fromDate || o.toDate || o.onDate || o.daysBackOn ||
         o.minimumSizeSet || o.maximumSizeSet;
}

bool MemberPasses(const MemberRecord& member) {
  return Passes(member.name.c_str(), member.date, member.size);
}
