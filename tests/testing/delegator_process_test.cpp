// A delegator wrapper across a process: this test publishes a counting IDiagnosticInterface
// delegator over a mock and zeldctl, another process, calls it; the wrapper counts, the mock
// answers, and the stub's log hook names the caller.
#include <zeld/testing/MockIDiagnosticInterface.h>
#include <zeld/transaction_log.h>

#include "child_process.h"

#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Field;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgPointee;

// Counts the commands and passes each on; the one method it overrides.
class CountingDiagnostics : public zeld::IDiagnosticInterfaceDelegator {
 public:
  using IDiagnosticInterfaceDelegator::IDiagnosticInterfaceDelegator;
  ndk::ScopedAStatus sendDiagnosticCmd(const zeld::DiagnosticRequest& request,
                                       bool* known) override {
    ++commands;
    return IDiagnosticInterfaceDelegator::sendDiagnosticCmd(request, known);
  }
  std::atomic<int> commands{0};
};

TEST(DelegatorAcrossAProcess, CountsTheCallsAnotherProcessMakesAndPassesThemOn) {
  transport_test::ScopedSocketDirectory directory;
  std::mutex mutex;
  std::vector<zeld::TransactionLog> logs;
  zeld::BnDiagnosticInterface::logFunc = [&](const zeld::TransactionLog& log) {
    std::lock_guard<std::mutex> lock(mutex);
    logs.push_back(log);
  };

  auto mock = ndk::SharedRefBase::make<NiceMock<zeld::MockIDiagnosticInterface>>();
  EXPECT_CALL(*mock, sendDiagnosticCmd(Field(&zeld::DiagnosticRequest::value1, 6), _))
      .Times(2)
      .WillRepeatedly(DoAll(SetArgPointee<1>(true), [] { return ndk::ScopedAStatus::ok(); }));
  auto counting = ndk::SharedRefBase::make<CountingDiagnostics>(mock);
  ABinderProcess_setThreadPoolMaxThreadCount(2);
  ABinderProcess_startThreadPool();
  const std::string name = std::string(zeld::IDiagnosticInterface::descriptor) + "/default";
  ASSERT_EQ(AServiceManager_addService(counting->asBinder().get(), name.c_str()), EX_NONE);

  std::vector<pid_t> callers;
  for (int i = 0; i < 2; ++i) {
    transport_test::ChildProcess zeldctl({ZELDCTL, "--service", "IDiagnosticInterface", "call",
                                          "sendDiagnosticCmd", "{\"value1\": 6}"});
    callers.push_back(zeldctl.pid());
    EXPECT_TRUE(zeldctl.waitForLine("status: ok"));
    EXPECT_TRUE(zeldctl.waitForLine("result: true"));
    EXPECT_EQ(zeldctl.wait(), 0);
  }
  EXPECT_EQ(counting->commands.load(), 2);

  std::lock_guard<std::mutex> lock(mutex);
  ASSERT_EQ(logs.size(), 2u);
  for (size_t i = 0; i < logs.size(); ++i) {
    EXPECT_STREQ(logs[i].methodName, "sendDiagnosticCmd");
    EXPECT_EQ(logs[i].result, "true");
    EXPECT_EQ(logs[i].callingPid, callers[i]);
    EXPECT_EQ(logs[i].callingUid, getuid());
    ASSERT_EQ(logs[i].arguments.size(), 1u);
    EXPECT_THAT(logs[i].arguments[0].second, ::testing::HasSubstr("value1: 6"));
  }
  zeld::BnDiagnosticInterface::logFunc = nullptr;
  // The registry keeps a published service for the process's life, so the mock is checked now.
  EXPECT_TRUE(::testing::Mock::VerifyAndClearExpectations(mock.get()));
  ::testing::Mock::AllowLeak(mock.get());
}

}  // namespace
