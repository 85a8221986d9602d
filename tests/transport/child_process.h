// Test harness for multi-process tests: helper programs run as children that are always killed
// and reaped, and a fresh socket directory per test.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace transport_test {

// A child process running a helper program, its stdout on a pipe. Killed (SIGKILL) and reaped
// when the holder goes, whatever the test did.
class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> argv);
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The next line the child prints, without its newline (safety bound: 30 s); false when it
  // exited first.
  bool readLine(std::string* line);
  // Waits for the child to print `line` (safety bound: 30 s). False if it exited or printed
  // something else first.
  bool waitForLine(const std::string& line);
  // The same for a line that starts with `prefix`, for lines that end in varying details.
  bool waitForLineStartingWith(const std::string& prefix);
  // Waits for the child's next lines to be `lines` in any order: what different threads of the
  // child print. False if it exited or printed something else first.
  bool waitForLinesInAnyOrder(std::vector<std::string> lines);
  // Stops the child with SIGSTOP and waits until the kernel reports it stopped (the signal is
  // delivered asynchronously; safety bound: 30 s). False if it never was.
  bool stop();
  // Kills with SIGKILL and reaps. Idempotent.
  void kill();
  // Waits for the child to exit by itself; its exit code, or -1 for a signal.
  int wait();

 private:
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
};

// A private socket directory for one test: created with mode 0700, exported as
// BINDER_HOST_DIR (inherited by children), removed with its content at the end.
class ScopedSocketDirectory {
 public:
  ScopedSocketDirectory();
  ~ScopedSocketDirectory();
  ScopedSocketDirectory(const ScopedSocketDirectory&) = delete;
  ScopedSocketDirectory& operator=(const ScopedSocketDirectory&) = delete;
  const std::string& path() const { return path_; }
  // Names of the files in the directory, sorted.
  std::vector<std::string> entries() const;

 private:
  std::string path_;
};

}  // namespace transport_test
