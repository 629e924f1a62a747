/*
 * Records each named variable's value, or its absence, when the guard is built, and on destruction
 * sets each back with setenv or removes it with unsetenv.
 */
#include "support/environment_guard.h"

#include <stdlib.h>

EnvironmentGuard::EnvironmentGuard(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
}

EnvironmentGuard::~EnvironmentGuard() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}
