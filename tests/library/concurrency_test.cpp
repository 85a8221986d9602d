// One proxy used from many threads: the meta caches stay consistent and race-free.
#include "generated/recorders.h"
#include "support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace zeld_test;

TEST(ConcurrencyTest, ProxyMetaQueriesFromManyThreads) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(lbs->asBinder());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        int32_t version = 0;
        std::string hash;
        if (!proxy->getInterfaceVersion(&version).isOk() || version != 2) ++wrong;
        if (!proxy->getInterfaceHash(&hash).isOk() || hash.size() != 40) ++wrong;
        if (!proxy->sendScreenState(i).isOk()) ++wrong;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(proxy->cachedVersion.load(), 2);
  EXPECT_EQ(lbs->calls().size(), 8u * 200u);
}

TEST(ConcurrencyTest, OneBinderPerObjectUnderConcurrentAsBinder) {
  auto callback = ndk::SharedRefBase::make<RecordingZeldLbsCallback>();
  std::vector<AIBinder*> seen(8);
  std::vector<ndk::SpAIBinder> held(8);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      held[t] = callback->asBinder();
      seen[t] = held[t].get();
    });
  }
  for (std::thread& t : threads) t.join();
  for (AIBinder* binder : seen) EXPECT_EQ(binder, seen[0]);
}

}  // namespace
