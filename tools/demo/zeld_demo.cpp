// zeld_demo: starts zeldd in a private socket directory, talks to it as a client from this
// process, prints what happens and stops it. Exit status 0 when every step worked; otherwise
// 1, after naming the step that failed.
//
// The client's story: the root service, the fused geofence interface, a callback, two
// geofences and their add results, a location inside one of them and its transition; then a
// tour asking each of the seventeen daemon interfaces for its version and hash.
#include "demo_client.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <CLI/CLI.hpp>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// zeldd in a child process, with its log in the socket directory; stopped and cleaned up when
// this goes out of scope, whatever happened.
class Daemon {
 public:
  Daemon(const std::string& zeldd, bool verbose) {
    char dirTemplate[] = "/tmp/zeld-demo-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) throw demo::StepFailed("cannot make a socket directory");
    dir_ = dirTemplate;  // mkdtemp makes it 0700, as the transport requires
    setenv("BINDER_HOST_DIR", dir_.c_str(), 1);
    logPath_ = dir_ + "/zeldd.log";

    pid_ = fork();
    if (pid_ < 0) throw demo::StepFailed("cannot fork");
    if (pid_ == 0) {
      if (!verbose) {
        int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) dup2(log, STDERR_FILENO);
      }
      if (verbose) {
        execl(zeldd.c_str(), zeldd.c_str(), "--verbose", static_cast<char*>(nullptr));
      } else {
        execl(zeldd.c_str(), zeldd.c_str(), static_cast<char*>(nullptr));
      }
      std::fprintf(stderr, "cannot run %s\n", zeldd.c_str());
      _exit(127);
    }
  }

  ~Daemon() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  const std::string& dir() const { return dir_; }
  pid_t pid() const { return pid_; }

  // The published root, once zeldd answers; throws if zeldd exits or is not ready in time.
  ndk::SpAIBinder waitForRoot(const std::string& instance) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      ndk::SpAIBinder root(AServiceManager_checkService(instance.c_str()));
      if (root.get() != nullptr) return root;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        throw demo::StepFailed("zeldd exited before publishing " + instance + describe(status) +
                               logTail());
      }
      std::this_thread::sleep_for(20ms);
    }
    throw demo::StepFailed(instance + " was not published within 20 s" + logTail());
  }

  // SIGTERM, then the exit status, which must be 0.
  void stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      throw demo::StepFailed("zeldd did not stop cleanly" + describe(status) + logTail());
    }
  }

 private:
  static std::string describe(int status) {
    if (WIFEXITED(status)) return " (exit " + std::to_string(WEXITSTATUS(status)) + ")";
    if (WIFSIGNALED(status)) return " (" + std::string(strsignal(WTERMSIG(status))) + ")";
    return "";
  }
  std::string logTail() const {
    std::FILE* file = std::fopen(logPath_.c_str(), "r");
    if (file == nullptr) return "";
    std::string text;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, read);
    std::fclose(file);
    if (text.size() > 2000) text = "..." + text.substr(text.size() - 2000);
    return text.empty() ? "" : "\nzeldd's log:\n" + text;
  }

  std::string dir_;
  std::string logPath_;
  pid_t pid_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"zeld_demo: runs zeldd and a client of it, and prints what they say"};
  std::string zeldd = ZELDD_PATH;
  bool verbose = false;
  app.add_option("--zeldd", zeldd, "the daemon to start")->capture_default_str();
  app.add_flag("-v,--verbose", verbose, "show zeldd's call log");
  CLI11_PARSE(app, argc, argv);

  demo::Transcript transcript;
  try {
    Daemon daemon(zeldd, verbose);
    // Callbacks that zeldd makes outside this client's own calls arrive on the pool.
    ABinderProcess_setThreadPoolMaxThreadCount(2);
    ABinderProcess_startThreadPool();
    const std::string instance = std::string(zeld::IZeldLbs::descriptor) + "/default";
    ndk::SpAIBinder rootBinder = daemon.waitForRoot(instance);
    transcript.step("zeldd (pid " + std::to_string(daemon.pid()) + ") serves " + instance + " in " +
                    daemon.dir());

    std::shared_ptr<zeld::IZeldLbs> root = zeld::IZeldLbs::fromBinder(rootBinder);
    if (!root) throw demo::StepFailed("the published binder is not an IZeldLbs");
    demo::runGeofenceStory(transcript, root);
    demo::runIdentityTour(transcript, root);

    rootBinder = ndk::SpAIBinder();
    root.reset();
    daemon.stop();
    transcript.step("zeldd stopped on SIGTERM (exit 0)");
  } catch (const demo::StepFailed& failure) {
    transcript.fail(failure.what());
    return 1;
  }
  transcript.done();
  return 0;
}
