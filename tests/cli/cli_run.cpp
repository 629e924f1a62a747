/*
 * Runs the built programs as child processes and takes their text output apart. RunProgram copies
 * the test's own environment into a map, sets TZ and KOB_TODAY, drops KO, then applies the
 * caller's entries, where an empty value removes the name. It then starts the program from the bin
 * directory with RunProcess and hands back the exit code, output and errors. RunKob is RunProgram
 * on "kob", and Names builds on Lines to cut each list line down to its last field.
 */
#include "cli_run.h"

#include <cstring>
#include <utility>

#include "support/process_run.h"

extern char** environ;

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& cwd, const std::map<std::string, std::string>& environment,
                     const std::string& input) {
  std::map<std::string, std::string> env;
  // Each entry splits at its first '=', so a value may hold '=' itself; an entry with no '=' is
  // skipped.
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) env[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  // These go in before the caller's entries, so a caller can replace them or, with an empty value,
  // remove them.
  env["TZ"] = "UTC";
  env["KOB_TODAY"] = "2026-12-12";
  env.erase("KO");
  for (const auto& [name, value] : environment) {
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
  // A name that starts with '/' is used as it stands; any other is looked up in KOB_BIN_DIR.
  const std::string path = program[0] == '/' ? program : std::string(KOB_BIN_DIR) + "/" + program;
  ProcessResult run = RunProcess({.path = path,
                                  .arguments = arguments,
                                  .environment = envText,
                                  .directory = cwd,
                                  .input = input});
  return {.exitCode = run.exitCode, .out = std::move(run.out), .err = std::move(run.err)};
}

RunResult RunKob(const std::vector<std::string>& arguments, const std::string& cwd,
                 const std::map<std::string, std::string>& environment, const std::string& input) {
  return RunProgram("kob", arguments, cwd, environment, input);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final '\n' adds no empty line: "a\n\nb\n" gives "a", "", "b", and a '\r' before each '\n' is
  // dropped.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(list)) {
    // "$SZ $DT $TI $AT " is 8 + 1 + 8 + 1 + 8 + 1 + 4 + 1 characters
    names.push_back(line.size() > 32 ? line.substr(32) : line);
  }
  return names;
}
