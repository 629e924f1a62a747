// The findings show each matching line as it can be printed: control bytes as '.', a
// tab as it is, no CR before the line end, and at most 256 bytes followed by "...".
#include <gtest/gtest.h>

#include <string>

#include "platform/host_paths.h"
#include "platform/mapped_file.h"
#include "support/temp_tree.h"
#include "textsearch/file_search.h"

namespace {

std::string Findings(const std::string& content, const std::string& text) {
  TempTree tree;
  tree.Write("a.txt", content);
  bool listed = false;
  FileList files;
  files.next = [&](std::string* name) {
    *name = tree.Path("a.txt");
    return !std::exchange(listed, true);
  };
  files.open = [](const std::string& name, MappedFile* file) { return MapHostFile(name, file); };
  std::string out;
  WriteFindings(
      text, false, files, [&](const std::string& part) { out += part; }, nullptr);
  const size_t afterName = out.find('\n');
  return afterName == std::string::npos ? out : out.substr(afterName + 1);
}

TEST(ShownLines, ControlBytesAreDotsWherever) {
  const std::string longLine = std::string(250, 'x') + "hit\x01z\x7f" + "tail";
  struct Case {
    std::string line, shown;
  } cases[] = {
      {std::string("\x01hit", 4), ".hit"},
      {"abcdefg\x1fhit", "abcdefg.hit"},  // in the second word of eight
      {"one\ttwo hit", "one\ttwo hit"},
      {"del\x7f hit in a longer line", "del. hit in a longer line"},
      {"hit at the end of a line of words\x7f", "hit at the end of a line of words."},
      {std::string("nul\0hit\x1b[0m", 11), "nul.hit.[0m"},
      {"hit\r", "hit"},
      {"\xff\x80 hit \xe9", "\xff\x80 hit \xe9"},  // bytes above 127 are shown
      {longLine, std::string(250, 'x') + "hit.z...."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Findings("before\n" + c.line + "\nafter\n", "hit"), "       2: " + c.shown + "\n\n")
        << c.line;
  }
  // numbers of any width, right-aligned in eight places
  std::string lines;
  for (int i = 1; i <= 1234; ++i) lines += i == 10 || i == 1234 ? "hit\n" : "-\n";
  EXPECT_EQ(Findings(lines, "hit"), "      10: hit\n    1234: hit\n\n");
}

}  // namespace
