/*
 * Runs each printer job as a child process that reads a pipe. StartPrinterJob spawns the command
 * with the pipe's read end as its standard input. WritePrinterJob converts each piece of code page
 * 437 text to UTF-8 and writes it to the write end. FinishPrinterJob closes that end and reaps the
 * child. After one failed write, the job refuses every later write.
 */
#include "platform/devices.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos_types.h"
#include "platform/host_paths.h"

extern char** environ;

namespace {

// Writes with SIGPIPE held back, so that a printer command that ends early fails the
// write instead of ending the program.
bool WriteAllQuietly(int fd, const char* data, size_t count) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  bool ok = true;
  while (count > 0) {
    const ssize_t written = write(fd, data, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    data += written;
    count -= static_cast<size_t>(written);
  }
  // The blocked SIGPIPE stays pending after EPIPE; taking it here with a zero timeout keeps it
  // from arriving once the old mask is restored.
  if (!ok && errno == EPIPE) {
    const timespec none = {0, 0};
    sigtimedwait(&pipeSignal, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return ok;
}

}  // namespace

std::shared_ptr<PrinterJob> StartPrinterJob(const std::string& device) {
  std::vector<std::string> arguments;
  const char* command = getenv("KOB_PRINTER");
  if (command && *command) {
    // The trailing word becomes the shell's $0, the name it uses in its own messages.
    arguments = {"/bin/sh", "-c", command, "kob-printer"};
  } else if (!FindHostProgram("lpr").empty()) {
    arguments = {"lpr"};
  } else {
    return nullptr;
  }
  int pipeFds[2];
  // O_CLOEXEC keeps the write end out of the child, so closing it in FinishPrinterJob gives the
  // command end of input; dup2 onto descriptor 0 makes a copy without the flag.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  // The command's own output would land on the full screen.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
  environment.push_back("KOB_PRINTER_DEVICE=" + device);
  std::vector<char*> argv, envp;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent never reads, so its read end is closed whether or not the spawn worked.
  close(pipeFds[0]);
  if (failed) {
    close(pipeFds[1]);
    return nullptr;
  }
  auto job = std::make_shared<PrinterJob>();
  job->fd = pipeFds[1];
  job->pid = pid;
  return job;
}

bool WritePrinterJob(PrinterJob* job, const void* buffer, size_t count) {
  if (job->failed || job->fd < 0) return false;
  const std::string text = Cp437ToUtf8(std::string(static_cast<const char*>(buffer), count));
  if (!WriteAllQuietly(job->fd, text.data(), text.size())) job->failed = true;
  return !job->failed;
}

bool FinishPrinterJob(PrinterJob* job) {
  if (job->fd >= 0) close(job->fd);
  job->fd = -1;
  if (job->pid < 0) return !job->failed;
  int status = 0;
  // Waits again only when interrupted; the job succeeds only if no write failed and the command
  // exited normally with status 0.
  while (waitpid(job->pid, &status, 0) < 0 && errno == EINTR) {
  }
  job->pid = -1;
  return !job->failed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
