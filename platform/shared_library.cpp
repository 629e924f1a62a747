#include "platform/shared_library.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

const SharedLibrary& LoadSharedLibrary(const char* fileName) {
  static std::mutex guard;
  static std::map<std::string, SharedLibrary> loaded;
  const std::lock_guard<std::mutex> lock(guard);
  const auto [found, inserted] = loaded.try_emplace(fileName);
  SharedLibrary& library = found->second;
  if (inserted) {
    // Every symbol is bound now, so that a library too old for a call fails here, once,
    // and not in the middle of a search.
    library.handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
      const char* why = dlerror();
      library.problem = why ? why : "it cannot be loaded";
    }
  }
  return library;
}

void* SharedLibrarySymbol(const SharedLibrary& library, const char* symbol, std::string* problem) {
  if (library.handle == nullptr) {
    *problem = library.problem;
    return nullptr;
  }
  dlerror();
  void* address = dlsym(library.handle, symbol);
  if (address == nullptr) {
    const char* why = dlerror();
    *problem = why ? why : std::string("it has no ") + symbol;
  }
  return address;
}
