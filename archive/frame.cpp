/*
 * Runs the walk every archive reader shares. Both entry points check the sink first, open a file
 * or memory source, point the walk at the caller's member, spec, archive record and sink, run the
 * lister, then close the source. OfferMember fills in the host name before each member goes to the
 * sink.
 */
#include "archive/frame.h"

#include "archive/member_names.h"

#include "platform/clock.h"
#include "platform/dos_types.h"

namespace {

// The walk over an open source, which it closes.
void WalkSource(ArchiveWalk& walk, MemberRecord* member, const char* spec,
                const DosFindRecord& archive, const MemberSink& sink, MemberLister lister) {
  // These must be set before the lister runs, since it fills *walk.member and OfferMember reaches
  // the sink through walk.sink.
  walk.member = member;
  walk.spec = spec;
  walk.archive = &archive;
  walk.sink = &sink;
  lister(walk);
  // Runs however the lister ended; for a memory source the handle is kNoHandle, so this only
  // resets it.
  CloseSource(&walk.source);
}

}  // namespace

void RunArchiveWalk(const char* archivePath, MemberRecord* member, const char* spec,
                    const DosFindRecord& archive, const MemberSink& sink, MemberLister lister) {
  // Checked before opening, so a full sink costs no file open.
  if (sink.full()) return;
  ArchiveWalk walk;
  if (!OpenFileSource(archivePath, &walk.source)) return;
  WalkSource(walk, member, spec, archive, sink, lister);
}

void RunMemoryWalk(const uint8_t* data, size_t size, MemberRecord* member, const char* spec,
                   const DosFindRecord& archive, const MemberSink& sink, MemberLister lister) {
  if (sink.full()) return;
  ArchiveWalk walk;
  OpenMemorySource(data, size, &walk.source);
  WalkSource(walk, member, spec, archive, sink, lister);
}

bool OfferMember(ArchiveWalk& walk, NameCase nameCase) {
  // Derived anew for every offer, so hostName always matches the name just filled.
  walk.member->hostName = LossyNameOf(walk.member->name);
  return walk.sink->offer(walk, nameCase);
}

std::string BaseNameAfter(std::string_view stored, char separator) {
  // The NUL is cut before the separator search, so for "DIR\\A.TXT\0X\\Y" with '\\' this gives
  // "A.TXT".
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

void UnixTimeToMember(int64_t unixSeconds, MemberRecord* member) {
  UnixTimeToDos(unixSeconds, &member->date, &member->time);
}

void UndatedMember(MemberRecord* member) {
  member->date = PackDosDate(1980, 1, 1);
  member->time = 0;
}
