/*
 * Entry point: hands argc and argv to KobMain and returns its exit code.
 */
#include "app/driver.h"

int main(int argc, char** argv) {
  return KobMain(argc, argv);
}
