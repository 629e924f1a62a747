// Runs kob itself in the pseudo-terminal harness on a temporary tree mapped as drive C
// (and more drives when asked), with fixed dates and a fixed configuration, so that the Browser's
// screen can be compared row by row.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"
#include "support/pty_terminal.h"
#include "support/temp_tree.h"

namespace browser_e2e {

namespace fs = std::filesystem;

// The whole content of a host file; empty when it cannot be read.
inline std::string ReadHostFile(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tree_.root();
    fs::create_directories(root_ / "c");
    SetConfigDefaults(&config_);
    SetConfigText(&config_, kCfgSortKey, "N");
    SetConfigText(&config_, kCfgSortDirection, "A");
    SetConfigWord(&config_, kCfgListView, 0);  // path view
    SetConfigWord(&config_, kCfgScreenLines, 0);
  }
  // A file of `size` bytes under drive C's root, dated 1996-03-14 12:30:00 UTC unless
  // given another Unix time.
  std::string File(const std::string& relative, uint64_t size, time_t when = 826806600) {
    const fs::path path = root_ / "c" / relative;
    fs::create_directories(path.parent_path());
    {
      std::ofstream out(path, std::ios::binary);
      out << std::string(size, 'x');
    }
    struct timespec times[2] = {{when, 0}, {when, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
    return path.string();
  }

  std::string Host(const std::string& relative) const { return (root_ / "c" / relative).string(); }

  void WriteConfig() {
    std::ofstream out(root_ / "c" / "KOB.CFG", std::ios::binary);
    out.write(reinterpret_cast<const char*>(config_.bytes), kConfigSize);
  }

  PtyOptions Options(int rows = 25) const {
    PtyOptions options;
    options.rows = rows;
    options.directory = (root_ / "c").string();
    options.env = {"KOB_DRIVES=C=" + (root_ / "c").string() + drives_, "KOB_TODAY=2026-12-12",
                   "KOB_EMS=", "TZ=UTC", "NO_COLOR="};
    options.env.insert(options.env.end(), env_.begin(), env_.end());
    return options;
  }

  // Writes `text` as the executable file `name` in `directory` (unless given, the tree's
  // bin/, outside every drive); returns its host path.
  std::string ExecutableScript(const std::string& name, const std::string& text,
                               const fs::path& directory = {}) {
    const fs::path folder = directory.empty() ? root_ / "bin" : directory;
    fs::create_directories(folder);
    const fs::path path = folder / name;
    std::ofstream(path) << text;
    chmod(path.c_str(), 0755);
    return path.string();
  }

  // Starts kob with the arguments and waits for the Browser's frame.
  bool StartKob(const std::vector<std::string>& arguments, int rows = 25) {
    WriteConfig();
    std::vector<std::string> argv = {KOB_BIN_DIR "/kob"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (!term_.Start(argv, Options(rows))) return false;
    return term_.WaitFor([&] { return term_.Row(0).find("[TOT=") != std::string::npos; }, 5000);
  }

  // Sends the keys one by one and lets the screen settle.
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) term_.Send(key);
    term_.Settle(300);  // a loaded machine may take a while to answer the last key
  }

  // The Browser is on the screen again (within `timeout_ms`).
  bool BrowserBack(int timeout_ms = 5000) {
    return term_.WaitFor(
        [&] { return term_.AlternateScreen() && term_.Row(0).find("[TOT=") != std::string::npos; },
        timeout_ms);
  }

  // Types a command into the prompt that is open and accepts it.
  void TypeCommand(const std::string& command) {
    ASSERT_TRUE(term_.WaitForText("ESC=EXIT  ENTER=ACCEPT")) << term_.ScreenText();
    term_.Send(command);
    term_.Send(term_keys::kEnter);
  }

  // Columns 1 to 78 of a list row (without the frame and the scroll bar), as UTF-8.
  std::string ListRow(int row) const {
    const std::string text = term_.Row(row);
    // the first and the last character are one glyph each, of one to three bytes
    auto glyph = [&](size_t at) {
      size_t end = at + 1;
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
      return end;
    };
    size_t last = text.size();
    do {
      --last;
    } while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80);
    const size_t first = glyph(0);
    return text.substr(first, last - first);
  }

  // Maps one more drive letter to a host directory (before StartKob).
  void MapDrive(char letter, const std::string& host) {
    drives_ += ";" + std::string(1, letter) + "=" + host;
  }

  // The position field of the bottom row: "[   1,  30]".
  std::string Position() const {
    const std::string row = term_.Row(term_.Rows() - 1);
    const size_t open = row.find('[');
    const size_t close = row.find(']', open);
    return open == std::string::npos ? "" : row.substr(open, close - open + 1);
  }

  // The list row that carries the bar (the highlight colour), or 0.
  int BarRow() const {
    for (int row = 1; row < term_.Rows() - 1; ++row) {
      if (term_.PcAttribute(row, 5) == kHighlight) return row;
    }
    return 0;
  }

  static constexpr int kHighlight = 0x0F;  // the built-in highlight colour

  TempTree tree_{"kob-browser"};  // removed with everything in it when the test ends
  fs::path root_;                 // the tree's root
  std::string drives_;            // ";D=/host/dir" for every drive after C
  ConfigBlock config_;
  std::vector<std::string> env_;
  PtyTerminal term_;
};

}  // namespace browser_e2e
