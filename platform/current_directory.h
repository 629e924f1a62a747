// The current drive and directory changed together, as CD and a drive letter do at the
// DOS prompt.
#pragma once

// Makes path the current directory and, when it starts with a drive letter and ':', that
// drive the current drive. A trailing backslash is ignored except in a drive root (C:\)
// or a path of one character. Returns 0 on success; non-zero when the directory change
// fails, and the current drive then stays as it was.
int ChangeDirectory(const char* path);
