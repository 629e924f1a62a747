#include "fileops/file_transfer.h"

#include <cstdint>
#include <string>

#include "config/config.h"
#include "fileops/copy_file.h"
#include "fileops/error_text.h"
#include "platform/ascii.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "screen/format.h"
#include "screen/keys.h"
#include "screen/line_editor.h"
#include "screen/video_state.h"
#include "screen/windows.h"

namespace {

// From start to exit.
struct TransferState {
  bool askDestination = true;  // off after a batch's first accepted destination, on at 'Z'
  bool confirm = true;         // off for good once a batch runs with batch confirmation 0
  RememberedPlace remembered;
};
TransferState transfer;

constexpr int kAttr = 15;
constexpr int kTop = 10, kLeft = 10, kBottom = 14, kRight = 79;
constexpr int kDestinationLength = 255;  // long names are never cut
constexpr int kDestinationWidth = 60;

// Asks for the destination in the dialog's editor; false when the user cancelled.
bool EditDestination(std::string* destination) {
  char buffer[kDestinationLength + 1] = {};
  destination->copy(buffer, kDestinationLength);
  FlushKeys();
  const KeyCode key = EditLine(12, 16, buffer, kDestinationLength, kAttr, kDestinationWidth);
  if (key != kKeyEnter || buffer[0] == 0) return false;
  *destination = buffer;
  AsciiUpperInPlace(destination);
  return true;
}

// The place of this file in its batch, for the progress line (count 0: not a batch).
struct BatchPlace {
  int number = 0;
  int count = 0;
};

// A copy that runs longer than half a second widens the dialog by one row for its
// progress, brought up to date five times a second; Esc stops it.
class ProgressWatch {
 public:
  ProgressWatch(bool move, const std::string& source, const std::string& destination,
                BatchPlace place)
      : move_(move),
        source_(source),
        destination_(destination),
        place_(place),
        start_(ClockHundredths()) {}

  bool operator()(uint64_t copied, uint64_t total) {
    // keys other than Esc are not kept for after the copy
    while (KeyWaiting()) {
      if (ReadKey() == kKeyEsc) return false;
    }
    const uint64_t now = ClockHundredths();
    if (now - start_ < kFirstShow || (shown_ && now - last_ < kRefresh)) return true;
    if (!shown_) Open();
    shown_ = true;
    last_ = now;
    const int percent = total ? static_cast<int>(copied * 100 / total) : 100;
    std::string line = FormatToString("%,lu", copied) + " OF " + FormatToString("%,lu", total) +
                       " BYTES (" + std::to_string(percent) + "%)";
    if (place_.count > 0)
      line += " - FILE " + std::to_string(place_.number) + " OF " + std::to_string(place_.count);
    PrintAt(13, 11, kAttr, "%-65.65s", line);
    KeyWaiting();  // shows it
    return true;
  }

 private:
  static constexpr uint64_t kFirstShow = 50, kRefresh = 20;

  void Open() {
    DrawWindow(10, 10, 14, 76, kAttr, kAttr, 0, move_ ? "MOVE FILE" : "COPYFILE",
               move_ ? "Moving -- ESC to stop" : "Copying -- ESC to stop");
    PrintAt(11, 11, kAttr, "FROM:%-60.60s", source_);
    PrintAt(12, 11, kAttr, "  TO:%-60.60s", destination_);
  }

  bool move_;
  const std::string& source_;
  const std::string& destination_;
  BatchPlace place_;
  uint64_t start_;
  uint64_t last_ = 0;
  bool shown_ = false;
};

// The error box of a failed copy; 1, or kTransferStopped when the user stopped it.
int ShowCopyFailure(const CopyResult& copy, const std::string& source,
                    const std::string& destination) {
  switch (copy.failure) {
    case CopyFailure::kSource:
      ErrorBox(source.c_str(), DosErrorText(copy.error));
      break;
    case CopyFailure::kDestination:
      ErrorBox(destination.c_str(), DosErrorText(copy.error));
      break;
    case CopyFailure::kSpace:
      ErrorBox(destination.c_str(), "INSUFFICIENT DISK SPACE");
      break;
    case CopyFailure::kStopped:
      ErrorBox(destination.c_str(), "STOPPED - NO FILE WAS CHANGED");
      return kTransferStopped;
    case CopyFailure::kNone:
      break;
  }
  return 1;
}

// Moves by renaming (also across drives of one host filesystem), else by copying and
// deleting the source once the copy is whole. 0, or 1 after an error box.
int MoveFile(const std::string& source, const std::string& destination, BatchPlace place) {
  int error = DosReplaceByRename(source.c_str(), destination.c_str(), source.c_str());
  if (error == kDosOk) return 0;
  if (error != kDosNotSameDevice) {
    ErrorBox(destination.c_str(), DosErrorText(error));
    return 1;
  }
  const CopyResult copy =
      CopyFileReplacing(source, destination, ProgressWatch(true, source, destination, place));
  if (copy.failure != CopyFailure::kNone) return ShowCopyFailure(copy, source, destination);
  error = DosDelete(source.c_str());
  if (error != kDosOk) {
    // the copy is there, but the source stays: not a move
    ErrorBox(source.c_str(), "COPIED, BUT THE SOURCE COULD NOT BE DELETED");
    return 1;
  }
  return 0;
}

// True while the file at path still is the file `expected`.
bool StillTheFile(const std::string& path, const DosFileId& expected) {
  DosFileId now;
  return DosGetFileId(path.c_str(), &now) == kDosOk && now == expected;
}

int Transfer(const std::string& source, bool move, BatchPlace place, const DosFileId* expected) {
  const bool batch = place.count > 0;
  std::string destination;
  if (transfer.remembered.Known()) {
    const TransferPathParts parts = SplitTransferPath(source);
    destination = BuildTransferPath(transfer.remembered.drive, transfer.remembered.directory,
                                    parts.name, parts.extension);
  }
  DrawWindow(10, 10, 13, 76, kAttr, kAttr, 0, move ? "MOVE FILE" : "COPYFILE",
             "Enter destination and press ENTER -- ESC to cancel");
  PrintAt(11, 11, kAttr, "FROM:%-60.60s", source);
  PrintAt(12, 11, kAttr, "  TO:");
  if (transfer.askDestination || !batch) {
    if (!EditDestination(&destination)) return 1;
    if (batch) transfer.askDestination = false;
  }
  destination = ResolveDestination(destination, source, &transfer.remembered);
  PrintAt(12, 16, kAttr, "%-60.60s", destination);

  if (DosSameFile(source.c_str(), destination.c_str())) {
    ErrorBox(destination.c_str(),
             move ? "A FILE CANNOT BE MOVED ONTO ITSELF" : "A FILE CANNOT BE COPIED ONTO ITSELF");
    return 1;
  }
  if (DosFileExists(destination.c_str()) && (transfer.confirm || move)) {
    if (AskYesNo("OUTPUT FILE EXISTS. OVER-WRITE THE FILE? Y OR N->") != 0) return 1;
  }
  if (expected && !StillTheFile(source, *expected)) {
    ErrorBox(source.c_str(), "NO LONGER EXISTS, OR IS ANOTHER FILE NOW");
    return 1;
  }

  KeyWaiting();  // the destination shows before the copy begins
  if (move) {
    if (const int failed = MoveFile(source, destination, place)) return failed;
    PrintAt(10, 11, kAttr, "FILE HAS BEEN MOVED  - PRESS ANY KEY TO CONTINUE");
  } else {
    const CopyResult copy =
        CopyFileReplacing(source, destination, ProgressWatch(false, source, destination, place));
    if (copy.failure != CopyFailure::kNone) return ShowCopyFailure(copy, source, destination);
    PrintAt(10, 11, kAttr, "FILE HAS BEEN COPIED - PRESS ANY KEY TO CONTINUE");
  }
  if (batch) {
    if (transfer.confirm) Delay(50);
    FlushKeys();
  } else {
    ReadKey();
  }
  return 0;
}

}  // namespace

int FileTransfer(const char* path, char operation, const DosFileId* identity, int number,
                 int count) {
  if (operation == kTransferEndBatch) {
    transfer.askDestination = true;
    return 0;
  }
  const bool batch = operation >= 'a' && operation <= 'z';
  if (batch && ConfigWord(kCfgBatchConfirmation) == 0) transfer.confirm = false;
  const bool move = (batch ? operation - 'a' + 'A' : operation) == kTransferMove;
  const std::string source = path;

  // A source that cannot be read is refused before the dialog opens.
  DosHandle handle;
  const int error = DosOpen(path, kOpenRead, &handle);
  if (error != kDosOk) {
    ErrorBox(path, DosErrorText(error));
    return 1;
  }
  DosClose(handle);

  static uint8_t saved[(kBottom - kTop + 1) * (kRight - kLeft + 1) * 2];
  SaveRect(kTop, kLeft, kBottom, kRight, saved);
  const BatchPlace place = batch ? BatchPlace{number, count > 0 ? count : 1} : BatchPlace{};
  const int result = Transfer(source, move, place, identity);
  RestoreRect(kTop, kLeft, kBottom, kRight, saved);
  return result;
}
