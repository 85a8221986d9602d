// The per-call log hooks: what the proxy's and the stub's records hold for a two-way call, a
// oneway call and failed calls, with both sides in this process (a proxy on a local binder, so
// that every call is a transaction through the stub).
#include <zeld/testing/MockIZeldLbs.h>
#include <zeld/transaction_log.h>

#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

namespace {

using ::testing::_;
using ::testing::ByMove;
using ::testing::DoAll;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::NiceMock;
using ::testing::Pair;
using ::testing::Return;
using ::testing::SetArgPointee;
using Side = zeld::TransactionLog::Side;

// Each test calls through a proxy wrapped around the mock's own binder, and the hooks append what
// either side reports to two vectors that the test then reads. The hooks are static members of the
// proxy and stub classes, shared by the whole process, so they are installed before each test and
// removed after it. A transaction on a local binder runs on the calling thread, oneway ones
// included, so the records are there when the call returns and the vectors need no lock.
class LogHook : public ::testing::Test {
 protected:
  void SetUp() override {
    zeld::BpZeldLbs::logFunc = [this](const zeld::TransactionLog& log) {
      proxyLogs.push_back(log);
    };
    zeld::BnZeldLbs::logFunc = [this](const zeld::TransactionLog& log) { stubLogs.push_back(log); };
  }
  void TearDown() override {
    // The hooks capture this fixture, which is destroyed after TearDown; left in place, they would
    // write into freed vectors on the next call.
    zeld::BpZeldLbs::logFunc = nullptr;
    zeld::BnZeldLbs::logFunc = nullptr;
  }

  // The one record each side logged.
  void expectOneRecordEach() {
    ASSERT_EQ(proxyLogs.size(), 1u);
    ASSERT_EQ(stubLogs.size(), 1u);
  }

  std::shared_ptr<NiceMock<zeld::MockIZeldLbs>> service =
      ndk::SharedRefBase::make<NiceMock<zeld::MockIZeldLbs>>();
  // Initialized from service, so it has to stay declared after it.
  std::shared_ptr<zeld::BpZeldLbs> proxy =
      ndk::SharedRefBase::make<zeld::BpZeldLbs>(service->asBinder());
  std::vector<zeld::TransactionLog> proxyLogs;
  std::vector<zeld::TransactionLog> stubLogs;
};

TEST_F(LogHook, ATwoWayCallIsLoggedOnBothSidesWithItsArgumentsAndResult) {
  // The value goes through the output pointer, and ByMove is needed because ScopedAStatus can't be
  // copied. The log shows it in decimal: 0x1f becomes "31".
  EXPECT_CALL(*service, getSupportAblity(_))
      .WillOnce(DoAll(SetArgPointee<0>(0x1f), Return(ByMove(ndk::ScopedAStatus::ok()))));
  int32_t features = 0;
  ASSERT_TRUE(proxy->getSupportAblity(&features).isOk());
  // No expectation is set for this call; it relies on the mock's default answer counting as
  // success.
  ASSERT_TRUE(proxy->sendVetraExtraInfo(3, {4, 5}).isOk());

  ASSERT_EQ(proxyLogs.size(), 2u);
  ASSERT_EQ(stubLogs.size(), 2u);
  // Both sides must tell the same story: record 0 is the getter and record 1 the sender, in call
  // order. The getter's output pointer is not listed as an argument; its value appears as the
  // result.
  for (const auto* logs : {&proxyLogs, &stubLogs}) {
    const zeld::TransactionLog& getter = (*logs)[0];
    EXPECT_STREQ(getter.interfaceName, "IZeldLbs");
    EXPECT_STREQ(getter.methodName, "getSupportAblity");
    EXPECT_FALSE(getter.oneway);
    EXPECT_THAT(getter.arguments, IsEmpty());
    EXPECT_EQ(getter.result, "31");
    EXPECT_EQ(getter.status, "ok");
    EXPECT_EQ(getter.exceptionCode, EX_NONE);
    EXPECT_EQ(getter.transactionError, STATUS_OK);
    EXPECT_GE(getter.durationMs, 0.0);

    const zeld::TransactionLog& sender = (*logs)[1];
    EXPECT_STREQ(sender.methodName, "sendVetraExtraInfo");
    EXPECT_THAT(sender.arguments, ElementsAre(Pair("int1", "3"), Pair("int2", "[4, 5]")));
    EXPECT_EQ(sender.result, "");
  }
  EXPECT_EQ(proxyLogs[0].side, Side::kProxy);
  EXPECT_EQ(proxyLogs[0].object, proxy.get());
  // A proxy's record has no caller to name, so the pid is -1. The stub's record names this very
  // process, since both ends live in it.
  EXPECT_EQ(proxyLogs[0].callingPid, -1);
  EXPECT_EQ(stubLogs[0].side, Side::kStub);
  // Cast to the stub base class, whose hook wrote the record, because a base can lie at another
  // address than the mock object itself.
  EXPECT_EQ(stubLogs[0].object, static_cast<zeld::BnZeldLbs*>(service.get()));
  EXPECT_EQ(stubLogs[0].callingPid, getpid());
  EXPECT_EQ(stubLogs[0].callingUid, getuid());
}

TEST_F(LogHook, AOnewayCallIsLoggedOnBothSidesAsOneway) {
  ASSERT_TRUE(proxy->sendCityCode(4403).isOk());
  expectOneRecordEach();
  for (const zeld::TransactionLog& log : {proxyLogs[0], stubLogs[0]}) {
    EXPECT_STREQ(log.methodName, "sendCityCode");
    EXPECT_TRUE(log.oneway);
    EXPECT_THAT(log.arguments, ElementsAre(Pair("int", "4403")));
    EXPECT_EQ(log.status, "ok");
  }
}

// A oneway call carries no reply, so the error 9 stays on the stub's side and the proxy records a
// success.
TEST_F(LogHook, AOnewayStubLogsTheErrorItsImplementationReturnedThoughTheCallerSeesNone) {
  EXPECT_CALL(*service, sendCityCode(_))
      .WillOnce(Return(ByMove(ndk::ScopedAStatus::fromServiceSpecificError(9))));
  ASSERT_TRUE(proxy->sendCityCode(1).isOk());
  expectOneRecordEach();
  EXPECT_EQ(proxyLogs[0].exceptionCode, EX_NONE);
  EXPECT_EQ(stubLogs[0].exceptionCode, EX_SERVICE_SPECIFIC);
  EXPECT_EQ(stubLogs[0].serviceSpecificError, 9);
}

TEST_F(LogHook, AFailedCallIsLoggedOnBothSidesWithItsStatusAndNoResult) {
  // The mock sets the output to 7 and still fails. The empty result expected below shows that the
  // status decides whether a result is logged, not whether a value was written.
  EXPECT_CALL(*service, getSupportAblity(_))
      .WillOnce(DoAll(SetArgPointee<0>(7),
                      Return(ByMove(ndk::ScopedAStatus::fromServiceSpecificError(5)))));
  int32_t features = 0;
  const ndk::ScopedAStatus status = proxy->getSupportAblity(&features);
  ASSERT_EQ(status.getServiceSpecificError(), 5);
  expectOneRecordEach();
  for (const zeld::TransactionLog& log : {proxyLogs[0], stubLogs[0]}) {
    EXPECT_EQ(log.exceptionCode, EX_SERVICE_SPECIFIC);
    EXPECT_EQ(log.serviceSpecificError, 5);
    // The transaction itself went through; the failure is an exception carried in the reply, so
    // only the exception fields are set.
    EXPECT_EQ(log.transactionError, STATUS_OK);
    EXPECT_EQ(log.result, "");
    EXPECT_EQ(log.status, status.getDescription());
  }
}

TEST_F(LogHook, ARequestTheStubCannotReadIsLoggedAsATransactionFailure) {
  // sendBatteryState with its int missing.
  AIBinder* binder = service->asBinder().get();
  ndk::ScopedAParcel request;
  ASSERT_EQ(AIBinder_prepareTransaction(binder, request.getR()), STATUS_OK);
  ndk::ScopedAParcel reply;
  const binder_status_t sent =
      AIBinder_transact(binder, zeld::IZeldLbs::TRANSACTION_sendBatteryState, request.getR(),
                        reply.getR(), FLAG_PRIVATE_VENDOR);
  ASSERT_NE(sent, STATUS_OK);
  // Only the stub can have logged here, as no proxy took part. Its arguments are empty because
  // reading failed, and its error is the one the sender got back.
  ASSERT_EQ(stubLogs.size(), 1u);
  EXPECT_STREQ(stubLogs[0].methodName, "sendBatteryState");
  EXPECT_THAT(stubLogs[0].arguments, IsEmpty());
  EXPECT_EQ(stubLogs[0].exceptionCode, EX_TRANSACTION_FAILED);
  EXPECT_EQ(stubLogs[0].transactionError, sent);
}

TEST_F(LogHook, ACallThePeerDoesNotKnowIsLoggedByTheProxyAsATransactionFailure) {
  // A root proxy on a diagnostics object: its code 20 is no method there.
  zeld::BnZeldLbs::logFunc = nullptr;
  auto other = ndk::SharedRefBase::make<NiceMock<zeld::MockIDiagnosticInterface>>();
  // The proxy is constructed directly on the other object's binder, which lets the mismatch get as
  // far as the call.
  auto mismatched = ndk::SharedRefBase::make<zeld::BpZeldLbs>(other->asBinder());
  const ndk::ScopedAStatus status = mismatched->sendBatteryState(1);
  ASSERT_FALSE(status.isOk());
  ASSERT_EQ(proxyLogs.size(), 1u);
  EXPECT_EQ(proxyLogs[0].exceptionCode, EX_TRANSACTION_FAILED);
  EXPECT_EQ(proxyLogs[0].transactionError, status.getStatus());
  // Unlike a stub that fails to read its request, the proxy knows its arguments before sending, so
  // they are logged although the call failed.
  EXPECT_THAT(proxyLogs[0].arguments, ElementsAre(Pair("int", "1")));
}

TEST_F(LogHook, UnsetHooksSeeNothingAndCallsStillWork) {
  // Undoes what SetUp installed. Calling an empty std::function would throw, so the successful
  // call also shows that unset hooks are skipped on both sides.
  zeld::BpZeldLbs::logFunc = nullptr;
  zeld::BnZeldLbs::logFunc = nullptr;
  int32_t features = 0;
  EXPECT_TRUE(proxy->getSupportAblity(&features).isOk());
  EXPECT_THAT(proxyLogs, IsEmpty());
  EXPECT_THAT(stubLogs, IsEmpty());
}

}  // namespace
