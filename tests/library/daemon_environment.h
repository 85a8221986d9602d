// The test daemon as a GoogleTest environment: started once per test binary in a socket
// directory of its own, its root binder reachable for every test. A binary registers it once:
//   ::testing::AddGlobalTestEnvironment(new zeld_test::Daemon);
#pragma once

#include "all_interfaces.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace zeld_test {

// The daemon for the whole suite, in a socket directory of its own.
class Daemon : public ::testing::Environment {
 public:
  void SetUp() override {
    char dirTemplate[] = "/tmp/zeld-test-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir_ = dirTemplate;
    setenv("BINDER_HOST_DIR", dir_.c_str(), 1);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      execl(ZELD_TEST_DAEMON, ZELD_TEST_DAEMON, static_cast<char*>(nullptr));
      _exit(127);
    }
    ABinderProcess_setThreadPoolMaxThreadCount(2);
    ABinderProcess_startThreadPool();
    // The root is published last.
    const std::string root = std::string(zeld::IZeldLbs::descriptor) + "/default";
    for (int i = 0; i < 800 && rootBinder.get() == nullptr; ++i) {
      rootBinder = ndk::SpAIBinder(AServiceManager_checkService(root.c_str()));
      if (rootBinder.get() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_NE(rootBinder.get(), nullptr) << "the daemon did not publish " << root;
  }
  void TearDown() override {
    rootBinder = ndk::SpAIBinder();
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static inline ndk::SpAIBinder rootBinder;

 private:
  std::string dir_;
  pid_t pid_ = -1;
};

}  // namespace zeld_test
