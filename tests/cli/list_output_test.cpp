// The list on standard output when it cannot be written: a full disk, a pipe nobody
// reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli_run.h"

extern char** environ;

namespace {

// Two ways a write to standard output fails: /dev/full fails each write with "no space", while a
// pipe whose reading end is closed raises SIGPIPE or, with that signal ignored, fails the write
// with EPIPE.
enum class Output { kFullDisk, kClosedPipe };

// How the child ended; signalled tells whether code is a signal number from WTERMSIG or an exit
// status from WEXITSTATUS.
struct Ended {
  bool signalled = false;
  // The -1 stays when the pipe or the spawn fails, so such a run matches no case's expected code.
  int code = -1;  // the exit code, or the signal
  std::string err;
};

// Runs kob in list mode with its standard output on /dev/full or on a pipe whose reading
// end is closed, SIGPIPE ignored or at its default, and standard error in a file.
Ended RunKobInto(const TempTree& tree, Output output, bool ignorePipeSignal) {
  // The child gets the test's whole environment, with the drive map and a fixed time zone appended
  // after it.
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) envText.push_back(*e);
  envText.push_back("KOB_DRIVES=C=" + tree.Path("c"));
  envText.push_back("TZ=UTC");
  std::vector<char*> envp;
  // The pointers point into envText's strings, so envText must not change before posix_spawn has
  // run.
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = std::string(KOB_BIN_DIR) + "/kob";
  std::string pattern = "*.TXT";
  char* argv[] = {program.data(), pattern.data(), nullptr};

  // Left at -1 unless a pipe is made, so the close after the spawn only touches a real descriptor.
  int pipeEnds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input comes from /dev/null, so kob can never wait on a terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (output == Output::kFullDisk) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
  } else {
    if (pipe(pipeEnds) != 0) return {};
    // The parent held the only reading end, so once it is closed, no process can read what the
    // child writes.
    close(pipeEnds[0]);  // nobody will read
    // The write end becomes the child's descriptor 1, and its first number is closed in the child,
    // leaving one open copy.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  }
  // Truncated on each run, so the message count below sees only the current case's output.
  const std::string errPath = tree.Path("err.txt");
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addchdir_np(&actions, tree.Path("c").c_str());
  // an ignored signal stays ignored across exec; the default is set explicitly
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  // The parent ignores SIGPIPE around the spawn, and the child inherits that across exec; the
  // default case then resets it through the spawn attributes. The previous setting comes back
  // right after the spawn.
  struct sigaction ignore = {}, previous;
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  if (!ignorePipeSignal) {
    posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  }
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, envp.data());
  sigaction(SIGPIPE, &previous, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The parent drops its copy of the write end; the child keeps its own copy as descriptor 1.
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  Ended ended;
  if (spawned != 0) return ended;
  int status = 0;
  waitpid(pid, &status, 0);
  ended.signalled = WIFSIGNALED(status);
  ended.code = ended.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  std::ifstream in(errPath);
  std::stringstream text;
  text << in.rdbuf();
  ended.err = text.str();
  return ended;
}

TEST(ListOutput, AListThatCannotBeWrittenEndsWithOneMessage) {
  TempTree tree;
  // With 300 files the list has many lines, so the count below shows the message is not repeated
  // after each failed write.
  for (int i = 0; i < 300; ++i) tree.File("c/file" + std::to_string(i) + ".txt", 1);
  const std::string message = "The list could not be written to standard output";
  struct Case {
    const char* what;
    Output output;
    bool ignorePipeSignal;
    bool signalled;
    int code;
    const char* reason;  // null: no message
  } cases[] = {
      {"a full disk", Output::kFullDisk, false, false, 1, "(disk full)"},
      {"a closed pipe, SIGPIPE ignored", Output::kClosedPipe, true, false, 1, "(write fault)"},
      {"a closed pipe", Output::kClosedPipe, false, true, SIGPIPE, nullptr},
  };
  for (const Case& c : cases) {
    Ended ended = RunKobInto(tree, c.output, c.ignorePipeSignal);
    EXPECT_EQ(ended.signalled, c.signalled) << c.what << "\n" << ended.err;
    EXPECT_EQ(ended.code, c.code) << c.what << "\n" << ended.err;
    size_t count = 0;
    // Counts every occurrence, searching again from one past each hit.
    for (size_t at = ended.err.find(message); at != std::string::npos;
         at = ended.err.find(message, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, c.reason ? 1u : 0u) << c.what << "\n" << ended.err;
    if (c.reason) {
      EXPECT_NE(ended.err.find(message + " " + c.reason + ".\n"), std::string::npos) << ended.err;
    }
  }
}

}  // namespace
