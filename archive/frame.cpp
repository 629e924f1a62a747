#include "archive/frame.h"

#include "platform/clock.h"
#include "search/filters.h"
#include "search/match.h"

bool OfferMember(ArchiveWalk& walk, NameCase nameCase) {
  MemberRecord& member = *walk.member;
  if (nameCase == NameCase::kUpper) {
    for (char& c : member.name) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  if (!MatchName(member.name.c_str(), walk.spec)) return true;
  // An empty base name (a directory entry) adds nothing, but still counts as a match.
  if (!member.name.empty() && MemberPasses(member)) walk.sink->add(*walk.archive, member);
  return !walk.sink->full();
}

std::string BaseNameAfter(std::string_view stored, char separator) {
  size_t end = stored.find('\0');
  if (end != std::string_view::npos) stored = stored.substr(0, end);
  size_t cut = stored.rfind(separator);
  if (cut != std::string_view::npos) stored = stored.substr(cut + 1);
  return std::string(stored);
}

std::string TextOfField(const uint8_t* field, size_t width) {
  size_t length = 0;
  while (length < width && field[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(field), length);
}

std::string TextOfField(std::string_view field) {
  return TextOfField(reinterpret_cast<const uint8_t*>(field.data()), field.size());
}

void UnixTimeToMember(uint32_t unixSeconds, MemberRecord* member) {
  UnixTimeToDos(static_cast<int64_t>(unixSeconds), &member->date, &member->time);
}
