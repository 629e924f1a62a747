#include "app/driver.h"

#include <string>
#include <vector>

#include "app/config.h"
#include "app/search_stage.h"
#include "platform/console.h"

int KobMain(int argc, char** argv) {
  // Without a terminal on standard output the program writes its list there, and its
  // messages go to standard error.
  if (!ConsoleIsTerminal()) ConsoleUseHandle(2);
  std::string configPath;
  if (FindConfigFile(&configPath) && LoadConfig(configPath.c_str()) != 0) {
    ConsoleFlush();
    return 1;
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (!RunSearchStage(arguments)) {
    FinishProgram();
    return 1;
  }
  return HandOver();
}
