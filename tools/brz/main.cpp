// BRZ.COM, the default lister: shows the files it is given with the user's pager
// ($PAGER, else less).
#include "tools/companion/hand_over.h"

int main(int argc, char** argv) {
  static const char* const kVariables[] = {"PAGER"};
  return HandFilesToHostTool(argc, argv, kVariables, 1, "less", "Usage: BRZ file...");
}
