// Callbacks nested in a call, with no pool in this process: each runs on the thread waiting
// for the call it is nested in, whichever instance of the daemon it came through.
#include <thread>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- Callbacks nested in a call, with no pool in this process --------------------------------

TEST_F(TransportTest, CallbacksNestedInACallRunOnTheWaitingThread) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  for (int32_t depth : {0, 1, 5}) {
    ASSERT_NO_FATAL_FAILURE(expectCallbacksNestedOnThisThread(service.get(), depth, daemon.pid()));
  }
}

TEST_F(TransportTest, CallbacksNestAcrossInstancesWithNoPool) {
  ChildProcess daemon = startTwoInstanceDaemon();
  ndk::SpAIBinder first = waitForService(kInstance);
  ndk::SpAIBinder second = waitForService(kSecondInstance);
  ASSERT_TRUE(first.get() && second.get());
  RecursingCallback::Log log;
  ndk::SpAIBinder callback =
      makeBinder(callbackClass(), std::make_unique<RecursingCallback>(first.get(), &log));
  // Handed over through the first instance...
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(
                first.get(), serviceClass(), kHoldCallback,
                [&](AParcel* in) { return AParcel_writeStrongBinder(in, callback.get()); }, &reply),
            STATUS_OK);
  // ...and called back from inside calls made through the second; each level calls in again
  // through the first.
  for (int32_t depth : {0, 3}) {
    ASSERT_EQ(call(
                  second.get(), serviceClass(), kCallHeld,
                  [&](AParcel* in) { return AParcel_writeInt32(in, depth); }, &reply),
              STATUS_OK)
        << "depth " << depth;
    int32_t result = -1;
    ASSERT_EQ(AParcel_readInt32(reply.get(), &result), STATUS_OK);
    EXPECT_EQ(result, depth);
  }
  ASSERT_EQ(log.threads.size(), 1u + 4u);
  for (size_t i = 0; i < log.threads.size(); ++i) {
    EXPECT_EQ(log.threads[i], std::this_thread::get_id()) << "call " << i;
    EXPECT_EQ(log.calling_pids[i], daemon.pid()) << "call " << i;
  }
}

}  // namespace
}  // namespace transport_test
