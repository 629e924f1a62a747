// vavari: writes and shows KOB.CFG.
//   vavari show [FILE]                 every field as name=value (FILE: KOB.CFG)
//   vavari set FILE NAME=VALUE...      sets fields; a missing FILE starts from defaults
//   vavari fields                      every field with what it may hold
// FILE is a host path, or a DOS path ("C:\KOB\KOB.CFG") on the drives of KOB_DRIVES.
// Texts are given and shown in the host's UTF-8 and stored in code page 437. A bad
// name or value changes nothing; the file is replaced whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/config_fields.h"
#include "platform/host_paths.h"

namespace {

// Exit statuses: 0 on success, 1 when a path, read, write or assignment fails, and 2 when main
// cannot make sense of the arguments.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: vavari show [FILE]\n"
      "       vavari set FILE NAME=VALUE...\n"
      "       vavari fields\n"
      "FILE defaults to KOB.CFG; a missing FILE is created with the built-in defaults.\n",
      out);
}

// Any text that begins with a letter and a colon counts as a DOS path, so "C:\KOB\KOB.CFG" is
// mapped through HostPathOf while "./KOB.CFG" is used as a host path unchanged.
bool IsDosPath(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// Reports its own failure on stderr, so the callers only have to return kExitFailed.
bool ResolvePath(const std::string& given, std::string* host) {
  if (!IsDosPath(given)) {
    *host = given;
    return true;
  }
  if (HostPathOf(given, host)) return true;
  std::fprintf(stderr, "vavari: %s: no such drive or directory\n", given.c_str());
  return false;
}

enum class ReadResult { kRead, kMissing, kFailed };

// Reads the file as the program does: up to 1200 bytes over the defaults.
ReadResult ReadConfig(const std::string& host, ConfigBlock* block, size_t* length) {
  // The defaults go in first, so a missing file and the bytes past the end of a short file both
  // leave default fields, and Set relies on this to create a file from the defaults.
  SetConfigDefaults(block);
  *length = 0;
  const int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::kMissing;
    std::fprintf(stderr, "vavari: %s: %s\n", host.c_str(), std::strerror(errno));
    return ReadResult::kFailed;
  }
  ConfigBlock image;
  // read may return fewer bytes than asked, so this loops until kConfigSize bytes or end of file,
  // and retries on EINTR; bytes past kConfigSize are never read.
  while (*length < kConfigSize) {
    const ssize_t n = read(fd, image.bytes + *length, kConfigSize - *length);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::fprintf(stderr, "vavari: %s: %s\n", host.c_str(), std::strerror(errno));
      close(fd);
      return ReadResult::kFailed;
    }
    if (n == 0) break;
    *length += static_cast<size_t>(n);
  }
  close(fd);
  // Only the bytes read replace defaults: for an 800-byte file, bytes 0 to 799 come from the file
  // and 800 to 1199 stay at their defaults.
  std::memcpy(block->bytes, image.bytes, *length);
  return ReadResult::kRead;
}

// Writes the 1200 bytes to a new file beside the target and renames it over the
// target, so that a reader sees the old file or the new one, never a part.
bool WriteConfig(const std::string& host, const ConfigBlock& block) {
  // The temporary file is made in the target's own directory so that rename replaces the target
  // within one file system; a bare name such as "KOB.CFG" gives "./.vavari-XXXXXX".
  const size_t slash = host.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : host.substr(0, slash);
  std::string temp =
      (slash == std::string::npos ? "" : host.substr(0, slash + 1)) + ".vavari-XXXXXX";
  // mkostemp rewrites the XXXXXX in place, so the name must be a writable, NUL-terminated buffer
  // rather than the string's contents.
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "vavari: %s: %s\n", directory.c_str(), std::strerror(errno));
    return false;
  }
  // The new file takes the permission bits of the file it replaces, or 0644 when there is none,
  // instead of the 0600 that mkostemp gives it.
  struct stat old;
  mode_t mode = 0644;
  if (stat(host.c_str(), &old) == 0) mode = old.st_mode & 07777;
  int error = fchmod(fd, mode) == 0 ? 0 : errno;
  size_t written = 0;
  // A write that returns zero is turned into EIO so the loop cannot spin forever; the first error
  // stops all further steps.
  while (error == 0 && written < kConfigSize) {
    const ssize_t n = write(fd, block.bytes + written, kConfigSize - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) error = n < 0 ? errno : EIO;
    if (n > 0) written += static_cast<size_t>(n);
  }
  // The data reaches the disk before the rename makes it visible under the target's name.
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(name.data(), host.c_str()) != 0) error = errno;
  if (error == 0) return true;
  std::fprintf(stderr, "vavari: %s: %s\n", host.c_str(), std::strerror(error));
  // On any failure the temporary file is removed, and the target stays as it was unless the rename
  // itself succeeded.
  unlink(name.data());
  return false;
}

int Show(const std::string& given) {
  std::string host;
  if (!ResolvePath(given, &host)) return kExitFailed;
  ConfigBlock block;
  size_t length = 0;
  // Unlike Set, showing a missing file is an error, though the message notes that the defaults
  // apply.
  switch (ReadConfig(host, &block, &length)) {
    case ReadResult::kMissing:
      std::fprintf(stderr, "vavari: %s: no such file (the built-in defaults apply)\n",
                   given.c_str());
      return kExitFailed;
    case ReadResult::kFailed:
      return kExitFailed;
    case ReadResult::kRead:
      break;
  }
  for (const auto& field : ConfigFields()) {
    std::printf("%s=%s\n", field.name, Cp437ToUtf8(ConfigFieldValue(block, field)).c_str());
  }
  // A short file skips the magic check, because its missing bytes are defaults rather than what
  // was stored.
  if (length < kConfigSize) {
    std::fprintf(stderr, "vavari: %s: %zu bytes; the fields past them keep their defaults\n",
                 given.c_str(), length);
  } else if (!ConfigMagicValid(block)) {
    std::fprintf(stderr, "vavari: %s: the magic texts are wrong; KOB rejects this file\n",
                 given.c_str());
  }
  return kExitOk;
}

int Set(const std::string& given, const std::vector<std::string>& assignments) {
  std::string host;
  if (!ResolvePath(given, &host)) return kExitFailed;
  ConfigBlock block;
  size_t length = 0;
  // kMissing is accepted here, so the block holds defaults and a new file is written; with no
  // assignments at all, the file is still read and rewritten whole.
  if (ReadConfig(host, &block, &length) == ReadResult::kFailed) return kExitFailed;
  bool ok = true;
  // Every assignment is checked even after one fails, so that all errors are reported; any failure
  // discards the block unwritten.
  for (const std::string& assignment : assignments) {
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) {
      std::fprintf(stderr, "vavari: %s: expected NAME=VALUE\n", assignment.c_str());
      ok = false;
      continue;
    }
    // The name ends at the first '=', so "NAME=a=b" sets NAME to "a=b", and "=x" is rejected
    // because the name would be empty.
    const std::string name = assignment.substr(0, equals);
    const ConfigFieldInfo* field = FindConfigField(name);
    if (field == nullptr) {
      std::fprintf(stderr, "vavari: %s: no such field (vavari fields lists them)\n", name.c_str());
      ok = false;
      continue;
    }
    std::string error;
    // The value is converted to code page 437 before SetConfigField checks it.
    const std::string value = Utf8ToCp437(assignment.substr(equals + 1));
    if (!SetConfigField(&block, *field, value, &error)) {
      std::fprintf(stderr, "vavari: %s: %s\n", assignment.c_str(), error.c_str());
      ok = false;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "vavari: %s left unchanged\n", given.c_str());
    return kExitFailed;
  }
  return WriteConfig(host, block) ? kExitOk : kExitFailed;
}

int Fields() {
  ConfigBlock defaults;
  SetConfigDefaults(&defaults);
  for (const auto& field : ConfigFields()) {
    std::string values;
    switch (field.kind) {
      case ConfigFieldKind::kText:
        // The limit shown is one less than the field's size: a field of size 13 reads "up to 12
        // characters".
        values = "text of up to " + std::to_string(field.size - 1) + " characters";
        break;
      case ConfigFieldKind::kLetters:
        // A size of 2 is described as a single choice, "one of ABC", and any larger size as
        // "letters of ABC".
        values = std::string(field.size == 2 ? "one of " : "letters of ") + field.letters;
        break;
      case ConfigFieldKind::kNumber:
        // A number field with choices lists them, as in "one of 1, 2, 4"; without choices it shows
        // its range.
        if (field.choices.empty()) {
          values = std::to_string(field.minimum) + " to " + std::to_string(field.maximum);
        } else {
          for (int choice : field.choices) {
            values += (values.empty() ? "one of " : ", ") + std::to_string(choice);
          }
        }
        break;
      case ConfigFieldKind::kColour:
        values = "colour 0x00 to 0xFF";
        break;
    }
    std::printf("%-26s %s; %s (default %s)\n", field.name, field.meaning, values.c_str(),
                Cp437ToUtf8(ConfigFieldValue(defaults, field)).c_str());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(stderr);
    return kExitUsage;
  }
  const std::string& command = args[0];
  // show takes at most one FILE and set needs FILE; any other shape of arguments falls through to
  // the usage text and exit status 2.
  if (command == "show" && args.size() <= 2) {
    return Show(args.size() == 2 ? args[1] : kConfigFileName);
  }
  if (command == "set" && args.size() >= 2) {
    return Set(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (command == "fields" && args.size() == 1) return Fields();
  if (command == "help" || command == "--help" || command == "-h") {
    PrintUsage(stdout);
    return kExitOk;
  }
  PrintUsage(stderr);
  return kExitUsage;
}
