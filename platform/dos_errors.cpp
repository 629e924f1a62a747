#include <cerrno>

#include "platform/dos_types.h"

// One table for files, devices, programs and swap files alike, so that the same host
// failure reads the same in every service.
int DosErrorOf(int hostError) {
  switch (hostError) {
    case 0:
      return kDosOk;
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kDosAccessDenied;
    case EBADF:
      return kDosInvalidHandle;
    case ENOMEM:
      return kDosInsufficientMemory;
    case E2BIG:
      return kDosBadEnvironment;
    case ENOEXEC:
      return kDosBadFormat;
    case EXDEV:
      return kDosNotSameDevice;
    case EROFS:
      return kDosWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDosDiskFull;
    case EEXIST:
      return kDosFileExists;
    case ETXTBSY:
    case EBUSY:
      return kDosSharingViolation;
    case EIO:
      return kDosGeneralFailure;
    case EINVAL:
      return kDosInvalidFunction;
    default:
      return kDosAccessDenied;
  }
}
