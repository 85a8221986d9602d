// The in-process service registry.

#include "binder_test_util.h"
#include "private_socket_directory.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

using namespace binder_test;

namespace {

// Checks the service registry and the thread pool from inside one process: binders are added under
// a name, looked up again and compared by pointer, so a lookup has to hand back the very object
// that was added. GoogleTest owns the environment registered here and sets it up before the first
// test runs. Registry and pool are process-wide state shared by the tests.
[[maybe_unused]] ::testing::Environment* const gSocketDirectory =
    ::testing::AddGlobalTestEnvironment(new binder_test::PrivateSocketDirectory);

// The registry keeps what it is given for the rest of the process, so the user data must too.
TEST(ServiceManager, AServiceAskedForInItsOwnProcessIsTheBinderItself) {
  static Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ASSERT_EQ(AServiceManager_addService(binder.get(), "test.platform.ITest/default"), EX_NONE);
  EXPECT_TRUE(AServiceManager_isDeclared("test.platform.ITest/default"));

  ndk::SpAIBinder checked(AServiceManager_checkService("test.platform.ITest/default"));
  ndk::SpAIBinder got(AServiceManager_getService("test.platform.ITest/default"));
  ndk::SpAIBinder waited(AServiceManager_waitForService("test.platform.ITest/default"));
  EXPECT_EQ(checked.get(), binder.get());
  EXPECT_EQ(got.get(), binder.get());
  EXPECT_EQ(waited.get(), binder.get());
  EXPECT_EQ(AIBinder_getUserData(checked.get()), &counters);
}

TEST(ServiceManager, UnknownNamesAndBadArguments) {
  EXPECT_EQ(AServiceManager_checkService("test.platform.INothing/default"), nullptr);
  EXPECT_FALSE(AServiceManager_isDeclared("test.platform.INothing/default"));
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  // A null binder or a null name is refused with an exception code, while looking up a null name
  // answers null, as an unknown name does.
  EXPECT_EQ(AServiceManager_addService(nullptr, "x"), EX_ILLEGAL_ARGUMENT);
  EXPECT_EQ(AServiceManager_addService(binder.get(), nullptr), EX_ILLEGAL_ARGUMENT);
  EXPECT_EQ(AServiceManager_checkService(nullptr), nullptr);
}

TEST(ServiceManager, AddingAgainReplacesAndReleasesTheOldBinder) {
  static Counters first, second;
  {
    // The inner scope drops the test's own reference, so the registry's is the last one and
    // replacing the entry must destroy the binder.
    ndk::SpAIBinder binder = newBinder(&first);
    ASSERT_EQ(AServiceManager_addService(binder.get(), "test.platform.ITest/replaced"), EX_NONE);
  }
  EXPECT_EQ(first.destroyed, 0);  // the registry holds it
  ndk::SpAIBinder binder = newBinder(&second);
  ASSERT_EQ(AServiceManager_addService(binder.get(), "test.platform.ITest/replaced"), EX_NONE);
  EXPECT_EQ(first.destroyed, 1);
  ndk::SpAIBinder checked(AServiceManager_checkService("test.platform.ITest/replaced"));
  EXPECT_EQ(checked.get(), binder.get());
}

// Linux lists one directory per thread under /proc/self/task and the iterator leaves out "." and
// "..", so a single-threaded process counts 1.
int threadsOfThisProcess() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator("/proc/self/task")) {
    ++count;
  }
  return count;
}

TEST(ThreadPool, StartsNothingUntilAsked) {
  // Loading the library and using binders in-process starts no thread.
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::SpAIBinder missing(AServiceManager_checkService("test.platform.INothing/default"));
  // The 1 is the main thread, so this holds only while no earlier test in the same process has
  // left a thread running.
  EXPECT_EQ(threadsOfThisProcess(), 1);
  EXPECT_FALSE(ABinderProcess_isThreadPoolStarted());
  EXPECT_TRUE(ABinderProcess_setThreadPoolMaxThreadCount(2));
  ABinderProcess_startThreadPool();
  EXPECT_TRUE(ABinderProcess_isThreadPoolStarted());
}

}  // namespace
