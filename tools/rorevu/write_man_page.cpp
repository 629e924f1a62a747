// Writes the manual page kob.1 from the help text that the help viewer shows, so that
// the two cannot disagree. Run by the build: write_man_page VERSION DATE kob.1
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rorevu/help_pages.h"

namespace {

// Text as roff reads it: backslashes escaped, and a line that begins with a dot or an
// apostrophe kept from being read as a request.
std::string Escape(const std::string& text, bool minus) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && minus) {
      out += "\\-";
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// A term in bold, its {values} in italics, its forms parted by commas.
std::string Term(const std::string& term) {
  std::string out;
  size_t at = 0;
  while (at < term.size()) {
    size_t end = term.find("  ", at);
    if (end == std::string::npos) end = term.size();
    const std::string form = term.substr(at, end - at);
    if (!out.empty()) out += ", ";
    size_t i = 0;
    while (i < form.size()) {
      const bool value = form[i] == '{';
      const size_t close = value ? form.find('}', i) : form.find('{', i);
      const size_t stop = close == std::string::npos ? form.size() : close;
      const std::string piece = form.substr(value ? i + 1 : i, stop - (value ? i + 1 : i));
      std::string escaped = Escape(piece, true);
      if (escaped.rfind("\\&", 0) == 0) escaped.erase(0, 2);
      out += (value ? "\\fI" : "\\fB") + escaped + "\\fP";
      i = value ? stop + 1 : stop;
    }
    at = end;
    while (at < term.size() && term[at] == ' ') ++at;
  }
  return out;
}

void Paragraphs(const std::string& text) {
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) std::printf(".PP\n%s\n", Escape(text.substr(at, end - at), false).c_str());
    at = end + 1;
  }
}

void Entries(const std::vector<HelpEntry>& entries) {
  for (const HelpEntry& entry : entries) {
    std::printf(".TP\n%s\n%s\n", Term(entry.term).c_str(), Escape(entry.text, false).c_str());
  }
}

void Section(const std::string& heading, const HelpSection& section) {
  std::printf(".SH %s\n", heading.c_str());
  if (*section.text) Paragraphs(section.text);
  Entries(section.entries);
  if (*section.after) Paragraphs(section.after);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: write_man_page VERSION DATE OUTPUT\n");
    return 2;
  }
  if (!std::freopen(argv[3], "w", stdout)) {
    std::perror(argv[3]);
    return 1;
  }
  const std::vector<HelpSection>& sections = CommandLineSections();
  std::printf(".TH KOB 1 \"%s\" \"kob %s\" \"User Commands\"\n", argv[2], argv[1]);
  std::printf(".SH NAME\nkob \\- %s\n", Escape(kHelpSummary, false).c_str());
  // the conventional order: the usage lines, then the opening paragraph
  for (const HelpSection& section : sections) {
    if (std::string(section.title) == "USAGE") Section("SYNOPSIS", section);
  }
  for (const HelpSection& section : sections) {
    if (!*section.title) Section("DESCRIPTION", section);
  }
  for (const HelpSection& section : sections) {
    const std::string title = section.title;
    if (title.empty() || title == "USAGE") continue;
    // the Browser's keys follow what the command line chooses, before the environment
    if (title == "ENVIRONMENT") {
      std::printf(".SH BROWSER KEYS\n");
      for (const HelpSection& keys : BrowserKeySections()) {
        std::printf(".SS %s\n", keys.title);
        Entries(keys.entries);
      }
    }
    Section(title, section);
  }
  return std::fflush(stdout) != 0 || std::ferror(stdout) ? 1 : 0;
}
