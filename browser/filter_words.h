// Narrowing a list by typed words: an entry stays when its text holds every blank-
// separated word of the filter text, case-blind. The texts are the entries' full forms
// (path, name and extension, a member's name in parentheses after its archive), kept
// upper-cased in one block so that narrowing again after each key costs one pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The words of a filter text, upper-cased, no word twice, the longest first (the one
// likeliest to rule an entry out is tried first). Empty for a text of blanks.
std::vector<std::string> FilterWords(std::string_view text);

// True when whatever `now` keeps was also kept by `before`: every word of before is part
// of some word of now (typing on at the end of a word, or adding a word). Narrowing by
// now can then start from what before kept instead of from the whole list.
bool NarrowsFurther(const std::vector<std::string>& before, const std::vector<std::string>& now);

// The texts of a list's entries by entry number, upper-cased, one after another.
struct EntryTexts {
  std::string block;
  std::vector<uint32_t> start = {0};  // entry i's text is block[start[i], start[i + 1])
};
// Adds the text of the next entry number.
void AddEntryText(EntryTexts* texts, std::string_view text);
inline std::string_view EntryTextOf(const EntryTexts& texts, uint32_t entry) {
  return std::string_view(texts.block)
      .substr(texts.start[entry], texts.start[entry + 1] - texts.start[entry]);
}

// Appends to *kept, in their order, the entries of candidates whose text holds every
// word. No words keep every candidate.
void NarrowEntries(const EntryTexts& texts, const std::vector<std::string>& words,
                   const uint32_t* candidates, size_t count, std::vector<uint32_t>* kept);
