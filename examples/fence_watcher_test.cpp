// FenceWatcher's logic tested with the mocks alone: no daemon, no socket, no thread. The mock
// root answers its getters with mock features; the test plays the daemon by calling the
// callback the watcher registered.
#include "fence_watcher.h"

#include <zeld/testing/MockIZeldLbs.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace example {
namespace {

using ::testing::_;
using ::testing::AllOf;
using ::testing::ByMove;
using ::testing::DoAll;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using GeofenceRequest = zeld::IZeldGeofenceInterface::GeofenceRequest;
using GeofenceResult = zeld::IZeldGeofenceCallback::GeofenceResult;

// ScopedAStatus can be moved but not copied, so each action needs a status of its own, handed over
// with ByMove.
ndk::ScopedAStatus ok() { return ndk::ScopedAStatus::ok(); }

// A started watcher and the callback it registered with the mock feature.
class FenceWatcherTest : public ::testing::Test {
 protected:
  // The expectation has to be in place before start(), which makes the call it waits for. SaveArg
  // keeps the registered callback for the tests, and DoAll returns the value of its last action.
  // If an assertion here fails, the test body does not run.
  void SetUp() override {
    EXPECT_CALL(*root->zeldGeofenceInterface, setGeofenceCallback(_))
        .WillOnce(DoAll(SaveArg<0>(&callback), Return(ByMove(ok()))));
    ASSERT_TRUE(watcher.start(root)) << watcher.error();
    ASSERT_NE(callback, nullptr);
  }

  // Plays one transition as the daemon would, with an empty location and a zero last argument,
  // since the watcher reads neither.
  void report(int32_t id, int32_t transition) {
    ASSERT_TRUE(callback->gnssGeofenceTransitionCb(id, {}, transition, 0).isOk());
  }

  std::shared_ptr<NiceMock<zeld::MockIZeldLbs>> root =
      ndk::SharedRefBase::make<NiceMock<zeld::MockIZeldLbs>>();
  std::shared_ptr<zeld::IZeldGeofenceCallback> callback;
  // Declared last and so destroyed first: the watcher detaches its callback while the fixture
  // still holds both the callback and the mock root.
  FenceWatcher watcher;
};

// ElementsAre with one matcher also demands that the list holds exactly one request. No add result
// is delivered, so the fence stays pending.
TEST_F(FenceWatcherTest, AsksForACircleWithItsCentreAndRadius) {
  EXPECT_CALL(*root->zeldGeofenceInterface,
              addGeofences(ElementsAre(
                  AllOf(Field(&GeofenceRequest::value1, 7), Field(&GeofenceRequest::value3, 150.0),
                        Field(&GeofenceRequest::point,
                              AllOf(Field(&zeld::IZeldGeofenceInterface::Point::value1, 48.1),
                                    Field(&zeld::IZeldGeofenceInterface::Point::value2, 11.5)))))))
      .WillOnce(Return(ByMove(ok())));
  EXPECT_TRUE(watcher.watch(7, 48.1, 11.5, 150.0));
  EXPECT_EQ(watcher.state(7), FenceState::kPending);
}

TEST_F(FenceWatcherTest, FollowsTheTransitionsOfAnAddedFence) {
  ASSERT_TRUE(watcher.watch(7, 48.1, 11.5, 150.0));
  // Outcome 0 moves fence 7 from kPending to kOutside; transition 1 then makes it kInside and
  // transition 2 kOutside again.
  ASSERT_TRUE(callback->geofenceAddResultCb({GeofenceResult{7, 0}}).isOk());
  EXPECT_EQ(watcher.state(7), FenceState::kOutside);
  report(7, kEntered);
  EXPECT_EQ(watcher.state(7), FenceState::kInside);
  report(7, kExited);
  EXPECT_EQ(watcher.state(7), FenceState::kOutside);
}

TEST_F(FenceWatcherTest, AFenceTheDaemonRejectsIgnoresTransitions) {
  ASSERT_TRUE(watcher.watch(7, 48.1, 11.5, 150.0));
  // Any nonzero outcome rejects the fence, and the entry reported next must not revive it.
  ASSERT_TRUE(callback->geofenceAddResultCb({GeofenceResult{7, -3}}).isOk());
  report(7, kEntered);
  EXPECT_EQ(watcher.state(7), FenceState::kRejected);
}

TEST_F(FenceWatcherTest, TransitionsOfFencesItNeverAskedForAreIgnored) {
  // Id 9 was not passed to watch(), so the lookup finds nothing, and the report must not create an
  // entry either.
  report(9, kEntered);
  EXPECT_EQ(watcher.state(9), FenceState::kUnknown);
}

TEST_F(FenceWatcherTest, AFailedAddLeavesNoFenceAndSaysWhy) {
  // The refusal makes watch() erase the pending entry it had just recorded, so the state reads
  // kUnknown and not kPending.
  EXPECT_CALL(*root->zeldGeofenceInterface, addGeofences(_))
      .WillOnce(Return(ByMove(ndk::ScopedAStatus::fromServiceSpecificError(5))));
  EXPECT_FALSE(watcher.watch(7, 48.1, 11.5, 150.0));
  EXPECT_EQ(watcher.state(7), FenceState::kUnknown);
  EXPECT_THAT(watcher.error(), ::testing::HasSubstr("addGeofences"));
}

// Does without the fixture, whose SetUp requires start() to succeed.
TEST(FenceWatcherStart, FailsWhenTheDaemonHasNoFusedGeofences) {
  auto root = ndk::SharedRefBase::make<NiceMock<zeld::MockIZeldLbs>>();
  // Answers ok but leaves the output pointer unset, so start() gets past the status check and
  // fails on the null interface.
  EXPECT_CALL(*root, getZeldGeofenceInterface(_)).WillOnce(Return(ByMove(ok())));
  FenceWatcher watcher;
  EXPECT_FALSE(watcher.start(root));
  EXPECT_THAT(watcher.error(), ::testing::HasSubstr("no fused geofence"));
}

TEST(FenceWatcherStart, FailsWhenTheCallbackIsRefused) {
  auto root = ndk::SharedRefBase::make<NiceMock<zeld::MockIZeldLbs>>();
  // The getter keeps its default answer, so start() reaches the registration and fails there; the
  // error text must name that call.
  EXPECT_CALL(*root->zeldGeofenceInterface, setGeofenceCallback(_))
      .WillOnce(Return(ByMove(ndk::ScopedAStatus::fromExceptionCode(EX_SECURITY))));
  FenceWatcher watcher;
  EXPECT_FALSE(watcher.start(root));
  EXPECT_THAT(watcher.error(), ::testing::HasSubstr("setGeofenceCallback"));
}

}  // namespace
}  // namespace example
