// Q.EXE, the default editor: opens the files it is given (DOS paths) in the user's
// editor: $VISUAL, else $EDITOR, else vi, else nano.
#include "tools/companion/hand_over.h"

int main(int argc, char** argv) {
  static const char* const kVariables[] = {"VISUAL", "EDITOR"};
  static const char* const kFallbacks[] = {"vi", "nano", nullptr};
  return HandFilesToHostTool(argc, argv, kVariables, 2, kFallbacks, "Usage: Q file...");
}
