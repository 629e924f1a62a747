#include "app/driver.h"

// The driver's stages arrive with the foundation work; until then the program ends as
// an early stop does.
int KobMain(int, char**) {
  return 1;
}
