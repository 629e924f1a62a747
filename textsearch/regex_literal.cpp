#include "textsearch/regex_literal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

}  // namespace

bool StaysWithinLine(const std::string& expression) {
  const size_t size = expression.size();
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(expression[i]);
    const unsigned char next = i + 1 < size ? static_cast<unsigned char>(expression[i + 1]) : 0;
    if (IsControl(c)) return false;
    if (c == '\\') {
      if (i + 1 >= size || IsControl(next)) return false;
      // digits, word, boundaries and horizontal space never match a line end
      if (IsAsciiAlnum(next) && !std::strchr("dwbBAh", next)) return false;
      ++i;
    } else if (c == '[') {
      if (next == '^' || next == ':') return false;
    } else if (c == '(') {
      if (next == '*') return false;
      if (next == '?') {
        // inline options: caseless, multi-line, no auto-capture, ungreedy and duplicate
        // names leave line ends alone; (?s), (?x) and unsetting options do not
        for (size_t j = i + 2; j < size; ++j) {
          const unsigned char option = static_cast<unsigned char>(expression[j]);
          if (!IsAsciiLetter(option) && option != '-' && option != '^') break;
          if (!std::strchr("imnUJ", option)) return false;
        }
      }
    }
  }
  return true;
}

namespace {

// The end of the character class that begins at `at` ('['): the offset after its ']';
// npos when it does not end.
size_t SkipClass(const std::string& expression, size_t at) {
  size_t i = at + 1;
  if (i < expression.size() && expression[i] == '^') ++i;
  if (i < expression.size() && expression[i] == ']') ++i;  // a first ']' stands for itself
  while (i < expression.size()) {
    if (expression[i] == '\\') {
      i += 2;
    } else if (expression[i] == '[' && i + 1 < expression.size() &&
               (expression[i + 1] == ':' || expression[i + 1] == '.' || expression[i + 1] == '=')) {
      const size_t end = expression.find(std::string(1, expression[i + 1]) + "]", i + 2);
      if (end == std::string::npos) return std::string::npos;
      i = end + 2;
    } else if (expression[i] == ']') {
      return i + 1;
    } else {
      ++i;
    }
  }
  return std::string::npos;
}

// The offset after the group that begins at `at` ('('), nested groups and classes
// included; npos when it does not end.
size_t SkipGroup(const std::string& expression, size_t at) {
  int depth = 0;
  size_t i = at;
  while (i < expression.size()) {
    const char c = expression[i];
    if (c == '\\') {
      if (i + 1 < expression.size() && expression[i + 1] == 'Q') return std::string::npos;
      i += 2;
    } else if (c == '[') {
      i = SkipClass(expression, i);
      if (i == std::string::npos) return i;
    } else {
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return i + 1;
      ++i;
    }
  }
  return std::string::npos;
}

// The longest run of required plain characters of one alternative [begin, end), or
// empty. False when the alternative holds something this reading does not know.
bool LongestRun(const std::string& expression, size_t begin, size_t end, std::string* best) {
  std::string run;
  bool lastIsLiteral = false;  // the last atom is the last character of run
  auto close = [&] {
    if (run.size() > best->size()) *best = run;
    run.clear();
    lastIsLiteral = false;
  };
  size_t i = begin;
  while (i < end) {
    const unsigned char c = static_cast<unsigned char>(expression[i]);
    if (c == '?' || c == '*' || c == '{') {
      // the atom before may be absent: it leaves the run
      if (lastIsLiteral) run.pop_back();
      close();
      ++i;
      if (c == '{') {
        // a count, {2} or {2,5}; a brace that is no count is not read
        while (i < end && (std::isdigit(static_cast<unsigned char>(expression[i])) ||
                           expression[i] == ',' || expression[i] == ' ')) {
          ++i;
        }
        if (i >= end || expression[i] != '}') return false;
        ++i;
      }
    } else if (c == '+') {
      close();  // more of the atom may follow
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= end) return false;
      const unsigned char escaped = static_cast<unsigned char>(expression[i + 1]);
      if (escaped == 'Q' || escaped == 'E') return false;
      if (IsAsciiAlnum(escaped) || escaped >= 0x80 || IsControl(escaped)) {
        close();
      } else {
        run.push_back(static_cast<char>(escaped));
        lastIsLiteral = true;
      }
      i += 2;
    } else if (c == '[') {
      close();
      i = SkipClass(expression, i);
      if (i == std::string::npos || i > end) return false;
    } else if (c == '(') {
      close();
      i = SkipGroup(expression, i);
      if (i == std::string::npos || i > end) return false;
    } else if (c == ')' || c == '|' || IsControl(c)) {
      return false;
    } else if (c == '.' || c == '^' || c == '$') {
      close();
      ++i;
    } else {
      run.push_back(static_cast<char>(c));
      lastIsLiteral = true;
      ++i;
    }
  }
  close();
  return true;
}

}  // namespace

std::vector<std::string> RequiredLiterals(const std::string& expression) {
  // the alternatives of the top level
  std::vector<std::pair<size_t, size_t>> alternatives;
  size_t start = 0;
  size_t i = 0;
  while (i < expression.size()) {
    const char c = expression[i];
    if (c == '\\') {
      if (i + 1 < expression.size() && expression[i + 1] == 'Q') return {};
      i += 2;
    } else if (c == '[') {
      i = SkipClass(expression, i);
      if (i == std::string::npos) return {};
    } else if (c == '(') {
      i = SkipGroup(expression, i);
      if (i == std::string::npos) return {};
    } else {
      if (c == '|') {
        alternatives.emplace_back(start, i);
        start = i + 1;
      }
      ++i;
    }
  }
  alternatives.emplace_back(start, std::min(i, expression.size()));
  std::vector<std::string> literals;
  for (const auto& [begin, end] : alternatives) {
    std::string best;
    if (!LongestRun(expression, begin, end, &best) || best.empty()) return {};
    literals.push_back(best);
  }
  return literals;
}

bool MayIgnoreCase(const std::string& expression) {
  for (size_t at = expression.find("(?"); at != std::string::npos;
       at = expression.find("(?", at + 1)) {
    for (size_t j = at + 2; j < expression.size(); ++j) {
      const unsigned char option = static_cast<unsigned char>(expression[j]);
      if (!IsAsciiLetter(option) && option != '-' && option != '^') break;
      if (option == 'i') return true;
    }
  }
  return false;
}
