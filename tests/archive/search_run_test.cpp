// kob /A and /I in list mode on a temporary drive of archives, damaged ones among them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "member_list.h"

namespace {

class ArchiveSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kob-archive-search-XXXXXX";
    base_ = mkdtemp(pattern);
    mkdir((base_ + "/dl").c_str(), 0755);
  }
  void TearDown() override { system(("rm -rf '" + base_ + "'").c_str()); }

  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::ofstream(base_ + "/" + relative, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Runs kob on drive C: (the temporary directory) with its list on standard output;
  // returns the name field of each list line (after size, date, time and attributes),
  // sorted.
  std::vector<std::string> Run(const std::string& pattern, const std::string& option) {
    std::string command = "cd '" + base_ + "' && KOB_DRIVES='C=" + base_ +
                          "' TZ=UTC KOB_TODAY=2026-12-12 '" KOB_BIN_DIR "/kob' '" + pattern + "' " +
                          option + " < /dev/null 2> /dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status_ = pclose(pipe);
    std::vector<std::string> names;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string size, date, time, attributes, name;
      fields >> size >> date >> time >> attributes;
      std::getline(fields >> std::ws, name);
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string base_;
  int status_ = -1;
};

TEST_F(ArchiveSearch, ListsMembersAloneOrWithFilesAndSurvivesDamage) {
  std::vector<uint8_t> arj = FixtureBytes("arj_cc_bla.arj");
  std::vector<uint8_t> broken = arj;
  broken[150 + 12] ^= 0x40;  // the second member's header fails its CRC
  std::vector<uint8_t> cutRar = FixtureBytes("rar3_rarfile_subdirs.rar");
  cutRar.resize(167);
  Write("dl/tools.zip", FixtureBytes("zip_infozip_tree.zip"));
  Write("dl/broken.arj", broken);
  Write("dl/cut.rar", cutRar);
  Write("dl/next.lzh", FixtureBytes("lzh_lha32_l2.lzh"));
  Write("dl/bar.txt", {'b', 'a', 'r'});
  Write("readme.zip", {'n', 'o', 't', ' ', 'z', 'i', 'p'});
  std::vector<uint8_t> loop = FixtureBytes("zoo_patool_t.zoo");
  loop[0x73 + 6] = 0x2A;  // the second entry names the first as the next
  Write("loop.zoo", loop);

  EXPECT_EQ(
      Run("*.TXT", "/A"),
      (std::vector<std::string>{"C:\\DL\\CUT.RAR(FILE2.TXT)", "C:\\DL\\CUT.RAR(LONG FN.TXT)",
                                "C:\\DL\\NEXT.LZH(TEST1.TXT)", "C:\\DL\\NEXT.LZH(TEST2.TXT)",
                                "C:\\DL\\TOOLS.ZIP(CAF\u00E9.TXT)", "C:\\DL\\TOOLS.ZIP(README.TXT)",
                                "C:\\LOOP.ZOO(T.TXT)", "C:\\LOOP.ZOO(T2.TXT)"}));
  EXPECT_EQ(status_, 0);
  // The UTF-8 name stored without the UTF-8 flag is read as UTF-8 and shown as itself.
  // ARJ names keep their case: test1.xml matches only a pattern that matches it as stored.
  EXPECT_EQ(Run("*.*", "/A"),
            (std::vector<std::string>{
                "C:\\DL\\BROKEN.ARJ(test1.xml)", "C:\\DL\\CUT.RAR(FILE2.TXT)",
                "C:\\DL\\CUT.RAR(LONG FN.TXT)", "C:\\DL\\NEXT.LZH(TEST1.TXT)",
                "C:\\DL\\NEXT.LZH(TEST2.TXT)", "C:\\DL\\TOOLS.ZIP(A VERY LONG MEMBER NAME.TEXT)",
                "C:\\DL\\TOOLS.ZIP(CAF\u00E9.TXT)", "C:\\DL\\TOOLS.ZIP(README.TXT)",
                "C:\\LOOP.ZOO(T.TXT)", "C:\\LOOP.ZOO(T2.TXT)"}));
  // /I: the archives and other files that match are listed beside the members.
  std::vector<std::string> include = Run("*.ZIP", "/I");
  EXPECT_EQ(include, (std::vector<std::string>{"C:\\DL\\TOOLS.ZIP", "C:\\README.ZIP"}));
  std::vector<std::string> both = Run("*.TXT", "/I");
  EXPECT_NE(std::find(both.begin(), both.end(), "C:\\DL\\BAR.TXT"), both.end());
  EXPECT_NE(std::find(both.begin(), both.end(), "C:\\LOOP.ZOO(T2.TXT)"), both.end());
  EXPECT_EQ(both.size(), 9u);
  // A pattern that also matches the archive: listed as a file and as its members' place.
  std::vector<std::string> all = Run("*.*", "/I");
  EXPECT_NE(std::find(all.begin(), all.end(), "C:\\DL\\TOOLS.ZIP"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "C:\\DL\\TOOLS.ZIP(README.TXT)"), all.end());
  EXPECT_EQ(all.size(), 17u);  // 7 files and 10 members
}

TEST_F(ArchiveSearch, ListsRar5TarAnd7zMembersByTheLastDot) {
  Write("dl/new.rar", FixtureBytes("rar5_rarfile_subdirs.rar"));
  Write("dl/src.tar.gz", FixtureBytes("tar_pax_tree.tar.gz"));
  Write("dl/many.tgz", FixtureBytes("tar_many.tar.gz"));
  Write("dl/tree.7z", FixtureBytes("7z_tree.7z"));
  Write("dl/utf8.zip", FixtureBytes("zip_infozip_utf8.zip"));
  Write("dl/notes.txt.gz", {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Run("MEMBER3*.TXT", "/A"), std::vector<std::string>{"C:\\DL\\MANY.TGZ(MEMBER30.TXT)"});
  std::vector<std::string> listed = Run("*.TXT", "/A");
  EXPECT_EQ(
      std::erase_if(
          listed, [](const std::string& line) { return line.rfind("C:\\DL\\MANY.TGZ(", 0) == 0; }),
      30u);
  EXPECT_EQ(listed, (std::vector<std::string>{
                        "C:\\DL\\NEW.RAR(FILE.TXT)", "C:\\DL\\NEW.RAR(FILE1.TXT)",
                        "C:\\DL\\NEW.RAR(FILE2.TXT)", "C:\\DL\\NEW.RAR(LONG FN.TXT)",
                        "C:\\DL\\SRC.TAR.GZ(GR\u00FC\u00DFE.TXT)", "C:\\DL\\SRC.TAR.GZ(README.TXT)",
                        "C:\\DL\\TREE.7Z(GR\u00FC\u00DFE.TXT)", "C:\\DL\\TREE.7Z(README.TXT)",
                        "C:\\DL\\UTF8.ZIP(GR\u00FC\u00DFE.TXT)", "C:\\DL\\UTF8.ZIP(README.TXT)"}));
  EXPECT_EQ(status_, 0);
}

}  // namespace
