/*
 * Holds help text as sections of term and description entries: the command-line help written out
 * here, and the Browser key help gathered from the command table. Either list is laid out as plain
 * text lines wrapped to kHelpPageWidth columns. HelpPageLines places each section's title, text,
 * aligned entries and closing text in turn; Wrap breaks text at blanks, and PlainTerm strips the
 * braces that mark values inside terms. Both section lists are built on the first call, kept in
 * function-local statics and returned by reference, so each call sees the same vector.
 */
#include "tools/rorevu/help_pages.h"

#include <algorithm>
#include <cstring>

#include "browser/command_table.h"

const char* const kHelpSummary =
    "find files by name, date, size, attributes and content, inside archives too, "
    "and work on them in a full-screen list";

// The vector is a function-local static: it is built on the first call and lives to the end of the
// program. Callers get a reference to it, not a copy.
const std::vector<HelpSection>& CommandLineSections() {
  // The first section has an empty title. HelpPageLines therefore shows its text without a heading
  // and from column 0, as the page's opening paragraph. Braces in a term mark a value to be filled
  // in ({drives}, {n}); they are dropped when the term is shown.
  static const std::vector<HelpSection> sections = {
      {"",
       "KOB searches drives and their directory trees for the files that match up to "
       "five name patterns and the options, looks inside ZIP, ARC, PAK, LZH, ZOO, ARJ, "
       "SQZ, RAR, tar, compressed tar and 7z archives when asked, and shows every hit in "
       "a full-screen list, the "
       "Browser, where files are viewed, edited, copied, moved, deleted, packed and run. "
       "When standard output is not a terminal, the hits are written there as a list "
       "instead.",
       {}},
      {"USAGE",
       "",
       {
           {"kob [{drives}:] {pattern} ... [/{option} ...]",
            "search; a filter option alone searches every file"},
           {"kob", "this help in the help viewer; the exit code is 1"},
           {"kob --help  kob -h  kob /?", "this help, as plain text on standard output"},
           {"kob --version", "the name and version of the program"},
       }},
      {"PATTERNS",
       "Up to five patterns, with the wildcards * and ?. Quote them, so that the shell "
       "does not expand them. Names are compared in upper case, and long names whole.",
       {
           {"READ",
            "names beginning with READ: a short name without * or extension "
            "becomes READ*.*"},
           {"READ.ME", "exactly READ.ME"},
           {"*.TXT",
            "every name ending in .TXT; the extension follows the last dot, so "
            "*.GZ finds DATA.TAR.GZ"},
           {"*MAN*", "every name that contains MAN"},
           {"D:\\DOC\\*.TXT", "only drive D:, from its directory \\DOC down"},
           {"\\UTIL\\*.EXE",
            "from \\UTIL down on every drive searched: a directory is "
            "taken from the root"},
           {".\\*.MD  ./*.md",
            "from the current directory down, on the current drive "
            "only"},
           {"..\\SRC\\*.C  ../src/*.c", "from SRC beside the current directory"},
           {"/usr/include/*.h",
            "a host path: from that host directory down, on the drive that shows it; "
            "a host path that no drive shows is refused"},
           {"\\-NAME", "a name that begins with -, which would be read as an option"},
       },
       "A directory that holds . or .. is resolved against the current directory of the "
       "pattern's drive, and only that drive is searched; .. stops at the root. An "
       "argument that begins with / is a host path when the directory it names exists "
       "(/usr/include, \"$PWD/*.txt\"), and otherwise an option."},
      {"DIRECTORIES",
       "A directory given on its own, as a host path (/usr/include, ./src, .) or a DOS "
       "path (D:\\SRC, SRC\\), is where the patterns without a directory or drive of "
       "the same command line search; with no such pattern beside it, its whole tree is "
       "listed. A bare word is always a name pattern.",
       {
           {"kob '*.h' /usr/include", "the .h files below /usr/include"},
           {"kob '*.h' /usr/include /usr/local/include", "below both"},
           {"kob '*.c' ./src", "below src in the current directory"},
           {"kob /etc", "every file below /etc"},
       }},
      {"DRIVES",
       "Without a drive argument the local hard drives are searched, or the drives "
       "named in the KO environment variable.",
       {
           {"C:", "drive C: only"},
           {"CDE:", "drives C:, D: and E:"},
           {":", "the current drive only"},
       },
       "A drive is a host directory. Without KOB_DRIVES, / is C: and every other "
       "mounted filesystem takes the next letter, in the order of its mount point."},
      {"OPTIONS",
       "Upper and lower case are the same, except in /d and /D.",
       {
           {"/A", "list only the members of the archives found"},
           {"/I", "list archive members as well as the files found"},
           {"/C", "also search CD-ROM drives"},
           {"/LN", "also search network drives"},
           {"/N", "never search network drives"},
           {"/~", "compare names by their sound (SMITH finds SMYTH)"},
           {"/d", "list only names found more than once"},
           {"/D", "list only names found more than once with the same size"},
           {"/G{date}", "files dated on or after the date (/G01-31-95)"},
           {"/L{date}", "files dated on or before the date (/L12-31-95)"},
           {"/={date}", "files dated exactly on the date (/=06-15-95)"},
           {"/#{n}", "files changed in the last n days (/#7)"},
           {"/W{digits}", "files dated on these weekdays, 0 Sunday to 6 Saturday (/W06)"},
           {"/SG{n}  /SL{n}", "files of at least, at most n bytes (/SG100000)"},
           {"/Z{letters}",
            "files with any of the attributes R read-only, H hidden, "
            "S system, A archive (/ZH)"},
           {"/SD", "do not search subdirectories"},
           {"/M{n}", "stop after n files have been examined"},
           {"/!{pattern}", "leave out names matching the pattern (/!*.BAK)"},
           {"/T{text}", "only files that contain the text (needs ZIDID.COM)"},
           {"/4{text}", "only files whose 4DOS description contains the text"},
           {"/O{key}[{order}]",
            "sort by N name, E extension, D date, S size or P path, "
            "A ascending or D descending (/ODD)"},
           {"/+", "wait for a key when nothing was found"},
           {"/25  /43  /50", "screen lines of the Browser"},
           {"/@", "read the arguments from one line of standard input"},
           {"--paths",
            "write each hit's host path, one per line, in place of the list, also on a "
            "terminal; an archive's path once for all its members that hit"},
           {"-0  --print0", "the same, each path ended by NUL (for xargs -0)"},
       },
       "Dates follow the date order set with vavari, month-day-year by default; a "
       "two-digit year below 80 is in the 2000s. An unknown option, or one whose value "
       "cannot be read (/G13-45-99), is ignored with a warning on standard error."},
      {"THE LIST ON STANDARD OUTPUT",
       "When standard output is not a terminal, no Browser opens: kob searches, writes "
       "one line per hit and ends, and its messages go to standard error; it never waits "
       "for a key. A line has the write-line format of KOB.CFG, by default size, date, "
       "time, attributes and full name; an archive member follows its archive in "
       "parentheses. The order is the sort of KOB.CFG, or that of /O. The codes of a "
       "line format (vavari set KOB.CFG list_format=...; $ codes in any case):",
       {
           {"$FF  $FN  $FX", "name and extension (padded to 12), name, extension"},
           {"$N8  $X3", "name padded to 8, extension padded to 3"},
           {"$DN  $DF", "the directory, as is and padded to 80"},
           {"$CN", "the full name (C:\\DL\\TOOLS.ZIP(README.TXT) for a member)"},
           {"$SZ  $DT  $TI  $AT", "size, date, time and attributes"},
           {"$HP",
            "the host path, exactly as the filesystem holds it (for a member, its "
            "archive's)"},
       },
       "Names are DOS names: long names whole, the extension after the last dot, names "
       "outside code page 437 shown with _. --paths and $HP give the host's own."},
      {"LEAVING IN A DIRECTORY",
       "A program cannot change the directory of its shell. Leaving the Browser with G "
       "writes the chosen directory to the file named by KOB_CD_FILE, and the shell "
       "function kob, shipped for bash, zsh and fish, changes to it. Source the function "
       "for your shell from its start-up file: share/kob/shell/kob.bash, kob.zsh or "
       "kob.fish under the installation prefix (/usr/share/kob/shell from the Debian "
       "package; tools/shell in the source tree).",
       {}},
      {"DOS PROGRAMS",
       "A real DOS program, an .EXE with the MZ signature or a .COM that is no host "
       "program, runs in DOSBox wherever kob runs a program (R, Ctrl+R, Ctrl+Enter, E, the "
       "configured programs, COMMAND.COM): the command in KOB_DOSBOX, else dosbox along "
       "PATH (Debian package dosbox). Every drive is mounted at its letter, a CD-ROM drive "
       "as a CD-ROM (Z: is DOSBox's own); the program starts in the current drive and "
       "directory with its parameters as given, and DOSBox ends when it ends. DOSBox "
       "reports no exit code: the result is 0. A path DOSBox cannot name (a name longer "
       "than 8.3 or with blanks, two names apart only in letter case) is reached through a "
       "link on the last free drive letter. The parameters must fit in 125 characters and "
       "hold <, > and | only inside double quotes. Without DOSBox, or without a screen for "
       "it (no DISPLAY or WAYLAND_DISPLAY; SDL_VIDEODRIVER=dummy runs it unseen), kob says "
       "so and runs nothing. The user's dosbox.conf is not read: each run has its own "
       "configuration.",
       {}},
      {"ENVIRONMENT",
       "",
       {
           {"KOB_DRIVES",
            "the drive map, such as C=/;D=/srv/data;E=/media/cdrom:cdrom; "
            "a class may follow a directory: :local, :removable, :cdrom, "
            ":net, :ram or :subst (default: the mount table)"},
           {"KO", "the drives searched when no drive argument is given"},
           {"KOB_MEMORY", "far memory in KB"},
           {"KOB_EMS  KOB_XMS", "expanded and extended memory in KB; 0 or unset: absent"},
           {"KOB_PRINTER",
            "the command that PRN and LPT1 to LPT9 print through "
            "(default lpr)"},
           {"KOB_SCREEN",
            "terminal or headless; by default the terminal when standard "
            "output is one"},
           {"KOB_CD_FILE", "where leaving with G writes the chosen directory"},
           {"KOB_DOSBOX",
            "the command that runs DOS programs, split at blanks (default "
            "dosbox along PATH)"},
           {"KOB_HOME",
            "the directory that holds the companion programs, when they "
            "are not found beside kob"},
           {"KOB_TODAY", "YYYY-MM-DD: today's date, for tests"},
           {"MONO", "set: show the Browser in monochrome colours"},
           {"PAGER  EDITOR", "the default lister and editor (default less and vi)"},
           {"COMSPEC", "the command interpreter (default the companion COMMAND.COM)"},
           {"TMP  TEMP", "where a swap file is made while another program runs"},
       }},
      {"FILES",
       "",
       {
           {"KOB.CFG",
            "the settings, looked for in the current directory, then along "
            "PATH; vavari shows and writes it (vavari show KOB.CFG, vavari "
            "set KOB.CFG max_files=5000)"},
           {"DESCRIPT.ION", "the 4DOS descriptions of a directory's files"},
           {"kob.lst", "the list the Browser writes, in the current directory"},
           {"zidid.lst  zidid.out  kobtmp.!!!",
            "short-lived work files of the text search and the packer, in a directory "
            "of kob's own made for each use in TMP, TEMP or $TMPDIR (else /tmp) and "
            "removed with them"},
           {"libexec/kob",
            "the companion programs under the installation prefix: "
            "COMMAND.COM, ZIDID.COM, rorevu.com, ZIP.EXE (through Info-ZIP "
            "zip), BRZ.COM, Q.EXE and SHEZ.EXE"},
       }},
      {"EXIT STATUS",
       "",
       {
           {"0",
            "the Browser was left, the list was written, or the help or version was "
            "asked for"},
           {"1",
            "nothing was found, no duplicate was found, an option was refused, the "
            "start failed, or kob was started without arguments"},
           {"3",
            "the list is incomplete: a table limit of KOB.CFG (max_files, "
            "max_directories) or the memory ran out, and the list on standard output "
            "holds the hits found until then; standard error says which table was "
            "exceeded. Without KOB.CFG the tables have no fixed limit"},
       },
       "Leaving the Browser with E runs the chosen program in kob's place; its exit code "
       "then stands."},
      {"EXAMPLES",
       "",
       {
           {"kob '*.BAT'", "every batch file on the local drives"},
           {"kob '.\\*.MD'", "every .MD file from the current directory down"},
           {"kob C: '*.TXT' /#3", "text files on C: changed in the last 3 days"},
           {"kob '*.ZIP' /I /SG1000000", "archives of 1 MB or more, with their members"},
           {"kob 'D:\\SRC\\*.C' /TMAIN", "C sources under D:\\SRC that contain MAIN"},
           {"kob '*.*' /d", "every name found in more than one place"},
           {"kob '*.*' /D", "every name found in more than one place with the same size"},
           {"kob '*.h' /usr/include", "the headers below /usr/include"},
           {"kob -0 '*.LOG' /#1 | xargs -0 ls -l",
            "the log files changed since yesterday, handed to another program"},
           {"kob '*.TXT' /G01-01-24 > hits.lst",
            "the list of text files dated 2024 or "
            "later"},
       },
       "In the Browser, F1 shows its keys."},
  };
  return sections;
}

// One section per key topic, 0 to kKeyTopicCount-1, titled from kKeyTopicTitles. Each holds the
// keys and text of the command table entries that name that topic, in the table's order.
const std::vector<HelpSection>& BrowserKeySections() {
  // The lambda runs once, on the first call, so the command table is scanned only once.
  static const std::vector<HelpSection> sections = [] {
    std::vector<HelpSection> built;
    for (int topic = 0; topic < kKeyTopicCount; ++topic) {
      HelpSection section{kKeyTopicTitles[topic], "", {}};
      for (int i = 0; i < kCommandCount; ++i) {
        const KeyHelp& help = kCommandTable[i].help;
        // Commands whose help has no keys appear on no page. A topic with no commands still adds a
        // section, with its title and no entries.
        if (help.keys != nullptr && help.topic == topic)
          section.entries.push_back({help.keys, help.text});
      }
      built.push_back(section);
    }
    return built;
  }();
  return sections;
}

namespace {

// Blanks before a titled section's text, before each term and before closing text.
constexpr size_t kIndent = 2;
// The description column is two blanks after the widest term that ends within this column. Terms
// that do not fit leave the column unchanged.
constexpr size_t kWidestTermColumn = 26;  // wider terms stand on a line of their own

// A term as the viewer shows it: the braces around values dropped.
std::string PlainTerm(const char* term) {
  std::string plain;
  // Only the brace characters go; what they enclose stays, so "/G{date}" shows as "/Gdate".
  for (const char* c = term; *c; ++c) {
    if (*c != '{' && *c != '}') plain.push_back(*c);
  }
  return plain;
}

// The words of the text, wrapped into lines of at most kHelpPageWidth characters, each
// starting at column indent (the first after head); "\n" starts a new paragraph.
void Wrap(const std::string& text, size_t indent, std::string head,
          std::vector<std::string>* lines) {
  // A head is a term put before the first line of text. HelpPageLines passes one only when it is
  // at least two columns shorter than indent, so the padding leaves at least two blanks before the
  // first word at column indent.
  std::string line = std::move(head);
  line.resize(std::max(line.size(), indent), ' ');
  // column is the width used for the wrap test. It starts at indent, not at the head's own length.
  size_t column = indent;
  // empty means no word is on the current line yet. The first word of a line never wraps and gets
  // no blank before it, so a word longer than the page stays whole on a line of its own.
  bool empty = true;
  size_t at = 0;
  while (at <= text.size()) {
    // A newline ends a paragraph. The current line is kept even with no word on it, a blank line
    // follows, and the next line starts at indent without the head. For example, "A\nB" at indent
    // 2 gives "  A", "" and "  B".
    if (at < text.size() && text[at] == '\n') {
      lines->push_back(line);
      lines->push_back("");
      line.assign(indent, ' ');
      column = indent;
      empty = true;
      ++at;
      continue;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const std::string word = text.substr(at, end - at);
    // The blank before the word counts, so a line may reach exactly kHelpPageWidth columns but
    // never more through a wrap.
    if (!empty && column + 1 + word.size() > static_cast<size_t>(kHelpPageWidth)) {
      lines->push_back(line);
      line.assign(indent, ' ');
      column = indent;
      empty = true;
    }
    if (!empty) {
      line.push_back(' ');
      ++column;
    }
    line += word;
    column += word.size();
    empty = false;
    at = end;
  }
  // The last line is kept when it holds a word or a non-blank head. A text ending in a newline
  // therefore leaves its blank line with no indent-only line after it. An empty text with a term
  // as head still gives the term on a line by itself.
  if (!empty || line.find_first_not_of(' ') != std::string::npos) lines->push_back(line);
}

}  // namespace

// Lays sections out one after another: a blank line between sections, the title at column 0, the
// text, the entries in two columns, then the closing text. Title, text and closing text are
// dereferenced, so each must point to a string, empty when unused.
std::vector<std::string> HelpPageLines(const std::vector<HelpSection>& sections) {
  std::vector<std::string> lines;
  for (const HelpSection& section : sections) {
    // There is no blank line before the first section, so the page starts with its own text.
    if (!lines.empty()) lines.push_back("");
    if (*section.title) lines.push_back(section.title);
    if (*section.text) {
      // Text under a title is indented by kIndent. Untitled text, like the command-line
      // introduction, starts at column 0.
      const size_t indent = *section.title ? kIndent : 0;
      Wrap(section.text, indent, "", &lines);
      // A blank line separates the text from the entries only when the section has both.
      if (!section.entries.empty()) lines.push_back("");
    }
    size_t column = 0;
    for (const HelpEntry& entry : section.entries) {
      const size_t width = PlainTerm(entry.term).size();
      // column holds for all entries of the section. With plain term widths 10 and 30, the first
      // gives 2+10+2 = 14, which fits kWidestTermColumn. The second would give 34 and is left out,
      // so column is 14. If no term fits, column stays 0 and every term goes on a line by itself.
      if (kIndent + width + 2 <= kWidestTermColumn) column = std::max(column, kIndent + width + 2);
    }
    for (const HelpEntry& entry : section.entries) {
      const std::string term = std::string(kIndent, ' ') + PlainTerm(entry.term);
      // A term too wide for the column goes on a line of its own, and its text starts on the next
      // line at the column. Otherwise the term becomes the head of the text's first line.
      if (term.size() + 2 > column) {
        lines.push_back(term);
        Wrap(entry.text, column, "", &lines);
      } else {
        Wrap(entry.text, column, term, &lines);
      }
    }
    // Closing text follows the entries after a blank line and is indented by kIndent, even in an
    // untitled section.
    if (*section.after) {
      if (!section.entries.empty()) lines.push_back("");
      Wrap(section.after, kIndent, "", &lines);
    }
  }
  return lines;
}

std::vector<std::string> CommandLineHelp() {
  // The lines are laid out again on each call from the section list built once.
  return HelpPageLines(CommandLineSections());
}

std::vector<std::string> BrowserKeysHelp() {
  // Same layout as the command-line help, over the sections built from the command table.
  return HelpPageLines(BrowserKeySections());
}
