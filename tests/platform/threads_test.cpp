// Races the core must survive: promotion against the last release, concurrent asBinder and
// concurrent class association.

#include "binder_test_util.h"
#include "fake_remote_binder.h"

#include <android/binder_interface_utils.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace binder_test;

namespace {

// Sets kThreads threads on one shared object and looks at reference counts, destruction counters
// and pointer identity once they are joined. The threads capture locals of the test by reference,
// so each test joins them before those locals go away. Two of the races are repeated over many
// rounds with fresh objects, since one round can easily miss the narrow window.
constexpr int kThreads = 4;

TEST(Threads, PromotionRacingTheLastReleaseNeverRevivesTheBinder) {
  for (int round = 0; round < 200; ++round) {
    Counters counters;
    AIBinder* binder = AIBinder_new(testClass(), &counters);
    ndk::ScopedAIBinder_Weak weak(AIBinder_Weak_new(binder));
    std::atomic<bool> go{false};
    std::vector<std::thread> promoters;
    for (int i = 0; i < kThreads; ++i) {
      promoters.emplace_back([&] {
        // Spinning keeps the promoters running, so their first attempts fall close to the release
        // below.
        while (!go.load()) {
        }
        for (int k = 0; k < 50; ++k) {
          ndk::SpAIBinder promoted = weak.promote();
          if (promoted.get() != nullptr) {
            // Both outcomes are right: null once the last reference is gone, or a strong reference
            // that keeps the object alive until promoted leaves its scope.
            EXPECT_GT(AIBinder_debugGetRefCount(promoted.get()), 0);
          }
        }
      });
    }
    go.store(true);
    // Gives up the reference from AIBinder_new. If a promoter holds one at this moment, the object
    // is destroyed by that promoter's release instead.
    AIBinder_decStrong(binder);
    for (std::thread& t : promoters) t.join();
    EXPECT_EQ(weak.promote().get(), nullptr);
    EXPECT_EQ(counters.destroyed, 1);
  }
}

constexpr const char* kDescriptor = "test.platform.IRaced";

binder_status_t racedOnTransact(AIBinder*, transaction_code_t, const AParcel*, AParcel*) {
  return STATUS_OK;
}

struct IRaced : ndk::ICInterface {};

struct Raced : ndk::BnCInterface<IRaced> {
  ndk::SpAIBinder createBinder() override {
    // C++ initialises a local static once even if several threads arrive together, so the class is
    // defined a single time.
    static AIBinder_Class* clazz = ndk::ICInterface::defineClass(kDescriptor, racedOnTransact);
    // Counts calls, so a surplus binder would show even if it had been thrown away again.
    created++;
    return ndk::SpAIBinder(AIBinder_new(clazz, static_cast<ndk::ICInterface*>(this)));
  }
  std::atomic<int> created{0};
};

TEST(Threads, ConcurrentAsBinderMakesOneBinder) {
  std::shared_ptr<Raced> object = ndk::SharedRefBase::make<Raced>();
  std::vector<ndk::SpAIBinder> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // Each thread writes its own element of a vector that is not resized, so no lock is needed; i
    // is copied because the loop goes on changing it.
    threads.emplace_back([&, i] { seen[static_cast<size_t>(i)] = object->asBinder(); });
  }
  for (std::thread& t : threads) t.join();
  for (const ndk::SpAIBinder& binder : seen) EXPECT_EQ(binder.get(), seen[0].get());
  EXPECT_EQ(object->created, 1);
}

TEST(Threads, ConcurrentAssociationAgreesOnOneClass) {
  for (int round = 0; round < 100; ++round) {
    ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      // With four threads, 0 and 2 bring testClass while 1 and 3 bring twinClass.
      const AIBinder_Class* clazz = i % 2 == 0 ? testClass() : twinClass();
      threads.emplace_back([&, clazz] {
        if (AIBinder_associateClass(proxy.get(), clazz)) accepted++;
      });
    }
    for (std::thread& t : threads) t.join();
    // Both classes carry the descriptor: all are accepted, and the first one to arrive is kept.
    EXPECT_EQ(accepted, kThreads);
    const AIBinder_Class* kept = AIBinder_getClass(proxy.get());
    EXPECT_TRUE(kept == testClass() || kept == twinClass());
  }
}

TEST(Threads, ParcelsOfDifferentThreadsShareBinders) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int k = 0; k < 200; ++k) {
        ndk::ScopedAParcel parcel(AParcel_create());
        // An ASSERT_* in here ends only this thread's lambda; the test goes on to the join.
        ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);
        ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
        ndk::SpAIBinder read;
        ASSERT_EQ(AParcel_readStrongBinder(parcel.get(), read.getR()), STATUS_OK);
        ASSERT_EQ(read.get(), binder.get());
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Every parcel and every binder read back has let go of its reference by now, which leaves the
  // test's own.
  EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 1);
  EXPECT_EQ(counters.destroyed, 0);
}

}  // namespace
