// A regular expression is first looked for by the texts every match must hold, and only
// the lines that hold one are given to PCRE2: the lines found are those PCRE2 finds over
// the whole subject.
#include <gtest/gtest.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <string>
#include <vector>

#include "textsearch/regex_literal.h"
#include "textsearch/text_finder.h"

namespace {

TEST(RequiredLiterals, ReadsTheTopLevelOfTheExpression) {
  using Texts = std::vector<std::string>;
  struct Case {
    const char* expression;
    Texts texts;
  } cases[] = {
      {"needle", {"needle"}},
      {".*needle", {"needle"}},
      {"[a-z]+ing\\b", {"ing"}},
      {"\\w+@\\w+\\.com", {".com"}},
      {"foo|bar|baz", {"foo", "bar", "baz"}},
      {"zq[x]j+v", {"zq"}},
      {"colou?r", {"colo"}},
      {"ab*cde", {"cde"}},
      {"ab{2}cd", {"cd"}},  // a count is no text
      {"ab{2,5}xyz", {"xyz"}},
      {"a(bc|de)fgh", {"fgh"}},  // groups are passed over
      {"(?i)Needle", {"Needle"}},
      {"x[]a]yz", {"yz"}},  // a class that holds ']'
      {"x[[:alpha:]]yz", {"yz"}},
      {"a\\+b", {"a+b"}},  // escaped marks stand for themselves
      {"foo|.*", {}},      // an alternative without text
      {"foo|", {}},
      {"\\d+", {}},
      {"\\Qa.b\\E", {}},  // quoted text is not read
      {"ab{x}", {}},      // a brace that is no count
      {"(unclosed", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RequiredLiterals(c.expression), c.texts) << c.expression;
  }
}

// The line numbers of the lines holding a match, found as the searcher goes: the first
// match, then on from the line after it, each search given the text up to the first line
// end `slice` bytes on (the whole text for 0), as the searcher cuts a file.
std::vector<int> LinesFound(TextFinder& finder, const std::string& text, size_t slice = 0) {
  std::vector<int> lines;
  size_t from = 0;
  int line = 1;
  while (from <= text.size()) {
    size_t end = text.size();
    if (slice && text.size() - from > slice) {
      const size_t newline = text.find('\n', from + slice);
      if (newline != std::string::npos) end = newline + 1;
    }
    size_t length = 0, newlines = 0;
    const size_t at = finder.Find(text.data(), end, from, &length, &newlines);
    line += static_cast<int>(newlines);
    if (at == TextFinder::npos) {
      if (end == text.size()) break;
      from = end;
      continue;
    }
    lines.push_back(line);
    const size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos) break;
    from = lineEnd + 1;
    ++line;
  }
  return lines;
}

// The same with PCRE2 alone over the whole text.
std::vector<int> LinesOfPcre2(const std::string& expression, const std::string& text) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()),
                                   expression.size(), PCRE2_MULTILINE, &error, &offset, nullptr);
  EXPECT_NE(code, nullptr) << expression;
  std::vector<int> lines;
  if (!code) return lines;
  pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
  size_t from = 0;
  while (from <= text.size()) {
    if (pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, 0, match,
                    nullptr) < 0) {
      break;
    }
    const size_t at = pcre2_get_ovector_pointer(match)[0];
    int line = 1;
    for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
    lines.push_back(line);
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    from = end + 1;
  }
  pcre2_match_data_free(match);
  pcre2_code_free(code);
  return lines;
}

TEST(RegexPrefilter, FindsTheLinesPcre2FindsOverTheWholeText) {
  const std::string words =
      "singing along the river\n"
      "mail joe@example.com or ann@site.org\n"
      "foo at the start\n"
      "the end holds baz\n"
      "colour and color\n"
      "ing alone\n"
      "Needle in CAPS, needle small\n"
      "nothing here at all\n"
      "aabbcd abbcd\n"
      "x]yz and x]y z\n"
      "a+b but not ab\n"
      "zqxjv qwzkx jvqzx\n"
      "\n"
      "last line without end needle";
  // a text whose literal lines rarely hold a match: the prefilter is given up midway
  std::string common;
  for (int i = 0; i < 3000; ++i) common += i % 997 == 5 ? "barking 7\n" : "bar only\n";
  // the same lines ended by CR LF
  std::string crlf;
  for (char c : words) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // matches at the very start and end, empty lines, and matches that start far before
  // the text they must hold
  const std::string edges =
      "foo starts it\n"
      "\n"
      "\n"
      "a pneumonoultramicroscopicsilicovolcanoconiosising word\n"
      "bar, forty bytes before: 0123456789abcdefg needle\n"
      "the needle\r\n"
      "\r\n"
      "ends with baz";
  const std::vector<std::string> texts = {words, crlf, edges, common, "", "\n\n", "needle"};
  const char* expressions[] = {
      "needle",
      ".*needle",
      "[a-z]+ing\\b",
      "\\w+@\\w+\\.com",
      "foo|bar|baz",
      "zqxjv|qwzkx|jvqzx",
      "colou?r",
      "ab{2}cd",
      "a(bc|de)fgh",
      "(?i)needle",
      "x[]a]yz",
      "a\\+b",
      "^ing",
      "needle$",
      "(?<=the )end",
      "\\bbaz\\b",
      "bar\\w+ \\d",
      "r(?=king)",
      "(?i)NEEDLE|zqx",
      "ing|ong",
      "(?i)FOO|BAR|BAZ",
      "\\w{40}ing\\b",
      "bar.{40}needle",
      "^bar.*needle$",
      "(?<=a )\\w+ing",
      "(?i)^the NEEDLE$",
      "needle\\r?$",
      "\\bbaz$|^foo",
  };
  for (const std::string& text : texts) {
    for (const char* expression : expressions) {
      std::string error;
      auto finder = MakeRegexFinder(expression, &error);
      ASSERT_NE(finder, nullptr) << expression << ": " << error;
      const std::vector<int> expected = LinesOfPcre2(expression, text);
      EXPECT_EQ(LinesFound(*finder, text), expected)
          << expression << " in a text of " << text.size() << " bytes";
      auto sliced = MakeRegexFinder(expression, &error);
      EXPECT_EQ(LinesFound(*sliced, text, 40), expected)
          << expression << " in slices, in a text of " << text.size() << " bytes";
    }
  }
}

}  // namespace
