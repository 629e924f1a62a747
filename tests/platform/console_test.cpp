/*
 * Tests that console output turns code page 437 bytes into UTF-8 and that line input turns UTF-8
 * back. Redirect swaps a standard descriptor for a file with dup2 and restores the saved copy when
 * destroyed. The inner scope flushes and restores stdout before the file is read.
 */
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

// Points a standard descriptor at a file for the length of a test.
class Redirect {
 public:
  Redirect(int fd, const std::string& path, int flags) : fd_(fd), saved_(dup(fd)) {
    const int file = open(path.c_str(), flags, 0644);
    dup2(file, fd);
    close(file);
  }
  ~Redirect() {
    dup2(saved_, fd_);
    close(saved_);
  }

 private:
  int fd_, saved_;
};

TEST(Console, WritesCodePage437AsUtf8AndReadsLinesBack) {
  char name[] = "/tmp/kob-console-XXXXXX";
  // Only a unique name is needed, so the descriptor mkstemp opens is closed at once.
  close(mkstemp(name));
  {
    Redirect out(1, name, O_WRONLY | O_TRUNC);
    ConsoleWrite("caf\x82 \xC9\xCD\xBB\n");
    ConsoleWriteChar('!');
    ConsoleFlush();
  }
  std::ifstream written(name, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}),
            "caf\xC3\xA9 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\n!");

  // Input mixes CRLF and LF endings and ends without a newline. Each line comes back without its
  // ending, and std::nullopt marks the end of input.
  std::ofstream(name, std::ios::binary) << "*.TXT /S\r\ncaf\xC3\xA9\nlast";
  Redirect in(0, name, O_RDONLY);
  EXPECT_EQ(ConsoleReadLine(), "*.TXT /S");
  EXPECT_EQ(ConsoleReadLine(), "caf\x82");
  EXPECT_EQ(ConsoleReadLine(), "last");
  EXPECT_EQ(ConsoleReadLine(), std::nullopt);
  std::remove(name);
}

}  // namespace
