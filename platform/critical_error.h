// The critical-error handler (interrupt 24h). Device-level failures that DOS would
// report through it (a drive whose root cannot be read, a directory that cannot be
// listed) are reported to the handler installed here; without one they are ignored,
// as DOS's "Fail" answer would have them. Path analysis installs its own handler for
// the length of one analysis and puts the previous one back.
#pragma once

using CriticalErrorHandler = void (*)(int dosError, char drive);

// Installs a handler and returns the previous one (nullptr: none).
CriticalErrorHandler DosSetCriticalErrorHandler(CriticalErrorHandler handler);
// Reports a device-level failure to the installed handler.
void DosRaiseCriticalError(int dosError, char drive);

// Checks a drive as DOS would on first access: true when it is mapped and its root can
// be read. A mapped drive that cannot be read raises a critical error (not ready).
bool DosDriveReady(char letter);
// True when the directory (a DOS path) can be listed. One that exists but cannot be
// read raises a critical error (read fault); one that does not exist raises nothing.
bool DosDirectoryReadable(const char* path);
