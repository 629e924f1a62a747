// The character set that C library conversions use on this thread. Host libraries that
// convert names through the C locale (the archive library turns 7z's UTF-16 names into
// "the locale's" bytes) are run under UTF-8, whatever locale the process was started in,
// so that a name never depends on the user's LANG.
// Order of use: EnterUtf8Text, the library calls, LeaveUtf8Text with what Enter gave.
#pragma once

struct TextLocale {
  void* previous = nullptr;  // the thread's locale before, restored by LeaveUtf8Text
  void* utf8 = nullptr;      // the UTF-8 locale made for the scope
};

TextLocale EnterUtf8Text();
void LeaveUtf8Text(const TextLocale& scope);
