// Host environment variables a test changes, put back as they were (set or not) when the
// guard goes.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(std::initializer_list<const char*> names);
  ~EnvironmentGuard();
  EnvironmentGuard(const EnvironmentGuard&) = delete;
  EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
