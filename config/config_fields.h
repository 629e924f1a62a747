// The fields of KOB.CFG by name, with the values each may take: what vavari shows and
// sets. Names are lower-case words joined by underscores (max_files, list_colour).
// Reserved bytes have no name and keep what the file holds.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "config/config.h"

enum class ConfigFieldKind {
  kText,     // any text that fits with its NUL
  kLetters,  // letters from `letters`, stored upper case (sort key, excluded drives)
  kNumber,   // a word from minimum to maximum, or one of `choices` when given
  kColour,   // a text attribute, 0 to 255, shown in hexadecimal
};

struct ConfigFieldInfo {
  const char* name;
  ConfigFieldKind kind;
  uint16_t offset;
  uint16_t size;  // bytes of the field, the NUL included; 2 for words
  int minimum;
  int maximum;
  const char* letters;           // kLetters: the letters allowed
  std::span<const int> choices;  // kNumber: the only values allowed, when not empty
  const char* meaning;
};

std::span<const ConfigFieldInfo> ConfigFields();
// nullptr when no field has that name.
const ConfigFieldInfo* FindConfigField(std::string_view name);

// The field's value as text: words in decimal, colours as 0x1F, texts as they stand.
std::string ConfigFieldValue(const ConfigBlock& block, const ConfigFieldInfo& field);

// Sets the field from its text form (numbers in decimal or 0x hexadecimal). On a bad
// value returns false with the reason in *error and leaves the block unchanged.
bool SetConfigField(ConfigBlock* block, const ConfigFieldInfo& field, std::string_view value,
                    std::string* error);
