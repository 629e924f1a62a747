#include "browser/entry_file.h"

#include "platform/dos_types.h"
#include "platform/files.h"
#include "screen/dialogs.h"
#include "search/tables.h"

std::string CommandPath(int position) {
  const int entry = OrderIndex()[position];
  const std::string directory = EntryDirectory(entry);
  // A member's directory string is its archive's path: the full form up to the "(".
  if (EntryAt(entry).attributes & kAttrMember) return directory;
  return directory + EntryName(entry);
}

int EntryFilePath(int position, std::string* path) {
  *path = CommandPath(position);
  const DosFileId& id = EntryAt(OrderIndex()[position]).id;
  if (id == DosFileId{}) {
    // Stored without an identity (never by the search): the name is all there is.
    return DosFileExists(path->c_str()) ? kDosOk : kDosFileNotFound;
  }
  std::string current;
  const int error = DosLocateFile(path->c_str(), id, &current);
  if (error != kDosOk) return error;
  *path = current;
  return kDosOk;
}

bool EntryFileToActOn(int position, std::string* path) {
  if (EntryFilePath(position, path) == kDosOk) return true;
  ShowMessage(path->c_str(), "NO LONGER EXISTS, OR IS ANOTHER FILE NOW");
  return false;
}
