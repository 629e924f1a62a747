// The file a copy writes under a temporary name where the filesystem cannot make it
// unnamed: a signal that ends the program first removes it, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/pending_file.h"

namespace {

struct Outcome {
  int status;   // as waitpid gives it
  bool exists;  // the file afterwards
};

// In a child: makes the file, holds it (or holds and releases it), stops itself; the
// signal is sent while it is stopped, then the child goes on and ends with 7 unless the
// signal ends it.
Outcome SignalWhileStopped(int number, bool release, bool ignored) {
  char pattern[] = "/tmp/kob-pending-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  const std::string path = directory + "/D03670F0";
  const pid_t child = fork();
  if (child == 0) {
    if (ignored) signal(number, SIG_IGN);
    close(open(path.c_str(), O_CREAT | O_WRONLY, 0600));
    HoldPendingFile(path);
    if (release) ReleasePendingFile();
    raise(SIGSTOP);
    _exit(7);
  }
  int status = 0;
  waitpid(child, &status, WUNTRACED);
  kill(child, number);
  kill(child, SIGCONT);
  waitpid(child, &status, 0);
  const bool exists = access(path.c_str(), F_OK) == 0;
  unlink(path.c_str());
  rmdir(directory.c_str());
  return {status, exists};
}

TEST(PendingFile, RemovedWhenASignalEndsTheProgramAndOnlyThen) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    Outcome held = SignalWhileStopped(number, false, false);
    EXPECT_TRUE(WIFSIGNALED(held.status) && WTERMSIG(held.status) == number) << held.status;
    EXPECT_FALSE(held.exists);
    // a file that has its name is the user's now
    Outcome released = SignalWhileStopped(number, true, false);
    EXPECT_TRUE(WIFSIGNALED(released.status) && WTERMSIG(released.status) == number);
    EXPECT_TRUE(released.exists);
  }
  // a signal the program ignores does not end it, and the file stays for its copy
  Outcome ignored = SignalWhileStopped(SIGHUP, false, true);
  EXPECT_TRUE(WIFEXITED(ignored.status) && WEXITSTATUS(ignored.status) == 7) << ignored.status;
  EXPECT_TRUE(ignored.exists);
}

}  // namespace
