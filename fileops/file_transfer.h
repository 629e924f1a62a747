// Copy and move of one file, with the dialog that shows the source and asks for the
// destination. The Browser copies and moves tagged files as a batch: one call per file
// with the lower-case letter, then one with 'Z'; only the batch's first file asks for
// the destination, the others go to the same directory under their own names.
#pragma once

#include "fileops/transfer_paths.h"
#include "platform/dos_types.h"

// Operation letters.
enum : char {
  kTransferCopy = 'C',
  kTransferMove = 'D',
  kTransferBatchCopy = 'c',
  kTransferBatchMove = 'd',
  kTransferEndBatch = 'Z',
};

// Copies or moves the file at the DOS path `path`. Returns 0 when the file was copied or
// moved, 1 when the user cancelled or it failed (the dialog has said why), and
// kTransferStopped when the user stopped the copy with Esc while it ran (nothing changed;
// a batch stops there). A copy that takes longer than half a second shows its progress
// in the dialog: the bytes copied of the total and, in a batch, `number` of `count`. A destination
// that is the source's own host file, however named, is refused. With `identity` given,
// the file at path must still have it once the user has answered the dialog;
// a file changed or replaced meanwhile is refused. The screen is left as it was and no
// file stays open.
constexpr int kTransferStopped = 2;
int FileTransfer(const char* path, char operation, const DosFileId* identity = nullptr,
                 int number = 0, int count = 0);
