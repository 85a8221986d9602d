// The mocks are stubs of their interfaces: calls through a proxy on their binder reach the
// expectations, and the root's getters answer the mock features it holds.
#include <zeld/catalog.h>
#include <zeld/testing/mocks.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::StrictMock;

// The catalog drives the loop, so a getter added to the root is picked up here without naming it;
// only the expected count has to follow.
TEST(Mocks, EveryGetterOfTheRootAnswersItsMockFeatureThroughTheBinder) {
  auto root = ndk::SharedRefBase::make<NiceMock<zeld::MockIZeldLbs>>();
  const zeld::catalog::Interface* lbs = zeld::catalog::findInterface("IZeldLbs");
  ASSERT_NE(lbs, nullptr);
  int getters = 0;
  for (const zeld::catalog::Method& method : lbs->methods) {
    // A getter is told by its shape: no arguments and an interface as its result. The null test
    // has to come before the read of `kind`, since a method without a result has no type to look
    // at.
    if (!method.arguments.empty() || method.result == nullptr ||
        method.result->kind != zeld::catalog::Kind::kInterface)
      continue;
    ++getters;
    zeld::catalog::Value feature;
    ASSERT_TRUE(method.call(root->asBinder().get(), {}, &feature).isOk()) << method.name;
    ASSERT_NE(feature.binder.get(), nullptr) << method.name;
    const zeld::catalog::Interface* answered = zeld::catalog::findInterface(method.result->name);
    ASSERT_NE(answered, nullptr);
    // Associating with the interface the catalog declares for this getter checks that the binder
    // is of that type, beyond being non-null.
    EXPECT_TRUE(answered->associate(feature.binder.get())) << method.name;
  }
  // Without a count, a filter that matched nothing would let the loop pass unnoticed.
  EXPECT_EQ(getters, 16);

  std::shared_ptr<zeld::IZeldGeofenceInterface> fences;
  ASSERT_TRUE(root->getZeldGeofenceInterface(&fences).isOk());
  // Called directly on the object, the getter hands back the very pointer held in the mock's
  // public field, so expectations set on that field apply to what callers receive.
  EXPECT_EQ(fences, root->zeldGeofenceInterface);
}

TEST(Mocks, EveryOtherMethodAnswersOkWithItsResultAtItsDefault) {
  auto root = ndk::SharedRefBase::make<NiceMock<zeld::MockIZeldLbs>>();
  // 99 is a marker: a result written as 0 would show up as a change.
  int32_t supported = 99;
  EXPECT_TRUE(root->getSupportAblity(&supported).isOk());
  EXPECT_EQ(supported, 99);  // left as it was: the default action writes no result
  EXPECT_TRUE(root->sendBatteryState(50).isOk());
}

TEST(Mocks, ACallbackMockReceivesCallsMadeThroughAProxyOfItsBinder) {
  // StrictMock turns a call without an expectation into a failure, so a transaction decoded as
  // another method would not slip by.
  auto callback = ndk::SharedRefBase::make<StrictMock<zeld::MockIZeldGeofenceCallback>>();
  EXPECT_CALL(*callback, gnssGeofencePauseCb(3, 0)).Times(1);
  EXPECT_CALL(*callback, geofenceAddResultCb(ElementsAre(
                             Field(&zeld::IZeldGeofenceCallback::GeofenceResult::value1, 7))))
      .Times(1);
  // A proxy on the local binder: the call is a transaction, encoded and decoded.
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldGeofenceCallback>(callback->asBinder());
  EXPECT_TRUE(proxy->gnssGeofencePauseCb(3, 0).isOk());
  // One element whose value1 is 7 satisfies ElementsAre; the second number is not checked.
  EXPECT_TRUE(proxy->geofenceAddResultCb({{7, 0}}).isOk());
}

TEST(Mocks, AnErrorAChosenActionReturnsReachesTheCaller) {
  auto diagnostics = ndk::SharedRefBase::make<NiceMock<zeld::MockIDiagnosticInterface>>();
  // ScopedAStatus can only be moved, hence ByMove, and a moved value can be returned a single
  // time, hence WillOnce.
  EXPECT_CALL(*diagnostics, sendDiagnosticCmd(_, _))
      .WillOnce(Return(::testing::ByMove(ndk::ScopedAStatus::fromServiceSpecificError(4))));
  auto proxy = ndk::SharedRefBase::make<zeld::BpDiagnosticInterface>(diagnostics->asBinder());
  bool known = true;
  const ndk::ScopedAStatus status = proxy->sendDiagnosticCmd({}, &known);
  EXPECT_EQ(status.getServiceSpecificError(), 4);
}

}  // namespace
