// Q.EXE, the default editor: opens the files it is given in the user's editor
// ($VISUAL, else $EDITOR, else vi).
#include "tools/companion/hand_over.h"

int main(int argc, char** argv) {
  static const char* const kVariables[] = {"VISUAL", "EDITOR"};
  return HandFilesToHostTool(argc, argv, kVariables, 2, "vi", "Usage: Q file...");
}
