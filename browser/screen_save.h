// The Browser's screen buffer: a command that shows more than a one-line prompt saves
// the whole screen (rows 0 to rows - 1) before it draws and puts it back when it ends,
// then continues with the status refresh (CommandEnd::kStatus). One save at a time:
// commands do not nest their whole-screen saves.
#pragma once

void SaveBrowserScreen();
void RestoreBrowserScreen();
