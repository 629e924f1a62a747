/*
 * Runs a program with the given arguments, only the given environment and the given working
 * directory, with standard input fed from a string or from /dev/null. It captures standard output
 * and standard error, either separately or merged into one, then waits for the child and reports
 * its exit code. WithDefaults adds default environment entries that the caller left out.
 */
#include "support/process_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

ProcessResult RunProcess(const ProcessRun& run) {
  std::vector<std::string> argText = {run.path};
  argText.insert(argText.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> envText = run.environment;
  std::vector<char*> argv, envp;
  for (std::string& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  ProcessResult result;
  int out[2] = {-1, -1}, err[2] = {-1, -1}, in[2] = {-1, -1};
  // If any needed pipe fails, every end already opened is closed and the result comes back before
  // started is set.
  if (pipe(out) != 0 || (!run.errorsWithOutput && pipe(err) != 0) || (run.input && pipe(in) != 0)) {
    for (int fd : {out[0], out[1], err[0], err[1], in[0], in[1]}) {
      if (fd >= 0) close(fd);
    }
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (run.input) {
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, run.errorsWithOutput ? out[1] : err[1], 2);
  // The child closes every original pipe end after the dup2 calls. Otherwise a stray write end
  // would keep a pipe open, and the parent would never see end of file.
  for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) {
    if (fd >= 0) posix_spawn_file_actions_addclose(&actions, fd);
  }
  posix_spawn_file_actions_addchdir_np(&actions, run.directory.c_str());
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, run.path.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends for the same reason: end of file arrives only once the
  // child's copies are gone.
  for (int fd : {in[0], out[1], err[1]}) {
    if (fd >= 0) close(fd);
  }
  if (spawned != 0) {
    for (int fd : {in[1], out[0], err[0]}) {
      if (fd >= 0) close(fd);
    }
    return result;
  }
  result.started = true;
  if (run.input) {
    if (!run.input->empty()) {
      ssize_t ignored = write(in[1], run.input->data(), run.input->size());
      (void)ignored;
    }
    // Closing the write end tells the child that its input has ended.
    close(in[1]);
  }
  // Both pipes are drained together, so that a long output on one cannot block the child.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&result.out, &result.err};
  // When errors go with output, err[0] is -1, and poll skips that entry.
  int open = err[0] >= 0 ? 2 : 1;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      // A hang-up is read like data: read returns 0, and that pipe is closed and counted off.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[65536];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::vector<std::string> WithDefaults(const std::vector<std::string>& given,
                                      const std::vector<std::string>& defaults) {
  std::vector<std::string> environment = given;
  for (const std::string& entry : defaults) {
    // The name keeps its "=", so a given "PATHX=..." does not count as setting PATH. An entry
    // without "=" yields an empty prefix, which matches any given entry, so that entry is added
    // only when nothing is given.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool set = false;
    for (const std::string& g : given) set = set || g.rfind(name, 0) == 0;
    if (!set) environment.push_back(entry);
  }
  return environment;
}
