// The run-time library's text for a DOS error, as the copy dialog's error boxes show it.
#pragma once

const char* DosErrorText(int error);
