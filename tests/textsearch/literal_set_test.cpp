// The first of a few texts is found in one pass: every occurrence, in either case where
// case is ignored, wherever it lies against the blocks the pass reads, with the line ends
// before it counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "textsearch/literal_set.h"

namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The first occurrence at or after from, one offset at a time.
size_t NaiveFind(const std::string& subject, const std::vector<std::string>& texts, bool caseless,
                 size_t from) {
  for (size_t pos = from; pos < subject.size(); ++pos) {
    for (const std::string& text : texts) {
      if (subject.size() - pos < text.size()) continue;
      bool same = true;
      for (size_t i = 0; same && i < text.size(); ++i) {
        same = caseless ? Lower(subject[pos + i]) == Lower(text[i]) : subject[pos + i] == text[i];
      }
      if (same) return pos;
    }
  }
  return LiteralSet::npos;
}

// Every occurrence the set finds, from the start, each search beginning after the last
// find, with the line ends counted up to it.
void ExpectSameFinds(const std::string& subject, const std::vector<std::string>& texts,
                     bool caseless) {
  LiteralSet set(texts, caseless);
  const auto* data = reinterpret_cast<const unsigned char*>(subject.data());
  size_t from = 0;
  while (true) {
    size_t newlines = 0;
    const size_t found = set.Find(data, subject.size(), from, &newlines);
    const size_t expected = NaiveFind(subject, texts, caseless, from);
    ASSERT_EQ(found, expected) << texts[0] << " from " << from << " of " << subject.size();
    ASSERT_EQ(set.Find(data, subject.size(), from), expected) << "without counting";
    const size_t upTo = found == LiteralSet::npos ? subject.size() : found;
    ASSERT_EQ(newlines,
              static_cast<size_t>(std::count(subject.begin() + static_cast<long>(from),
                                             subject.begin() + static_cast<long>(upTo), '\n')));
    if (found == LiteralSet::npos) break;
    from = found + 1;
  }
}

TEST(LiteralSet, FindsWhatAByteByByteSearchFinds) {
  // words near the texts, texts at the very start and end, texts that cross the
  // 32-byte blocks and the windows of 16 KB
  std::string text;
  const char* words[] = {"fo", "of", "food", "bar", "BAZ", "ba", "zqx", "jvqzx", "Foo", "\n"};
  for (int i = 0; i < 9000; ++i) text += std::string(words[(i * 7 + i / 3) % 10]) + ' ';
  text += "baz";
  const std::string edges = "foo" + std::string(40, 'x') + "\nbar" + std::string(29, '-') + "foo";
  struct Case {
    std::vector<std::string> texts;
  } cases[] = {
      {{"foo", "bar", "baz"}},
      {{"zqxjv", "qwzkx", "jvqzx"}},
      {{"fo", "ba"}},                                   // texts as short as the fingerprint
      {{"food", "z", "bar"}},                           // one byte of fingerprint
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}},  // more texts than one pass takes
      {{"\n", "x\n"}},
  };
  for (const std::string& subject : {text, edges, std::string(), std::string("fo")}) {
    for (const Case& c : cases) {
      for (bool caseless : {false, true}) ExpectSameFinds(subject, c.texts, caseless);
    }
  }
  // from past the end, and a subject that ends inside a text
  LiteralSet set({"foo", "bar"}, false);
  const auto* data = reinterpret_cast<const unsigned char*>(edges.data());
  EXPECT_EQ(set.Find(data, 3, 4), LiteralSet::npos);
  EXPECT_EQ(set.Find(data, 2, 0), LiteralSet::npos);
  EXPECT_EQ(set.Find(data, 3, 0), 0u);
}

}  // namespace
