#include "textsearch/regex_literal.h"

#include <cstring>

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

std::string LeadingLiteral(const std::string& expression) {
  const size_t size = expression.size();
  for (size_t i = 0; i < size; ++i) {
    if (expression[i] == '\\') {
      ++i;
    } else if (expression[i] == '|') {
      return "";
    }
  }
  size_t i = 0;
  while (i < size) {  // zero-width anchors in front
    if (expression[i] == '^') {
      ++i;
    } else if (expression[i] == '\\' && i + 1 < size &&
               (expression[i + 1] == 'A' || expression[i + 1] == 'b')) {
      i += 2;
    } else {
      break;
    }
  }
  std::string literal;
  while (i < size) {
    const unsigned char c = static_cast<unsigned char>(expression[i]);
    char byte;
    size_t step;
    if (c == '\\') {
      // an escaped ASCII punctuation mark stands for itself
      if (i + 1 >= size) break;
      const unsigned char escaped = static_cast<unsigned char>(expression[i + 1]);
      if (IsAsciiAlnum(escaped) || escaped >= 0x80 || IsControl(escaped)) break;
      byte = static_cast<char>(escaped);
      step = 2;
    } else {
      if (IsControl(c) || std::strchr("^$.[]|()?*+{}#", c)) break;
      byte = static_cast<char>(c);
      step = 1;
    }
    const char after = i + step < size ? expression[i + step] : '\0';
    if (after == '?' || after == '*' || after == '{') break;  // optional or counted
    literal.push_back(byte);
    if (after == '+') break;  // repeated: what follows may be more of it
    i += step;
  }
  return literal;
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
