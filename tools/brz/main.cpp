// BRZ.COM, the default lister: shows the files it is given (DOS paths) with the user's
// pager: $PAGER, else less, else more.
#include "tools/companion/hand_over.h"

int main(int argc, char** argv) {
  static const char* const kVariables[] = {"PAGER"};
  static const char* const kFallbacks[] = {"less", "more", nullptr};
  return HandFilesToHostTool(argc, argv, kVariables, 1, kFallbacks, "Usage: BRZ file...");
}
