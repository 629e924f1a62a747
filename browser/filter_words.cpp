/*
 * Splits a filter text into upper-cased words, with no word twice and the longest first, and tests
 * entry texts against those words by plain substring search. The entry texts are kept upper-cased,
 * one after another, in one block. FilterWords feeds both NarrowsFurther, which compares an old
 * word list with a new one, and NarrowEntries. NarrowEntries relies on AddEntryText having been
 * called once per entry number, in order, so that start holds one more offset than there are
 * entries.
 */
#include "browser/filter_words.h"

#include <algorithm>

namespace {

// Only ASCII a to z are folded; every other byte is left as it is, so matching is case-blind only
// for ASCII letters.
char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

bool Holds(std::string_view text, const std::string& word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

std::vector<std::string> FilterWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    // find gives npos when no blank follows; min turns that into the text's end, so the last word
    // is still taken.
    const size_t end = std::min(text.find(' ', at), text.size());
    // Empty only when trailing blanks ran to the end: for "ab  " the second pass has at == end ==
    // 4.
    if (end > at) {
      std::string word(text.substr(at, end - at));
      std::transform(word.begin(), word.end(), word.begin(), Upper);
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
    at = end;
  }
  // Words of equal length stay in the order they were typed.
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return words;
}

// Before {"AB"} and now {"ABC"} gives true, since "AB" lies in "ABC"; before {"AB", "X"} and now
// {"AB"} gives false.
bool NarrowsFurther(const std::vector<std::string>& before, const std::vector<std::string>& now) {
  for (const std::string& old : before) {
    const bool kept = std::any_of(now.begin(), now.end(), [&](const std::string& word) {
      return word.find(old) != std::string::npos;
    });
    if (!kept) return false;
  }
  return true;
}

void AddEntryText(EntryTexts* texts, std::string_view text) {
  const size_t from = texts->block.size();
  texts->block.append(text);
  std::transform(texts->block.begin() + static_cast<std::ptrdiff_t>(from), texts->block.end(),
                 texts->block.begin() + static_cast<std::ptrdiff_t>(from), Upper);
  // The new offset ends this entry's text and is also where the next entry's text begins.
  texts->start.push_back(static_cast<uint32_t>(texts->block.size()));
}

void NarrowEntries(const EntryTexts& texts, const std::vector<std::string>& words,
                   const uint32_t* candidates, size_t count, std::vector<uint32_t>* kept) {
  const std::string_view block(texts.block);
  const uint32_t* start = texts.start.data();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t entry = candidates[i];
    // Each candidate must be an entry number already added, so that start[entry + 1] exists.
    const std::string_view text = block.substr(start[entry], start[entry + 1] - start[entry]);
    bool holds = true;
    for (const std::string& word : words) {
      if (!Holds(text, word)) {
        holds = false;
        break;
      }
    }
    if (holds) kept->push_back(entry);
  }
}
