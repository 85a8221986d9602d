/*
 * Runs helper programs as children whose stdout comes back through a pipe, and gives a test its
 * own socket directory. The waiting methods all take their text from readLine, so each line is
 * consumed once, in printed order, even when it does not match. A pid_ of -1 marks a child already
 * reaped or moved away, which the methods that signal or reap check first. Children inherit
 * BINDER_HOST_DIR at fork, so the directory has to exist before they start.
 */
#include "child_process.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace transport_test {

ChildProcess::ChildProcess(std::vector<std::string> argv) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
  // Built before the fork, so the child only has to call dup2 and execv. The pointers refer into
  // argv's strings.
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  // With the write end closed here, read reports end of file once the child is gone.
  stdout_fd_ = pipe_fds[0];
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)), stdout_fd_(std::exchange(other.stdout_fd_, -1)) {}

ChildProcess::~ChildProcess() {
  kill();
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
}

bool ChildProcess::readLine(std::string* line) {
  line->clear();
  for (;;) {
    pollfd p{stdout_fd_, POLLIN, 0};
    // The 30 s start anew for each byte.
    if (::poll(&p, 1, 30000) <= 0) return false;
    char c = 0;
    // One byte at a time, so nothing after the newline is taken from the pipe and lost to the next
    // call.
    const ssize_t n = ::read(stdout_fd_, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (c == '\n') return true;
    line->push_back(c);
  }
}

bool ChildProcess::waitForLine(const std::string& line) {
  std::string got;
  return readLine(&got) && got == line;
}

bool ChildProcess::waitForLineStartingWith(const std::string& prefix) {
  std::string got;
  return readLine(&got) && got.compare(0, prefix.size(), prefix) == 0;
}

bool ChildProcess::waitForLinesInAnyOrder(std::vector<std::string> lines) {
  while (!lines.empty()) {
    std::string got;
    if (!readLine(&got)) return false;
    const auto expected = std::find(lines.begin(), lines.end(), got);
    if (expected == lines.end()) return false;
    // Erases one match only: {"a", "a"} needs "a" printed twice.
    lines.erase(expected);
  }
  return true;
}

bool ChildProcess::stop() {
  if (pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0) return false;
  for (int i = 0; i < 3000; ++i) {
    int status = 0;
    // WNOHANG|WUNTRACED reports the stop once it happened, leaving the child a child of ours.
    const pid_t changed = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
    if (changed == pid_ && WIFSTOPPED(status)) return true;
    if (changed == pid_ || (changed < 0 && errno != EINTR)) return false;
    ::usleep(10000);
  }
  return false;
}

void ChildProcess::kill() {
  // kill(-1) would signal every process we may signal, and kill(0) our own group.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

int ChildProcess::wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // Once reaped, the pid may be reused; the destructor must not signal it.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScopedSocketDirectory::ScopedSocketDirectory() {
  std::string pattern = "/tmp/binder-transport-test-XXXXXX";
  // mkdtemp fills in the X's in place, so the path is copied afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
  ::setenv("BINDER_HOST_DIR", path_.c_str(), 1);
}

std::vector<std::string> ScopedSocketDirectory::entries() const {
  std::vector<std::string> names;
  DIR* dir = ::opendir(path_.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

ScopedSocketDirectory::~ScopedSocketDirectory() {
  // rmdir removes only an empty directory, so the files go first.
  for (const std::string& name : entries()) ::unlink((path_ + "/" + name).c_str());
  ::rmdir(path_.c_str());
  ::unsetenv("BINDER_HOST_DIR");
}

}  // namespace transport_test
