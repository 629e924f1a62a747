// Hits spread as a real disk has them (names, extensions, sizes, dates, one in ten
// tagged), stored in the tables already set up, for the benchmarks that sort them.
#pragma once

#include <random>
#include <string>

#include "search/tables.h"

// Stores `count` hits, a new directory below `root` ("C:\\HOME\\") every `perDirectory`.
inline void AddRandomHits(int count, int perDirectory, const std::string& root,
                          std::mt19937& random) {
  const char* extensions[] = {"TXT", "CPP", "H", "EXE", "COM", "ZIP", "DOC", "", "BAK", "C"};
  DosFindRecord found;
  found.attributes = kAttrArchive;
  for (int i = 0; i < count; ++i) {
    if (i % perDirectory == 0) {
      SetSearchDirectory(root + "AREA" + std::to_string(random() % 40) + "\\DIR" +
                         std::to_string(i / perDirectory) + "\\");
    }
    std::string name = "F";
    for (int c = random() % 7; c >= 0; --c) name += static_cast<char>('A' + random() % 26);
    const char* extension = extensions[random() % std::size(extensions)];
    if (*extension) name = name + "." + extension;
    found.name = name;
    found.size = random() % 5 == 0 ? 0 : random() % 2000000;
    found.date =
        PackDosDate(1990 + static_cast<int>(random() % 30), 1 + random() % 12, 1 + random() % 28);
    found.time = PackDosTime(static_cast<int>(random() % 24), static_cast<int>(random() % 60), 0);
    AddFoundFile(found, false);
    if (random() % 10 == 0) EntryAt(Tables().storedCount - 1).flags = kFlagTagged;
  }
}
