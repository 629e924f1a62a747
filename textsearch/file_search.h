// The text searcher's two searches over files, shared by ZIDID.COM and by kob, which
// runs them itself when the configured searcher is the ZIDID.COM that came with it: the
// answer for one file (does it hold the text?) and the findings for a list of files
// (every matching line with its number). Files are searched whole as bytes, in slices
// that end at a line end; a file that cannot be opened is passed over.
#pragma once

#include <functional>
#include <string>

#include "platform/mapped_file.h"

class TextFinder;

// The searcher's answers, as its exit codes.
enum : int {
  kTextNotFound = 0,
  kTextFound = 1,
  kTextUsageError = 2,  // a command it cannot take: no answer about any file
  kTextStopped = 27,    // the user stopped it
};

// Asked now and then while a search runs (before each file, and every few megabytes of
// a large one); true stops the search.
using TextSearchStop = std::function<bool()>;

// kTextFound when the file holds text (ASCII letters in either case), kTextNotFound when
// it does not, kTextStopped when stop said so first.
int FileHoldsText(const MappedFile& file, const std::string& text, const TextSearchStop& stop);

// The file a name of a list stands for: the DOS path's file, or for an archive member's
// form, C:\DL\TOOLS.ZIP(README.TXT), its archive: the first existing file named by what
// stands before a "(" of a name that ends in ")".
bool OpenListedFile(const std::string& dosPath, MappedFile* file);

// The findings for a list of files, written through `write` as host text: per file that
// matched, its name (code page 437 shown as UTF-8), each matching line as "%8lu: line"
// (control bytes shown as '.', at most 256 characters and "..."), then an empty line.
// next gives the names one by one (false at the end); open opens the file a name stands
// for. regex: text is a PCRE2 regular expression, else plain text in either case. Returns
// 0 when the list was searched, kTextStopped, or kTextUsageError for an expression that
// does not compile ("Invalid regular expression TEXT: why" is then written).
struct FileList {
  std::function<bool(std::string* name)> next;
  std::function<bool(const std::string& name, MappedFile* file)> open;
};
int WriteFindings(const std::string& text, bool regex, const FileList& files,
                  const std::function<void(const std::string&)>& write, const TextSearchStop& stop);
