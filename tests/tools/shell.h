// Running a tool as a user does, from a shell command line, for the tools' tests.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tools_test {

struct Outcome {
  int exitCode;
  std::string out;
};

// Runs a shell command with stderr folded into out.
inline Outcome runShell(const std::string& shellCommand) {
  const std::string command = shellCommand + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace tools_test
