// The program driver: start-up, the search, the hand-over to the Browser and the exit.
// main() calls KobMain once and returns its exit code.
#pragma once

int KobMain(int argc, char** argv);
