#include "browser/list_file.h"

#include "fileops/error_text.h"
#include "platform/cp437.h"

int OpenListFile(const char* path, bool append, ListFile* list) {
  *list = ListFile{};
  DosHandle handle = kNoHandle;
  int error = DosOpen(path, kOpenWrite, &handle);
  if (error == kDosOk && DosIsDevice(handle)) {
    list->handle = handle;
    list->device = true;
    return kDosOk;
  }
  if (error == kDosOk && append) {
    int64_t end = 0;
    error = DosSeek(handle, 0, kSeekEnd, &end);
    if (error != kDosOk) {
      DosClose(handle);
      return error;
    }
    list->handle = handle;
    list->appendFrom = end;
    return kDosOk;
  }
  if (error == kDosOk)
    DosClose(handle);
  else if (error != kDosFileNotFound)
    return error;
  // a list that replaces a file, or starts one, takes its name only once it is whole
  error = DosCreateUnnamed(path, nullptr, &list->handle);
  if (error != kDosOk) {
    list->handle = kNoHandle;
    return error;
  }
  list->replaces = path;
  return kDosOk;
}

int ListWrite(ListFile* list, const std::string& text) {
  if (list->error != kDosOk || text.empty()) return list->error;
  std::string bytes;
  if (list->device) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) bytes += '\r';
      bytes += text[i];
    }
  } else {
    bytes = Cp437ToUtf8(text);
  }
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
  int error = list->error;
  if (error != kDosOk && list->appendFrom >= 0) {
    // a write of nothing cuts the file where the append began
    int64_t at = 0;
    size_t done = 0;
    if (DosSeek(list->handle, list->appendFrom, kSeekStart, &at) == kDosOk)
      DosWrite(list->handle, "", 0, &done);
  }
  if (error == kDosOk && !list->replaces.empty()) {
    error = DosCommitFile(list->handle);
    if (error == kDosOk) error = DosPlaceUnnamed(list->handle, list->replaces.c_str(), nullptr);
  }
  // a new list that did not take its name goes with its handle
  const int closeError = DosClose(list->handle);
  list->handle = kNoHandle;
  return error != kDosOk ? error : closeError;
}

const char* ListErrorText(int error) {
  // a full disk reads as the copy dialog says it; every other error as the copy's boxes do
  return error == kDosDiskFull ? "INSUFFICIENT DISK SPACE" : DosErrorText(error);
}
