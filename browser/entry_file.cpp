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

namespace {

constexpr const char* kGoneText = "NO LONGER EXISTS, OR IS ANOTHER FILE NOW";

}  // namespace

bool EntryFileToActOn(int position, std::string* path) {
  if (EntryFilePath(position, path) == kDosOk) return true;
  ShowMessage(path->c_str(), kGoneText);
  return false;
}

bool EntryFileStillAt(int position, const std::string& path) {
  std::string now;
  if (EntryFilePath(position, &now) == kDosOk && now == path) return true;
  ShowMessage(path.c_str(), kGoneText);
  return false;
}

void RenewEntryIdentity(int position, const std::string& path) {
  const DosFileId old = EntryAt(OrderIndex()[position]).id;
  DosFileId now;
  if (old == DosFileId{} || DosGetFileId(path.c_str(), &now) != kDosOk || now == old) return;
  if (now.device != old.device || now.inode != old.inode) return;  // not the file acted on
  // Members of one archive share its identity.
  const int stored = Tables().storedCount;
  for (int entry = 0; entry < stored; ++entry) {
    if (EntryAt(entry).id == old) EntryAt(entry).id = now;
  }
}

const DosFileId* EntryIdentity(int position) {
  const DosFileId& id = EntryAt(OrderIndex()[position]).id;
  return id == DosFileId{} ? nullptr : &id;
}
