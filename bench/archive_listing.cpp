// Listing speed of the archive readers on files of a temporary drive:
//  - a ZIP of 100,000 members listed by the ZIP reader and by `kob ZIPS\FILE00*.TXT /A` (all
//    members read, 10,000 stored), beside `unzip -Z1` on the same file;
//  - a .tar.gz and a .7z of 100,000 members (made by Debian's tar and 7z from a tree of
//    empty files) listed through the archive library, beside `tar -tzf` and `7z l`;
//  - 10,000 small archives of every format in a tree of 100 directories, listed
//    directory by directory as a search walks them, and by `kob TREE\*.* /A` (every member
//    stored; the table limits raised through vavari).
// The figures and ratios are printed after the Google Benchmark runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/listers.h"
#include "archive/readers.h"
#include "platform/drives.h"
#include "search/archive_members.h"

namespace {

constexpr int kZipMembers = 100000;
constexpr int kSmallArchives = 10000;
constexpr int kTreeDirectories = 100;

std::string gBase;  // the host directory behind drive C:
size_t gListed = 0;

// The search's member step, with the hits counted instead of stored.
bool Count(ArchiveWalk& walk, NameCase nameCase) {
  if (MemberIsHit(walk.member, walk.spec, nameCase)) ++gListed;
  return true;
}
bool NeverFull() {
  return false;
}
const MemberSink kCountingSink = {Count, NeverFull};

void Put16(std::string* b, unsigned v) {
  b->push_back(static_cast<char>(v & 0xFF));
  b->push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string* b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
void Put64(std::string* b, uint64_t v) {
  Put32(b, static_cast<uint32_t>(v));
  Put32(b, static_cast<uint32_t>(v >> 32));
}

// A valid ZIP of `count` empty stored members (DIR123/FILE000123.TXT), with the Zip64
// end records that a count above 65,535 needs.
void WriteBigZip(const std::string& path, int count) {
  std::string local, central;
  for (int i = 0; i < count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "dir%03d/file%06d.txt", i % 500, i);
    uint32_t offset = static_cast<uint32_t>(local.size());
    std::string n(name);
    Put32(&local, 0x04034B50);
    Put16(&local, 10), Put16(&local, 0), Put16(&local, 0), Put16(&local, 0x6000);
    Put16(&local, 0x5A21), Put32(&local, 0), Put32(&local, 0), Put32(&local, 0);
    Put16(&local, n.size()), Put16(&local, 0);
    local += n;
    Put32(&central, 0x02014B50);
    Put16(&central, 0x031E), Put16(&central, 10), Put16(&central, 0), Put16(&central, 0);
    Put16(&central, 0x6000), Put16(&central, 0x5A21), Put32(&central, 0), Put32(&central, 0);
    Put32(&central, 0), Put16(&central, n.size()), Put16(&central, 0), Put16(&central, 0);
    Put16(&central, 0), Put16(&central, 0), Put32(&central, 0x81A40000), Put32(&central, offset);
    central += n;
  }
  std::string tail;
  uint64_t zip64End = local.size() + central.size();
  Put32(&tail, 0x06064B50), Put64(&tail, 44), Put16(&tail, 45), Put16(&tail, 45);
  Put32(&tail, 0), Put32(&tail, 0), Put64(&tail, count), Put64(&tail, count);
  Put64(&tail, central.size()), Put64(&tail, local.size());
  Put32(&tail, 0x07064B50), Put32(&tail, 0), Put64(&tail, zip64End), Put32(&tail, 1);
  Put32(&tail, 0x06054B50), Put16(&tail, 0), Put16(&tail, 0), Put16(&tail, 0xFFFF);
  Put16(&tail, 0xFFFF), Put32(&tail, central.size()), Put32(&tail, local.size());
  Put16(&tail, 0);
  std::ofstream(path, std::ios::binary) << local << central << tail;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tree of small archives: the fixtures of every format, copied round robin.
std::vector<std::string> WriteSmallArchives() {
  const char* samples[] = {
      "zip_patool_t.zip",          "arc_patool_t.arc",         "lzh_lha32_l1.lzh",
      "lzh_unixlha_l2.lzh",        "zoo_patool_t.zoo",         "arj_cc_bla.arj",
      "rar20_rarfile_comment.rar", "rar3_rarfile_subdirs.rar", "zip_infozip_tree.zip"};
  std::vector<std::string> contents;
  for (const char* s : samples) {
    contents.push_back(FileText(std::string(KOB_SOURCE_DIR) + "/tests/fixtures/archive/" + s));
  }
  std::vector<std::string> paths;
  mkdir((gBase + "/TREE").c_str(), 0755);
  for (int d = 0; d < kTreeDirectories; ++d) {
    mkdir((gBase + "/TREE/D" + std::to_string(d)).c_str(), 0755);
  }
  for (int i = 0; i < kSmallArchives; ++i) {
    size_t kind = i % contents.size();
    std::string sample = samples[kind];
    std::string ext = sample.substr(sample.size() - 3);
    for (char& c : ext) c = static_cast<char>(c - 'a' + 'A');
    std::string relative = "TREE/D" + std::to_string(i / (kSmallArchives / kTreeDirectories)) +
                           "/A" + std::to_string(i) + "." + ext;
    std::ofstream(gBase + "/" + relative, std::ios::binary) << contents[kind];
    std::string dos = "C:\\" + relative;
    for (char& c : dos) {
      if (c == '/') c = '\\';
    }
    paths.push_back(dos);
  }
  return paths;
}

size_t ListFile(const char* dosPath, MemberLister lister) {
  MemberRecord member;
  gListed = 0;
  RunArchiveWalk(dosPath, &member, "*.*", DosFindRecord(), kCountingSink, lister);
  return gListed;
}

// A listing of one of the 100,000-member archives, which must find them all.
void ListBig(benchmark::State& state, const char* path, MemberLister lister, const char* missed) {
  size_t members = 0;
  for (auto _ : state) members = ListFile(path, lister);
  if (members != kZipMembers) state.SkipWithError(missed);
  state.counters["members"] = static_cast<double>(members);
}

// A host command timed for comparison, which must succeed.
void RunEach(benchmark::State& state, const std::string& command, const char* failed) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(failed);
  }
}

void BM_ZipReader100k(benchmark::State& state) {
  ListBig(state, "C:\\ZIPS\\BIG.ZIP", ListZipMembers, "the ZIP reader missed members");
}
BENCHMARK(BM_ZipReader100k)->Unit(benchmark::kMillisecond);

void BM_UnzipZ1On100k(benchmark::State& state) {
  RunEach(state, "unzip -Z1 '" + gBase + "/ZIPS/BIG.ZIP' > /dev/null", "unzip -Z1 failed");
}
BENCHMARK(BM_UnzipZ1On100k)->Unit(benchmark::kMillisecond);

// The tree of 100,000 empty files (DIR123/FILE000123.TXT) packed by the real tar and 7z
// into TARS\BIG.TGZ and TARS\BIG.7Z.
bool WriteBigTarAnd7z(int count) {
  std::string source = gBase + "/tarsource";
  mkdir(source.c_str(), 0755);
  mkdir((gBase + "/TARS").c_str(), 0755);
  for (int d = 0; d < 500; ++d) {
    char dir[16];
    std::snprintf(dir, sizeof dir, "/dir%03d", d);
    mkdir((source + dir).c_str(), 0755);
  }
  for (int i = 0; i < count; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "/dir%03d/file%06d.txt", i % 500, i);
    std::ofstream(source + name);
  }
  std::string in = "cd '" + source + "' && ";
  bool made = std::system((in + "tar -czf ../TARS/BIG.TGZ . && 7z a -bd -mx=1 ../TARS/BIG.7Z . "
                                "> /dev/null")
                              .c_str()) == 0;
  std::system(("rm -rf '" + source + "'").c_str());
  return made;
}

void BM_TarGzReader100k(benchmark::State& state) {
  ListBig(state, "C:\\TARS\\BIG.TGZ", ListLibraryMembers, "the tar.gz listing missed members");
}
BENCHMARK(BM_TarGzReader100k)->Unit(benchmark::kMillisecond);

void BM_TarTzfOn100k(benchmark::State& state) {
  RunEach(state, "tar -tzf '" + gBase + "/TARS/BIG.TGZ' > /dev/null", "tar -tzf failed");
}
BENCHMARK(BM_TarTzfOn100k)->Unit(benchmark::kMillisecond);

void BM_SevenZipReader100k(benchmark::State& state) {
  ListBig(state, "C:\\TARS\\BIG.7Z", ListLibraryMembers, "the 7z listing missed members");
}
BENCHMARK(BM_SevenZipReader100k)->Unit(benchmark::kMillisecond);

void BM_SevenZipLOn100k(benchmark::State& state) {
  RunEach(state, "7z l '" + gBase + "/TARS/BIG.7Z' > /dev/null", "7z l failed");
}
BENCHMARK(BM_SevenZipLOn100k)->Unit(benchmark::kMillisecond);

std::vector<std::string> gSmall;

void BM_TenThousandSmallArchives(benchmark::State& state) {
  size_t members = 0;
  for (auto _ : state) {
    members = 0;
    for (const std::string& path : gSmall) {
      members += ListFile(path.c_str(), FindMemberLister(path.c_str()));
    }
  }
  state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_TenThousandSmallArchives)->Unit(benchmark::kMillisecond);

// The number of lines a command writes.
size_t LineCount(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  size_t lines = 0;
  for (int c; (c = std::fgetc(pipe)) != EOF;) lines += c == '\n';
  pclose(pipe);
  return lines;
}

// Median wall time of `runs` calls, in milliseconds.
template <typename Run>
double MedianMs(int runs, Run run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/kob-bench-archive-XXXXXX";
  gBase = mkdtemp(pattern);
  setenv("KOB_DRIVES", ("C=" + gBase).c_str(), 1);
  InitDrives(true);
  mkdir((gBase + "/ZIPS").c_str(), 0755);
  WriteBigZip(gBase + "/ZIPS/BIG.ZIP", kZipMembers);
  if (!WriteBigTarAnd7z(kZipMembers)) std::fprintf(stderr, "tar or 7z could not pack the tree\n");
  gSmall = WriteSmallArchives();

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  double reader = MedianMs(5, [] { ListFile("C:\\ZIPS\\BIG.ZIP", ListZipMembers); });
  std::string command = "unzip -Z1 '" + gBase + "/ZIPS/BIG.ZIP' > /dev/null";
  double unzip = MedianMs(5, [&] { return std::system(command.c_str()); });
  // kob in list mode, from the drive's root, with KOB.CFG there raising the table limits.
  std::string kob = "cd '" + gBase + "' && KOB_DRIVES='C=" + gBase + "' '" KOB_BIN_DIR "/kob' ";
  std::system(("cd '" + gBase + "' && KOB_DRIVES='C=" + gBase +
               "' '" KOB_BIN_DIR
               "/vavari' set KOB.CFG max_files=32767 max_directories=20000 > /dev/null")
                  .c_str());
  double kobZip = MedianMs(
      5, [&] { return std::system((kob + "'ZIPS\\FILE00*.TXT' /A > /dev/null 2>&1").c_str()); });
  double kobTree =
      MedianMs(3, [&] { return std::system((kob + "'TREE\\*.*' /A > /dev/null 2>&1").c_str()); });
  double readers = MedianMs(3, [] {
    for (const std::string& path : gSmall) ListFile(path.c_str(), FindMemberLister(path.c_str()));
  });
  double tarReader = MedianMs(5, [] { ListFile("C:\\TARS\\BIG.TGZ", ListLibraryMembers); });
  double tarTzf = MedianMs(5, [&] {
    return std::system(("tar -tzf '" + gBase + "/TARS/BIG.TGZ' > /dev/null").c_str());
  });
  double sevenReader = MedianMs(5, [] { ListFile("C:\\TARS\\BIG.7Z", ListLibraryMembers); });
  double sevenL = MedianMs(
      5, [&] { return std::system(("7z l '" + gBase + "/TARS/BIG.7Z' > /dev/null").c_str()); });
  size_t zipLines = LineCount(kob + "'ZIPS\\FILE00*.TXT' /A 2> /dev/null");
  size_t treeLines = LineCount(kob + "'TREE\\*.*' /A 2> /dev/null");
  std::printf("ZIP of %d members: reader %.1f ms, unzip -Z1 %.1f ms, ratio %.2f\n", kZipMembers,
              reader, unzip, reader / unzip);
  std::printf("  kob ZIPS\\FILE00*.TXT /A %.1f ms (%zu listed), ratio to unzip %.2f\n", kobZip,
              zipLines, kobZip / unzip);
  std::printf(".tar.gz of %d members: library lister %.1f ms, tar -tzf %.1f ms, ratio %.2f\n",
              kZipMembers, tarReader, tarTzf, tarReader / tarTzf);
  std::printf(".7z of %d members: library lister %.1f ms, 7z l %.1f ms, ratio %.2f\n", kZipMembers,
              sevenReader, sevenL, sevenReader / sevenL);
  std::printf("%d small archives: readers %.1f ms; kob /A %.1f ms (a whole run, %zu listed)\n",
              kSmallArchives, readers, kobTree, treeLines);
  benchmark::Shutdown();
  std::system(("rm -rf '" + gBase + "'").c_str());
  return 0;
}
