/*
 * Prints what the matching reader lists for each fixture in tests/fixtures/archive whose name ends
 * in one of the extensions below: name, date and time in hex, and size. It asserts nothing. PAK
 * files go to the ARC reader and EXE files to the ZIP reader, and only the last three characters
 * are compared.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <cstdio>
#include "member_list.h"
TEST(Explore, Samples) {
  std::string dir = std::string(KOB_SOURCE_DIR) + "/tests/fixtures/archive";
  struct {
    const char* ext;
    MemberLister l;
  } kinds[] = {{"zip", ListZipMembers}, {"arc", ListArcMembers}, {"pak", ListArcMembers},
               {"lzh", ListLzhMembers}, {"zoo", ListZooMembers}, {"arj", ListArjMembers},
               {"rar", ListRarMembers}, {"exe", ListZipMembers}};
  DIR* d = opendir(dir.c_str());
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    for (auto& k : kinds)
      if (n.size() > 4 && n.substr(n.size() - 3) == k.ext) {
        printf("%s:", n.c_str());
        for (auto& m : ListMembers(k.l, FixtureBytes(n)))
          printf(" [%s %04x %04x %llu]", m.name.c_str(), m.date, m.time,
                 (unsigned long long)m.size);
        printf("\n");
      }
  }
  closedir(d);
}
