// The progress count of the search line. The tables call the refresh after every hit
// they store, with files found; the per-file handler installs the function that draws
// it. Without one nothing is drawn.
#pragma once

using ProgressCountRefresh = void (*)(int filesFound);

void SetProgressCountRefresh(ProgressCountRefresh refresh);
