// File actions on the current and the tagged entries: delete, attributes, copy and move.
// Every action takes the file from EntryFilePath, so that it never hits a file other
// than the one the entry stood for.
#include "browser/file_commands.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "browser/browser_state.h"
#include "browser/commands.h"
#include "browser/entry_file.h"
#include "fileops/error_text.h"
#include "fileops/file_transfer.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "screen/pick_list.h"
#include "search/tables.h"

namespace {

// The four choices, kept from one use to the next.
PickItem attributeItems[] = {
    {0, "ROnly"}, {0, "Hid"}, {0, "Sys"}, {0, "Arc"}, {0, nullptr},
};

}  // namespace

// The four items keep their tags from the last use, so the picker opens with the previous choice;
// a negative pick means cancel. Each tagged item adds its bit by the item's first letter, and none
// tagged gives 0. Example: ROnly and Arc tagged give kAttrReadOnly | kAttrArchive.
bool ChooseAttributes(uint8_t* set) {
  const int chosen = PickList(7, 0x70, attributeItems,
                              "Select the New Attributes you want by pressing the space bar",
                              "and press the Enter key to set, ESC to cancel.", 0, kPickTags);
  if (chosen < 0) return false;
  *set = 0;
  for (const PickItem* item = attributeItems; item->text; ++item) {
    if (!item->tagged) continue;
    switch (item->text[0]) {
      case 'H':
        *set |= kAttrHidden;
        break;
      case 'R':
        *set |= kAttrReadOnly;
        break;
      case 'S':
        *set |= kAttrSystem;
        break;
      case 'A':
        *set |= kAttrArchive;
        break;
    }
  }
  return true;
}

namespace {

const char* AttributeFailureText(int error) {
  if (error == kDosNotSupported) return "THIS FILESYSTEM CANNOT KEEP THE H, S AND A BITS";
  if (error == kDosAccessDenied) return "ACCESS DENIED: ATTRIBUTES NOT CHANGED";
  return DosErrorText(error);
}

// Sets the attributes and, when that succeeded, the entry's byte (keeping its member
// bit). Returns the DOS error.
int SetEntryAttributes(int position, const std::string& path, uint8_t set) {
  const int error = DosSetAttributes(path.c_str(), set);
  if (error == kDosOk) {
    FileEntry& entry = EntryAt(OrderIndex()[position]);
    // The new byte comes from the choice, not from the disk; the member bit of an archive member
    // is kept because the choice never holds it.
    entry.attributes = static_cast<uint8_t>(set | (entry.attributes & kAttrMember));
    RenewEntryIdentity(position, path);
  }
  return error;
}

// A file that went (deleted or moved away): its entry gets the flag and leaves the
// tagged totals.
void MarkEntryGone(int position, uint8_t flag) {
  const int entry = OrderIndex()[position];
  EntryAt(entry).flags |= flag;
  // Untagging after flagging takes the file out of the tagged totals and out of TaggedPositions
  // for later tagged commands.
  SetEntryTag(entry, false);
}

// The batch protocol of copy and move for every tagged file; with `mark` set, each file
// that went is marked moved.
void TransferTagged(char operation, bool mark) {
  HandledFiles handled;
  std::vector<std::pair<int, std::string>> files;
  // The first pass collects every file before any transfer: a gone file is skipped after its
  // message, and a file already collected, such as a second member of the same archive, is skipped
  // by identity.
  for (const int position : TaggedPositions()) {
    std::string path;
    if (EntryFileToActOn(position, &path) && handled.First(path))
      files.emplace_back(position, path);
  }
  std::string last;
  const int count = static_cast<int>(files.size());
  for (int number = 1; number <= count; ++number) {
    const auto& [position, path] = files[number - 1];
    last = path;
    const int result =
        FileTransfer(path.c_str(), operation, EntryIdentity(position), number, count);
    // 0 is success; only then is the entry marked moved.
    if (result == 0 && mark) MarkEntryGone(position, kFlagMoved);
    if (result == kTransferStopped) break;  // Esc stops the whole batch
  }
  // The batch is closed with the last path handed over, also after Esc stopped it early.
  FileTransfer(last.c_str(), kTransferEndBatch);
}

}  // namespace

std::vector<int> TaggedPositions() {
  std::vector<int> positions;
  const int stored = Tables().storedCount;
  for (int p = 0; p < stored; ++p) {
    // Collects positions, not entry numbers, for every p below storedCount whose entry is tagged;
    // handlers pass them to the position-based helpers.
    if (EntryAt(OrderIndex()[p]).flags & kFlagTagged) positions.push_back(p);
  }
  return positions;
}

bool HandledFiles::First(const std::string& path) {
  DosFileId id;
  // A path whose identity cannot be read counts as already handled and is skipped.
  if (DosGetFileId(path.c_str(), &id) != kDosOk) return false;
  if (std::find(ids_.begin(), ids_.end(), id) != ids_.end()) return false;
  ids_.push_back(id);
  return true;
}

CommandEnd DeleteCurrent(int position) {
  std::string path;
  if (!EntryFileToActOn(position, &path)) return CommandEnd::kStatus;
  const std::string question = "Delete " + path;
  // Any answer but 0 from AskYesNo leaves the file alone.
  if (AskYesNo(question.c_str()) != 0) return CommandEnd::kRedrawTop;
  if (!EntryFileStillAt(position, path)) return CommandEnd::kRedrawKeepRow;
  // A failed delete leaves the entry as it was.
  if (DosDelete(path.c_str()) == kDosOk) MarkEntryGone(position, kFlagDeleted);
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd DeleteTagged(int) {
  if (AskYesNo("Delete all tagged files?") != 0) return CommandEnd::kRedrawTop;
  HandledFiles handled;
  for (const int position : TaggedPositions()) {
    std::string path;
    // Unlike the single delete, a gone file is skipped without a message, as is a second entry of
    // a file already deleted.
    if (EntryFilePath(position, &path) != kDosOk || !handled.First(path)) continue;
    if (DosDelete(path.c_str()) == kDosOk) MarkEntryGone(position, kFlagDeleted);
  }
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd ChangeAttributesCurrent(int position) {
  std::string path;
  if (!EntryFileToActOn(position, &path)) return CommandEnd::kStatus;
  uint8_t set = 0;
  if (!ChooseAttributes(&set)) return CommandEnd::kRedrawKeepRow;
  if (!EntryFileStillAt(position, path)) return CommandEnd::kRedrawKeepRow;
  const int error = SetEntryAttributes(position, path, set);
  if (error != kDosOk) ShowMessage(path.c_str(), AttributeFailureText(error));
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd ChangeAttributesTagged(int) {
  if (AskYesNo("Change Attribs of all tagged files?") != 0) return CommandEnd::kRedrawTop;
  uint8_t set = 0;
  if (!ChooseAttributes(&set)) return CommandEnd::kRedrawKeepRow;
  // Only the first failure's path and error are kept; the rest are just counted.
  int failures = 0, firstError = kDosOk;
  std::string firstPath;
  for (const int position : TaggedPositions()) {
    std::string path;
    int error = EntryFilePath(position, &path);
    if (error == kDosOk) error = SetEntryAttributes(position, path, set);
    if (error == kDosOk) continue;
    if (failures++ == 0) {
      firstError = error;
      firstPath = path;
    }
  }
  // One failure names its path; more name the count, with the first error's reason.
  if (failures == 1) {
    ShowMessage(firstPath.c_str(), AttributeFailureText(firstError));
  } else if (failures > 1) {
    const std::string count = "ATTRIBUTES NOT CHANGED FOR " + std::to_string(failures) + " FILES";
    ShowMessage(count.c_str(), AttributeFailureText(firstError));
  }
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd CopyCurrent(int position) {
  std::string path;
  if (EntryFileToActOn(position, &path)) {
    // A copy changes nothing the list shows, so only the status is refreshed.
    FileTransfer(path.c_str(), kTransferCopy, EntryIdentity(position));
  }
  return CommandEnd::kStatus;
}

CommandEnd CopyTagged(int) {
  TransferTagged(kTransferBatchCopy, false);
  return CommandEnd::kStatus;
}

CommandEnd MoveCurrent(int position) {
  std::string path;
  if (!EntryFileToActOn(position, &path)) return CommandEnd::kStatus;
  if (FileTransfer(path.c_str(), kTransferMove, EntryIdentity(position)) == 0) {
    // Only the moved flag is set here; the entry keeps its tag.
    EntryAt(OrderIndex()[position]).flags |= kFlagMoved;
  }
  return CommandEnd::kRedrawKeepRow;
}

CommandEnd MoveTagged(int) {
  // mark is set so each file that went is flagged moved and untagged.
  TransferTagged(kTransferBatchMove, true);
  return CommandEnd::kRedrawKeepRow;
}
