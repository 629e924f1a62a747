/*
 * Finds the KOB Config file and loads it into gConfig. FindConfigFile looks in the current
 * directory first and then along the search path. LoadConfig reads the whole file into a local
 * block and copies it over gConfig only after every read has succeeded. It then sets the flag that
 * ConfigFileLoaded reports, and checks the magic only when the file is full-sized.
 */
#include <cstring>
#include <optional>

#include "config/config.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace {

void PrintCorrupt(const char* path) {
  ConsoleWrite(std::string("KOB Config file ") + path + " is corrupt.\n");
  ConsoleWrite("Please delete and re-run the VAVARI program.\n");
}

}  // namespace

bool FindConfigFile(std::string* path) {
  if (DosFileExists(kConfigFileName)) {
    *path = kConfigFileName;
    return true;
  }
  // Not in the current directory: DosSearchPath gives the answer and fills path when it finds the
  // file.
  return DosSearchPath(kConfigFileName, path);
}

namespace {
bool fileLoaded = false;
}  // namespace

bool ConfigFileLoaded() {
  return fileLoaded;
}

int LoadConfig(const char* path) {
  DosHandle handle = kNoHandle;
  if (DosOpen(path, kOpenRead, &handle) != kDosOk) {
    ConsoleWrite(std::string("Unable to open KOB Config file ") + path + "\n");
    return 1;
  }
  // Read whole before anything is replaced, so that a failing read changes nothing.
  ConfigBlock image;
  size_t total = 0;
  int error = kDosOk;
  while (total < kConfigSize) {
    size_t done = 0;
    error = DosRead(handle, image.bytes + total, kConfigSize - total, &done);
    // A read of zero bytes is the end of the file: the loop stops with total short, and that is
    // not an error.
    if (error != kDosOk || done == 0) break;
    total += done;
  }
  DosClose(handle);
  if (error != kDosOk) {
    ConsoleWrite(std::string("Unable to open KOB Config file ") + path + "\n");
    return 1;
  }
  // Only the bytes read are copied, so after a short file the rest of gConfig keeps what it held
  // before.
  std::memcpy(gConfig.bytes, image.bytes, total);
  fileLoaded = true;
  if (total < kConfigSize) return 0;  // a short file is taken as it is, unchecked
  if (!ConfigMagicValid(gConfig)) {
    PrintCorrupt(path);
    return 1;
  }
  return 0;
}
