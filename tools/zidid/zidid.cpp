// ZIDID.COM, the outside text searcher.
//
//   zidid.com -e TEXT FILE       exit code 1 when TEXT is in FILE, 0 when it is not
//   zidid.com -flox TEXT @LIST   every file named in LIST: findings to zidid.out
//   zidid.com -floxr REGEX @LIST the same with a PCRE2 regular expression
//
// Plain text is found without regard to ASCII case; a regular expression is taken as
// PCRE2 writes it ((?i) makes it caseless). Files are searched as bytes, so binary files
// work too. Esc pressed while it runs ends it with exit code 27. FILE and the lines of
// LIST are DOS paths (a host path is taken as well); a line naming an archive member,
// C:\DL\TOOLS.ZIP(README.TXT), searches the archive file.
#include <cstdio>
#include <string>
#include <vector>

#include "escape_key.h"
#include "platform/host_paths.h"
#include "platform/mapped_file.h"
#include "textsearch/file_search.h"

namespace {

bool LooksLikeDosPath(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A name given on the command line or in a list: a DOS path (in code page 437) as kob
// gives them, or a host path.
bool OpenNamed(const std::string& name, MappedFile* file) {
  return LooksLikeDosPath(name) ? OpenListedFile(name, file) : MapHostFile(name, file);
}

bool Stop() {
  return EscapePressed();
}

int SearchOne(const std::string& text, const std::string& path) {
  if (EscapePressed()) return kTextStopped;
  MappedFile file;
  if (!OpenNamed(path, &file)) return kTextNotFound;
  return FileHoldsText(file, text, Stop);
}

int SearchList(const std::string& text, const std::string& listArgument, bool regex) {
  FILE* out = std::fopen("zidid.out", "w");
  if (!out) {
    std::fprintf(stderr, "zidid: cannot create zidid.out\n");
    return kTextUsageError;
  }
  // a list may find hundreds of megabytes of lines: they go out in large writes (the
  // buffer outlives the stream, which is closed below)
  std::vector<char> outBuffer(1u << 20);
  std::setvbuf(out, outBuffer.data(), _IOFBF, outBuffer.size());
  auto write = [out](const std::string& part) { std::fwrite(part.data(), 1, part.size(), out); };
  std::string listName = listArgument.substr(1);
  std::string listHost = listName;
  if (LooksLikeDosPath(listName)) HostPathOf(Utf8ToCp437(listName), &listHost);
  FILE* list = std::fopen(listHost.c_str(), "r");
  FileList files;
  files.next = [list](std::string* name) {
    name->clear();
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, list)) {
      *name += buffer;
      if (name->back() == '\n' || std::feof(list)) break;
    }
    if (name->empty()) return false;
    while (!name->empty() && (name->back() == '\n' || name->back() == '\r')) name->pop_back();
    *name = Utf8ToCp437(*name);  // kob writes its lists as host text
    return true;
  };
  files.open = OpenNamed;
  int result = kTextUsageError;
  if (list) {
    result = WriteFindings(text, regex, files, write, Stop);
    std::fclose(list);
  } else if (WriteFindings(text, regex, {[](std::string*) { return false; }, OpenNamed}, write,
                           Stop) == 0) {
    // an expression that does not compile is reported first, as with a list
    write("Cannot read the list of files " + listName + "\n");
  }
  std::fclose(out);
  return result;
}

void Usage() {
  std::fprintf(stderr,
               "usage: zidid.com -e TEXT FILE\n"
               "       zidid.com -flox TEXT @LIST\n"
               "       zidid.com -floxr REGEX @LIST\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    Usage();
    return kTextUsageError;
  }
  const std::string option = argv[1];
  StartEscapeWatch();
  int result = kTextUsageError;
  if (option == "-e") {
    std::string path = argv[3];
    if (LooksLikeDosPath(path)) path = Utf8ToCp437(path);
    result = SearchOne(argv[2], path);
  } else if ((option == "-flox" || option == "-floxr") && argv[3][0] == '@') {
    result = SearchList(argv[2], argv[3], option == "-floxr");
  } else {
    Usage();
  }
  StopEscapeWatch();
  return result;
}
