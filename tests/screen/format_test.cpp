#include "screen/format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

std::string Format(const FormatCase& c) {
  return FormatToStringArgs(c.format, c.args);
}

TEST(FormatEngine, ConversionsFlagsAndPadding) {
  const std::string seventy(70, 'x');
  const std::string owned = "owned";  // a FormatArg views the caller's string
  const FormatCase cases[] = {
      // thousands separators, never in front of the first digit
      {"%,ld", {1234567L}, "1,234,567"},
      {"%,d", {999}, "999"},
      {"%,ld", {-1234L}, "-1,234"},
      {"%,d", {1000}, "1,000"},
      {"[TOT=%,lu]", {uint64_t{5000000000}}, "[TOT=5,000,000,000]"},
      // the precision is read and ignored for numbers
      {"%,5.5d", {42}, "   42"},
      {"%4.4d", {7}, "   7"},
      {"%8.8lu", {0}, "       0"},
      // a negative number with and without zero fill
      {"%05d", {-42}, "-0042"},
      {"%5d", {-42}, "  -42"},
      {"%0,8ld", {-1234L}, "-001,234"},
      {"%-5d|", {-42}, "-42  |"},
      // centring, cutting and left-justifying strings
      {"%|10s", {"abc"}, "   abc    "},
      {"%-|10s", {"abc"}, "   abc    "},
      {"%-8.8s", {"AUTOEXEC.BAT"}, "AUTOEXEC"},
      {"%-8.8s|", {"A"}, "A       |"},
      {"%010s", {"ab"}, "00000000ab"},
      {"%-05s|", {"ab"}, "ab000|"},
      {"%.0s", {"whole"}, "whole"},
      {"%s", {owned}, "owned"},
      // 16-bit and 32-bit readings of the same bits
      {"%u", {0xFFFF}, "65535"},
      {"%d", {0xFFFF}, "-1"},
      {"%d", {70000}, "4464"},
      {"%lu", {-1}, "4294967295"},
      {"%ld", {0xFFFFFFFFu}, "-1"},
      {"%ld", {-9223372036854775807L - 1}, "-9223372036854775808"},
      {"%lu", {~uint64_t{0}}, "18446744073709551615"},
      {"%Lu", {70000}, "70000"},
      {"%d", {0}, "0"},
      // characters and the letters that are no conversion
      {"%c%c", {'O', 0x14B}, "OK"},
      {"100%%", {}, "100%"},
      {"%3%", {}, "  %"},
      {"%-3x|", {}, "x  |"},
      // flags only in their order: "0-" is a zero fill and the letter '-'
      {"%0-5d", {1}, "-5d"},
      // missing or mismatched arguments give empty text; a cut-off conversion ends it
      {"[%s][%d]", {}, "[][]"},
      {"[%5s]", {42}, "[     ]"},
      {"[%d]", {"text"}, "[]"},
      {"[%s]", {static_cast<const char*>(nullptr)}, "[]"},
      {"end%", {}, "end"},
      {"end%-5", {}, "end"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c), c.expected) << "format " << c.format;

  EXPECT_EQ(FormatToString("%|60.60s", seventy), seventy.substr(0, 60));
  EXPECT_EQ(FormatToString("Memory Available     %,8.8lu bytes", 654321),
            "Memory Available      654,321 bytes");
}

TEST(FormatEngine, BufferSinkCountsAndNeverOverruns) {
  char buffer[16];
  EXPECT_EQ(FormatToBuffer(buffer, "%s\n", "A"), 2u);
  EXPECT_STREQ(buffer, "A\n");

  char small[6];
  std::memset(small, '#', sizeof small);
  EXPECT_EQ(FormatToBuffer(small, "%s-%d", "ABCDEF", 12), 5u);
  EXPECT_STREQ(small, "ABCDE");

  char one[1] = {'#'};
  EXPECT_EQ(FormatToBuffer(one, "%s", "X"), 0u);
  EXPECT_EQ(one[0], '\0');
}

TEST(FormatEngine, HugeWidthIsBounded) {
  EXPECT_EQ(FormatToString("%99999999999d", 1).size(), 4096u);
}

}  // namespace
