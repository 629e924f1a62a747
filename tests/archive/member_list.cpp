/*
 * Lists archive members from bytes in memory by running the search's memory walk with a sink that
 * records each hit in a vector. ListMembers points the file-scope gListed and gCapacity at its own
 * vector for one walk, then clears the pointer, so Record and Full work only during that call.
 */
#include "member_list.h"

#include <fstream>
#include <iterator>

#include "search/archive_members.h"

namespace {

std::vector<Listed>* gListed = nullptr;
size_t gCapacity = SIZE_MAX;

// With capacity 2, Full becomes true after the second hit is recorded.
bool Full() {
  return gListed->size() >= gCapacity;
}

// The search's member step, with the hits recorded instead of stored.
bool Record(ArchiveWalk& walk, NameCase nameCase) {
  const MemberRecord& member = *walk.member;
  if (MemberIsHit(walk.member, walk.spec, nameCase)) {
    gListed->push_back({member.name, member.date, member.time, member.size});
  }
  // Reports false once the vector has reached gCapacity.
  return !Full();
}

const MemberSink kRecordingSink = {Record, Full};

// A file that cannot be opened yields an empty vector, because the stream reads nothing.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<Listed> ListMembers(MemberLister lister, const std::vector<uint8_t>& bytes,
                                const char* spec, size_t capacity) {
  std::vector<Listed> listed;
  gListed = &listed;
  gCapacity = capacity;
  MemberRecord member;
  RunMemoryWalk(bytes.data(), bytes.size(), &member, spec, DosFindRecord(), kRecordingSink, lister);
  // Cleared so that a stray call to Record or Full after the walk dereferences null rather than a
  // destroyed vector.
  gListed = nullptr;
  return listed;
}

std::vector<std::string> ListNames(MemberLister lister, const std::vector<uint8_t>& bytes,
                                   const char* spec) {
  std::vector<std::string> names;
  for (const Listed& m : ListMembers(lister, bytes, spec)) names.push_back(m.name);
  return names;
}

std::vector<uint8_t> FixtureBytes(const std::string& name) {
  return FileBytes(std::string(KOB_SOURCE_DIR) + "/tests/fixtures/archive/" + name);
}
