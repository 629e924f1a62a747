#include "search/bundled_searcher.h"

#include <functional>

#include "launch/launcher.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/drives.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/mapped_file.h"
#include "platform/process.h"
#include "search/text_ahead.h"
#include "search/walker.h"
#include "textsearch/file_search.h"

namespace {

constexpr const char* kBundledSearcher = "zidid.com";
constexpr uint64_t kKeyPollHundredths = 2;
// The keys that stop a search outright, by the character the keyboard gives them.
constexpr int kEscCode = 27;
constexpr int kCtrlCCode = 3;
constexpr uint64_t kAnswerHundredths = 100;

// How a search run here is stopped: Ctrl+Break (SIGINT, caught while it runs) and, when
// keys are watched, Esc or Ctrl+C as the searcher's own stop, any other key as the
// walk's break key or dropped.
class StopWatch {
 public:
  explicit StopWatch(bool watchKeys) : watchKeys_(watchKeys) { DosCatchBreak(); }
  // a Ctrl+Break that comes after the last look stays to stop the next search
  ~StopWatch() { DosReleaseBreak(); }
  StopWatch(const StopWatch&) = delete;
  StopWatch& operator=(const StopWatch&) = delete;

  bool operator()() {
    if (stopped_ || otherKey_) return true;
    if (DosTakeBreak()) return stopped_ = true;
    if (!watchKeys_) return false;
    const uint64_t now = ClockHundredths();
    if (now - lastPoll_ < kKeyPollHundredths) return false;
    lastPoll_ = now;
    while (KeyboardPeek()) {
      const BiosKeystroke key = KeyboardRead();
      if (key.ascii == kEscCode || key.ascii == kCtrlCCode) return stopped_ = true;
      if (stopOnOtherKey_) return otherKey_ = true;
    }
    return false;
  }
  void StopOnOtherKeys() { stopOnOtherKey_ = true; }
  bool Stopped() const { return stopped_; }
  bool OtherKey() const { return otherKey_; }

 private:
  bool watchKeys_;
  bool stopOnOtherKey_ = false;
  bool stopped_ = false;
  bool otherKey_ = false;
  static inline uint64_t lastPoll_ = 0;
};

}  // namespace

bool IsBundledTextSearcher(const std::string& program) {
  // The answer depends on the current directory and PATH; a search asks it per file, so
  // it is kept while they stay the same, for a second at most.
  struct Answer {
    std::string program, directory, path;
    uint64_t at = 0;
    bool bundled = false;
  };
  static Answer last;
  std::string directory;
  DosGetCurrentDirectory(0, &directory);
  const std::string path = DosGetEnv("PATH").value_or("");
  const uint64_t now = ClockHundredths();
  if (last.at != 0 && now - last.at < kAnswerHundredths && last.program == program &&
      last.directory == directory && last.path == path) {
    return last.bundled;
  }
  std::string found = program;
  const bool bundled = FindProgram(&found) == kProgramDirect &&
                       DosIsCompanionProgram(found.c_str(), kBundledSearcher);
  last = {program, directory, path, now == 0 ? 1 : now, bundled};
  return bundled;
}

int RunBundledTextSearch(const TextSearchCall& call, bool watchKeys) {
  if (call.arguments.size() != 3 || call.arguments[0] != "-e") return kTextUsageError;
  // the searcher receives its arguments as host text, and the path back in code page 437
  const std::string text = Cp437ToUtf8(call.arguments[1]);
  int result = kTextNotFound;
  bool otherKey = false;
  {
    StopWatch stop(watchKeys);
    stop.StopOnOtherKeys();
    MappedFile file;
    if (stop()) {
      result = kTextStopped;
    } else if (call.found) {
      // a walked file is a file, never an archive member
      auto open = [&call](MappedFile* own) {
        return own->Open(*call.found) || own->Open(call.arguments[2]);
      };
      result = TextAheadAnswer(*call.found, text, open, std::ref(stop));
    } else if (OpenListedFile(call.arguments[2], &file)) {
      result = FileHoldsText(file, text, std::ref(stop));
    }
    otherKey = stop.OtherKey();
    if (stop.Stopped()) result = kTextStopped;
  }
  if (result == kTextStopped && otherKey) {
    gWalker.breakFlag = true;
    return kTextNotFound;
  }
  return result;
}

int RunBundledListSearch(const std::string& text, bool regex, const std::vector<std::string>& names,
                         const std::string& output) {
  DosHandle out;
  if (DosCreate(output.c_str(), 0, &out) != kDosOk) return kTextUsageError;
  size_t next = 0;
  FileList files;
  files.next = [&](std::string* name) {
    if (next >= names.size()) return false;
    *name = names[next++];
    return true;
  };
  files.open = OpenListedFile;
  auto write = [out](const std::string& part) {
    size_t done = 0;
    DosWrite(out, part.data(), part.size(), &done);
  };
  int result;
  {
    StopWatch stop(true);
    result = WriteFindings(Cp437ToUtf8(text), regex, files, write, std::ref(stop));
    if (stop.Stopped()) result = kTextStopped;
  }
  DosClose(out);
  return result;
}
