// The host layer's shared helpers: the one errno table, the one host PATH search and the
// one ASCII upper-casing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <fstream>
#include <string>

#include "platform/ascii.h"
#include "platform/dos_types.h"
#include "platform/host_paths.h"

namespace {

// Each row pairs an errno value with the DOS code every service must report for it. Several host
// errors share one code; for example, ENOSPC, EFBIG and EDQUOT all read as disk full. A value of 0
// reads as success.
TEST(DosErrorTable, EveryServiceReadsAHostFailureAlike) {
  const struct {
    int host;
    int dos;
  } cases[] = {
      {0, kDosOk},
      {ENOENT, kDosFileNotFound},
      {ENOTDIR, kDosPathNotFound},
      {ENAMETOOLONG, kDosPathNotFound},
      {EMFILE, kDosTooManyOpenFiles},
      {EACCES, kDosAccessDenied},
      {EISDIR, kDosAccessDenied},
      {EBADF, kDosInvalidHandle},
      {ENOMEM, kDosInsufficientMemory},
      {E2BIG, kDosBadEnvironment},
      {ENOEXEC, kDosBadFormat},
      {EXDEV, kDosNotSameDevice},
      {EROFS, kDosWriteProtected},
      {ENOSPC, kDosDiskFull},
      {EFBIG, kDosDiskFull},
      {EDQUOT, kDosDiskFull},
      {EEXIST, kDosFileExists},
      {ETXTBSY, kDosSharingViolation},
      {EIO, kDosGeneralFailure},
      {EINVAL, kDosInvalidFunction},
      {EOVERFLOW, kDosAccessDenied},  // any other failure
  };
  // The errno number goes into the failure message so that a failing row can be told apart from
  // the others.
  for (const auto& c : cases) EXPECT_EQ(DosErrorOf(c.host), c.dos) << "errno " << c.host;
}

// The fixture saves PATH and the working directory before the tests change them for the whole
// process, so that TearDown can put both back.
class HostProgramSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kob-path-XXXXXX";
    // mkdtemp fills in the six X characters in place, so the pattern has to be a writable array
    // and not a string literal.
    base_ = mkdtemp(pattern);
    mkdir((base_ + "/one").c_str(), 0755);
    mkdir((base_ + "/two").c_str(), 0755);
    const char* path = getenv("PATH");
    // An unset PATH is saved as empty, so TearDown sets it to the empty string rather than
    // unsetting it.
    savedPath_ = path ? path : "";
    char cwd[4096];
    savedCwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    // The fixture leaves the tree first because one test makes base_/one the working directory,
    // and the tree is removed next.
    if (chdir(savedCwd_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << savedCwd_;
    system(("rm -rf '" + base_ + "'").c_str());
  }
  // Only the mode decides whether the search accepts the file, because every program gets the same
  // one-line script.
  void Program(const std::string& relative, mode_t mode) {
    std::ofstream(base_ + "/" + relative) << "#!/bin/sh\n";
    chmod((base_ + "/" + relative).c_str(), mode);
  }
  std::string base_, savedPath_, savedCwd_;
};

TEST_F(HostProgramSearch, FirstExecutableFileAlongThePath) {
  Program("one/tool", 0644);  // not executable: passed over
  Program("two/tool", 0755);
  mkdir((base_ + "/one/dir").c_str(), 0755);  // a directory is never a program
  setenv("PATH", (base_ + "/one:" + base_ + "/two").c_str(), 1);
  // one/tool comes first along PATH but has no execute bits, so the search goes on to two.
  EXPECT_EQ(FindHostProgram("tool"), base_ + "/two/tool");
  EXPECT_EQ(FindHostProgram("dir"), "");
  EXPECT_EQ(FindHostProgram("missing"), "");
  // an empty entry stands for the current directory, as exec takes it
  Program("one/here", 0755);
  ASSERT_EQ(chdir((base_ + "/one").c_str()), 0);
  // The trailing colon makes an empty last entry, and "here" exists only in one, the current
  // directory. The result is therefore relative: "./here".
  setenv("PATH", (base_ + "/two:").c_str(), 1);
  EXPECT_EQ(FindHostProgram("here"), "./here");
}

TEST(AsciiUpperCase, OnlyLettersAToZChangeWhateverTheLocale) {
  EXPECT_EQ(AsciiUpper(std::string("c:\\dos\\readme.txt")), "C:\\DOS\\README.TXT");
  EXPECT_EQ(AsciiUpper('z'), 'Z');
  EXPECT_EQ(AsciiUpper('{'), '{');
  // code page 437 bytes (here e acute and a umlaut) stay, even under a Latin-1 locale
  const std::string cp437 = "caf\x82 \x84";
  // setlocale returns null where the Latin-1 locale is missing. The checks still run in the
  // current locale, and the locale is put back only if it was changed.
  const char* latin1 = std::setlocale(LC_CTYPE, "en_US.ISO-8859-1");
  EXPECT_EQ(AsciiUpper(cp437), "CAF\x82 \x84");
  EXPECT_EQ(AsciiUpper('\xe9'), '\xe9');
  if (latin1) std::setlocale(LC_CTYPE, "C");
}

}  // namespace
