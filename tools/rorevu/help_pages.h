// The help text, written once: the help viewer shows it as pages of lines, and the
// manual page kob.1 is written from it when kob is built, so that the two always agree.
// Texts are plain ASCII. In a term, {word} stands for a value the user supplies (the
// viewer shows the word, the manual sets it in italics), and two blanks separate forms
// of one entry ("/d  /D").
#pragma once

#include <string>
#include <vector>

struct HelpEntry {
  const char* term;  // "/G{date}", "KOB_DRIVES", "Alt+C  Alt+V"
  const char* text;  // what it does; wrapped to the width of the page
};

struct HelpSection {
  const char* title;  // "PATTERNS"; "" for the opening paragraph
  const char* text;   // a paragraph before the entries ("" for none); "\n" parts them
  std::vector<HelpEntry> entries;
  const char* after = "";  // a paragraph after the entries
};

// What kob is, in one line without a full stop: the manual's NAME.
extern const char* const kHelpSummary;

// The command line: the viewer's page "1", and the manual's body.
const std::vector<HelpSection>& CommandLineSections();
// The Browser's keys, made from the lines of the command table (browser/command_table.h):
// the viewer's page "2", and the manual's BROWSER KEYS.
const std::vector<HelpSection>& BrowserKeySections();

// A page as lines of at most kHelpPageWidth characters: each title, its paragraphs
// wrapped, its entries with the terms in a column of their own.
constexpr int kHelpPageWidth = 76;
std::vector<std::string> HelpPageLines(const std::vector<HelpSection>& sections);

std::vector<std::string> CommandLineHelp();
std::vector<std::string> BrowserKeysHelp();
