#include "browser/list_file.h"

#include "fileops/error_text.h"
#include "platform/cp437.h"

int OpenListFile(const char* path, bool append, ListFile* list) {
  *list = ListFile{};
  int error = kDosFileNotFound;
  if (append) {
    error = DosOpen(path, kOpenWrite, &list->handle);
    if (error == kDosOk && !DosIsDevice(list->handle)) {
      int64_t end = 0;
      error = DosSeek(list->handle, 0, kSeekEnd, &end);
      if (error != kDosOk) {
        DosClose(list->handle);
        list->handle = kNoHandle;
        return error;
      }
    }
  }
  // a list that is not appended to, or whose file is not there yet, starts anew
  if (error == kDosFileNotFound || !append) error = DosCreate(path, 0, &list->handle);
  if (error != kDosOk) {
    list->handle = kNoHandle;
    return error;
  }
  list->device = DosIsDevice(list->handle);
  return kDosOk;
}

int ListWrite(ListFile* list, const std::string& text) {
  if (list->error != kDosOk || text.empty()) return list->error;
  const std::string bytes = list->device ? text : Cp437ToUtf8(text);
  size_t done = 0;
  const int error = DosWrite(list->handle, bytes.data(), bytes.size(), &done);
  if (error != kDosOk)
    list->error = error;
  else if (done != bytes.size())
    list->error = kDosDiskFull;
  return list->error;
}

int CloseListFile(ListFile* list) {
  if (list->handle == kNoHandle) return list->error;
  const int closeError = DosClose(list->handle);
  list->handle = kNoHandle;
  return list->error != kDosOk ? list->error : closeError;
}

const char* ListErrorText(int error) {
  // a full disk reads as the copy dialog says it; every other error as the copy's boxes do
  return error == kDosDiskFull ? "INSUFFICIENT DISK SPACE" : DosErrorText(error);
}
