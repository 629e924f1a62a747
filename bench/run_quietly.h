// Runs a program for a benchmark with its standard handles on /dev/null, in a folder of
// the benchmark's own, and times it from start to end.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

// The wall time in seconds, -1 when the program cannot be started. `environment` null
// passes this process's own; `kilobytes`, when given, receives the peak resident size.
inline double RunQuietly(std::vector<std::string> arguments, const std::string& folder,
                         std::vector<std::string>* environment = nullptr,
                         long* kilobytes = nullptr) {
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (environment != nullptr) {
    for (std::string& e : *environment) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                   environment != nullptr ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (kilobytes != nullptr) *kilobytes = usage.ru_maxrss;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
