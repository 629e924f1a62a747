// Names with DOS wildcards as the internal commands take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool HasWildcards(const std::string& text);

// "C:\DOC\*.TXT" -> "C:\DOC\" and "*.TXT".
std::string DirectoryPrefix(const std::string& path);

// The files (no directories, no hidden files unless asked) a file pattern names.
std::vector<std::string> Matches(const std::string& spec, uint8_t attributes = 0);
