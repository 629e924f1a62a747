// A headless machine with a FileTable to browse: entries are added as the search adds
// them, the configuration is the built-in one (path view, no sort), and the Browser's
// state is fresh for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "browser/browser_state.h"
#include "config/config.h"
#include "platform/environment.h"
#include "platform/headless_screen.h"
#include "screen/video_state.h"
#include "search/sort.h"
#include "search/tables.h"

inline DosFindRecord FoundFile(const std::string& name, uint64_t size = 100,
                               uint16_t date = PackDosDate(1996, 3, 14),
                               uint16_t time = PackDosTime(13, 5, 42)) {
  DosFindRecord record;
  record.name = name;
  record.size = size;
  record.attributes = kAttrArchive;
  record.date = date;
  record.time = time;
  return record;
}

class BrowserUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"MONO", "CGA", "BIOS"}) DosSetEnv(name, "");
    HeadlessStart(25);
    gVideoState = VideoState{};
    DetectVideo();
    SetConfigDefaults(&gConfig);
    SetConfigWord(kCfgListView, 0);
    ASSERT_TRUE(SetUpTables(3000, 300));
    gBrowser = BrowserTotals{};
    gBrowserRun = BrowserRun{};
    ResetSort();
  }
  void TearDown() override { FreeTables(); }

  void Add(const std::string& directory, const DosFindRecord& found) {
    SetSearchDirectory(directory);
    AddFoundFile(found, false);
  }
  void AddMember(const std::string& directory, const std::string& archive,
                 const std::string& member, uint64_t size = 10) {
    SetSearchDirectory(directory);
    MemberRecord record;
    record.name = member;
    record.size = size;
    record.date = PackDosDate(1995, 12, 31);
    AddArchiveMember(FoundFile(archive), record);
  }
};
