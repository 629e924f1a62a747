// Libraries of the host loaded while the program runs, the first time a feature needs
// them, so that a run that never needs one does not pay for loading it at start. A
// library that cannot be loaded costs the feature, never the program.
#pragma once

#include <string>

struct SharedLibrary {
  void* handle = nullptr;  // null when the library could not be loaded
  std::string problem;     // why it could not, in the host loader's words
};

// Loads the library `fileName` (such as "libz.so.1", found where the host's loader finds
// libraries) on the first call for that name; every later call gives the same record,
// loaded or not. The library stays loaded until the program ends.
const SharedLibrary& LoadSharedLibrary(const char* fileName);

// The address of `symbol` in a loaded library; null when the library lacks it (with the
// reason in *problem) or was not loaded.
void* SharedLibrarySymbol(const SharedLibrary& library, const char* symbol, std::string* problem);
