// The two places where the program meets the host's own spelling of paths: the
// arguments a Linux shell hands over ("/usr/include/*.h", "./src"), turned into DOS
// paths here, and the paths handed back to other tools (xargs, an editor), which must
// name the files exactly as the filesystem holds them. Neither form is ever opened by the
// program: every file it touches it reaches through its DOS path.
#pragma once

#include <string>

enum class HostPlaceKind {
  kNone,       // not a host path: the argument keeps its DOS meaning
  kDirectory,  // an existing host directory, given on its own
  kPattern,    // a name pattern in an existing host directory
};

struct HostPlace {
  HostPlaceKind kind = HostPlaceKind::kNone;
  std::string dosPath;   // code page 437: "C:\USR\INCLUDE", or "C:\USR\INCLUDE\*.h"
  std::string hostPath;  // the host directory (UTF-8), for messages
  bool outside = false;  // the directory lies on no drive: there is no DOS path
};

// Reads a command-line argument (UTF-8, as the shell gave it) as a host path. Only an
// argument that begins with "/", "./" or "../", or that is "." or "..", can be one: it
// is a directory when it names an existing directory as a whole, else a pattern when
// the part before its last "/" does (the name after it kept as written, in code page
// 437). A name straight below "/" ("/*.txt") counts only when it holds a wildcard, so
// that "/D" stays an option. Links are followed as the host follows them.
HostPlace ReadHostPlace(const std::string& argument);

// The host path of a DOS path, exactly as the filesystem spells it (UTF-8, bytes that
// are not UTF-8 kept as they are), for output to other programs only. False when the
// path does not resolve (an unmapped drive, a directory that is gone).
bool HostSpellingOf(const std::string& dosPath, std::string* hostText);
