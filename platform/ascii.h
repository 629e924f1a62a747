// ASCII upper case: only a to z change. DOS names, drive letters, option letters and
// command words are compared in this case; bytes of code page 437 above 7Fh stay as
// they are, whatever the host's locale says.
#pragma once

#include <string>

constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline void AsciiUpperInPlace(std::string* text) {
  for (char& c : *text) c = AsciiUpper(c);
}

inline std::string AsciiUpper(std::string text) {
  AsciiUpperInPlace(&text);
  return text;
}

// ASCII lower case, for host names and options typed the Linux way: only A to Z change.
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}
