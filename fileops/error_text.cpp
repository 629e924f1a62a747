/*
 * Turns a DOS error code into the message the copy dialog shows. Two access codes share
 * "Permission denied", and any code not listed gets "Error". Each result is a string literal, so
 * it lives for the whole run and must not be freed.
 */
#include "fileops/error_text.h"

#include "platform/dos_types.h"

const char* DosErrorText(int error) {
  switch (error) {
    case kDosFileNotFound:
      return "No such file or directory";
    case kDosPathNotFound:
      return "Path not found";
    case kDosTooManyOpenFiles:
      return "Too many open files";
    case kDosAccessDenied:
    case kDosInvalidAccess:
      return "Permission denied";
    case kDosInsufficientMemory:
      return "Not enough memory";
    case kDosInvalidDrive:
      return "Invalid drive";
    case kDosNotSameDevice:
      return "Not same device";
    case kDosWriteProtected:
      return "Write protected";
    case kDosNotReady:
      return "Drive not ready";
    case kDosWriteFault:
      return "Write fault";
    case kDosReadFault:
      return "Read fault";
    case kDosGeneralFailure:
      return "Input/output error";
    case kDosSharingViolation:
      return "Sharing violation";
    case kDosDiskFull:
      return "No space left on device";
    case kDosNotSupported:
      return "Not supported by the filesystem";
    case kDosFileExists:
      return "File exists";
    // The default case covers kDosOk and any unknown code, so callers always get a usable string.
    default:
      return "Error";
  }
}
