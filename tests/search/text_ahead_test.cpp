// The bundled searcher with the files of a directory searched ahead of the walk: the same
// hits in the same order as a search file by file, and a key that stops it while the
// walker waits for an answer from the thread.
#include "search/text_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/config.h"
#include "platform/platform_fixture.h"
#include "search/bundled_searcher.h"
#include "search/handler.h"
#include "search/options.h"
#include "search/tables.h"
#include "search/walker.h"

namespace {

class TextAhead : public TwoDrives {
 protected:
  void SetUp() override {
    TwoDrives::SetUp();
    SetConfigDefaults(&gConfig);
  }
  void TearDown() override {
    EndTextAhead();
    SetSearchOptions(SearchOptions());
    gCurrentPattern = PreparedPattern();
    TwoDrives::TearDown();
  }
};

// The searcher's answers with the walk's record dropped from each call: file by file.
int FileByFile(const TextSearchCall& call) {
  TextSearchCall plain = call;
  plain.found = nullptr;
  return RunBundledTextSearch(plain, false);
}
int Ahead(const TextSearchCall& call) {
  return RunBundledTextSearch(call, false);
}

// The hits of a /T walk of C:\ for *.TXT, in the order the table holds them: directory
// and name.
std::vector<std::pair<std::string, std::string>> Hits(int (*searcher)(const TextSearchCall&)) {
  SearchOptions options;
  options.patternGiven = true;
  options.textSearch = true;
  options.searchText = "NEEDLE";
  SetSearchOptions(options);
  gCurrentPattern.searchSpec = "*.TXT";
  gCurrentPattern.fullNameTest = true;  // the scans offer every name: the others are queued too
  gCurrentPattern.walkSpec = "*.*";
  EXPECT_TRUE(SetUpTables(1000, 100));
  SearchHooks hooks;
  hooks.runTextSearcher = searcher;
  StartSearchProgress(hooks);
  Walk("C:\\", "*.*", hooks, Handler, HandlerDetailsWanted, HandlerPassedOver);
  FinishSearchProgress();
  EndTextAhead();
  std::vector<std::pair<std::string, std::string>> hits;
  for (int i = 0; i < Tables().storedCount; ++i) hits.emplace_back(EntryDirectory(i), EntryName(i));
  FreeTables();
  return hits;
}

TEST_F(TextAhead, TheSameHitsInTheSameOrderAsFileByFile) {
  // directories of many files of several sizes, the text scattered among them (in either
  // case, at either end), in files the name test turns down too; one file of 3 MB, which
  // is mapped rather than read, holds it in its last line
  for (int d = 0; d < 4; ++d) {
    const std::string directory = "c/d" + std::to_string(d) + (d == 2 ? "/deeper" : "");
    Directory(directory);
    for (int f = 0; f < 40; ++f) {
      std::string text((f * 997 + d * 131) % 6000 + 1, 'x');
      text += '\n';
      if ((f * 7 + d * 3) % 11 == 0) text.replace(text.size() / 2, 6, f % 2 ? "needle" : "NEEDLE");
      if (f == 39 && d == 1) text = "Needle at the start\n" + text;
      if (f == 17 && d == 3) text = std::string(3u << 20, 'y') + "\nthe end: neeDLE\n";
      const char* extension = f % 5 == 4 ? ".dat" : ".txt";
      Write(directory + "/f" + std::to_string(100 + f) + extension, text);
    }
  }
  Write("c/d2/zz.txt", "a needle after the subdirectory's files\n");
  const auto fileByFile = Hits(FileByFile);
  ASSERT_GE(fileByFile.size(), 10u);
  EXPECT_EQ(Hits(Ahead), fileByFile);
  // a file changed between two walks is seen as it is now
  Write("c/d0/f100.txt", "no longer\n");
  Write("c/d3/f101.txt", "now a needle\n");
  const auto changed = Hits(FileByFile);
  EXPECT_NE(changed, fileByFile);
  EXPECT_EQ(Hits(Ahead), changed);
}

// A key pressed while the walker waits for the thread's answer about a large file stops
// the search there: the answer is the stop, not the text found at the file's end.
TEST_F(TextAhead, AKeyStopsTheWaitForTheThread) {
  Write("c/a.txt", "small\n");
  {
    std::ofstream huge(c_ + "/b.txt", std::ios::binary);
    huge.seekp((off_t{64} << 30) - 8);
    huge << "needle\n";
  }
  DosFindRecord found;
  found.deferDetails = true;
  ASSERT_EQ(DosFindFirst("C:\\*.*", 0x27, &found), kDosOk);
  ASSERT_EQ(found.name, "A.TXT");
  auto openByPath = [](const std::string& path) {
    return [path](MappedFile* file) { return file->Open(path); };
  };
  EXPECT_EQ(TextAheadAnswer(found, "needle", openByPath("C:\\A.TXT"), nullptr), kTextNotFound);
  ASSERT_EQ(DosFindNext(&found), kDosOk);
  ASSERT_EQ(found.name, "B.TXT");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the thread takes B.TXT
  int asked = 0;
  const auto start = std::chrono::steady_clock::now();
  auto keyAfterATenth = [&] {
    ++asked;
    return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(100);
  };
  EXPECT_EQ(TextAheadAnswer(found, "needle", openByPath("C:\\B.TXT"), keyAfterATenth),
            kTextStopped);
  EXPECT_GE(asked, 2);
  EndTextAhead();  // the thread leaves the file it no longer needs to search
}

}  // namespace
