// One proxy used from many threads: the meta caches stay consistent and race-free, and a
// fallback call never runs in a default implementation that another thread has replaced and freed.
#include "generated/recorders.h"
#include "support.h"

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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

// A default implementation that answers its mark, read from its own memory; a freed one reads
// kFreedMark (or, under a sanitizer, stops the test at the read).
class MarkedFallback : public zeld::IZeldLbsDefault {
 public:
  static constexpr int32_t kMark = 77;
  static constexpr int32_t kFreedMark = -1;
  ~MarkedFallback() override { mark_.store(kFreedMark); }
  ndk::ScopedAStatus getSupportAblity(int32_t* out) override {
    *out = mark_.load();
    return ndk::ScopedAStatus::ok();
  }

 private:
  std::atomic<int32_t> mark_{kMark};
};

TEST(ConcurrencyTest, FallbackCallsWhileAnotherThreadReplacesTheDefaultImplementation) {
  ScriptedPeer olderPeer(
      zeld::IZeldLbs::descriptor,
      [](transaction_code_t, const AParcel*, AParcel*) { return STATUS_UNKNOWN_TRANSACTION; });
  auto proxy = ndk::SharedRefBase::make<zeld::BpZeldLbs>(olderPeer.binder());
  ASSERT_TRUE(zeld::IZeldLbs::setDefaultImpl(ndk::SharedRefBase::make<MarkedFallback>()));

  // Fixed counts on both sides: how much the two loops overlap varies, the verdict does not.
  constexpr int kReplacements = 2000;
  constexpr int kCalls = 2000;
  std::thread replacer([] {
    for (int i = 0; i < kReplacements; ++i) {
      if (!zeld::IZeldLbs::setDefaultImpl(ndk::SharedRefBase::make<MarkedFallback>())) return;
    }
  });
  int wrong = 0;
  for (int i = 0; i < kCalls; ++i) {
    int32_t answer = 0;
    if (!proxy->getSupportAblity(&answer).isOk() || answer != MarkedFallback::kMark) ++wrong;
  }
  replacer.join();
  zeld::IZeldLbs::default_impl.reset();

  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(olderPeer.received().size(), static_cast<size_t>(kCalls));
}

}  // namespace
