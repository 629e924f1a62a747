// Stand-ins for the host layer and the tables until their branches land; dropped then.
#include <ctime>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "search/tables.h"

int DosOpen(const char*, DosOpenMode, DosHandle*) {
  return kDosFileNotFound;
}
int DosRead(DosHandle, void*, size_t, size_t* done) {
  *done = 0;
  return kDosReadFault;
}
int DosSeek(DosHandle, int64_t, DosSeekOrigin, int64_t*) {
  return kDosSeekError;
}
int DosClose(DosHandle) {
  return kDosOk;
}
int DosGetFileSize(DosHandle, uint64_t*) {
  return kDosInvalidHandle;
}
void UnixTimeToDos(int64_t seconds, uint16_t* date, uint16_t* time) {
  time_t t = seconds;
  tm local{};
  localtime_r(&t, &local);
  *date = PackDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  *time = PackDosTime(local.tm_hour, local.tm_min, local.tm_sec);
}
std::string Utf8ToCp437(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == 0xC3 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0xA9) {
      out += '\x82';
      ++i;
    } else {
      out += '_';
      while (i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  return out;
}
void AddArchiveMember(const DosFindRecord&, const MemberRecord&) {}
bool FileTableExceeded() {
  return false;
}
