// A fresh headless machine for each screen test: a VGA (or the adapter asked for) on a
// monitor of the given rows, VideoState detected, no display variables set.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/environment.h"
#include "platform/headless_screen.h"
#include "screen/video_state.h"

inline void StartScreen(int rows = 25, VideoAdapter adapter = VideoAdapter::kVga) {
  for (const char* name : {"MONO", "CGA", "BIOS"}) DosSetEnv(name, "");
  HeadlessStart(rows, adapter);
  gVideoState = VideoState{};
  DetectVideo();
}

// Characters of a row from column `from`, `count` of them.
inline std::string RowText(int row, int from = 0, int count = 80) {
  return HeadlessRow(row).substr(static_cast<size_t>(from), static_cast<size_t>(count));
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { StartScreen(); }
};
