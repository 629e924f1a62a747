// The help viewer rorevu.com, started by the driver when kob is called without any
// argument: found in the current directory or along PATH and run with "1" (the
// command-line help); the driver then ends with exit code 1.
#pragma once

// Runs the viewer and waits for it. False (after a console message) when it cannot be
// found or started.
bool ShowCommandLineHelp();
