// A small binder class for tests: counts creations and destructions of its binders and lets each
// test choose what a transaction does.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>

#include <atomic>
#include <functional>

namespace binder_test {

// User data of a test binder; owned by the test, outlives the binder.
struct Counters {
  std::atomic<int> created{0};
  std::atomic<int> destroyed{0};
  std::atomic<int> transactions{0};
  std::function<binder_status_t(AIBinder*, transaction_code_t, const AParcel*, AParcel*)>
      onTransact;
};

inline void* onCreate(void* args) {
  static_cast<Counters*>(args)->created++;
  return args;
}

inline void onDestroy(void* userData) { static_cast<Counters*>(userData)->destroyed++; }

inline binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                  AParcel* out) {
  auto* counters = static_cast<Counters*>(AIBinder_getUserData(binder));
  counters->transactions++;
  if (!counters->onTransact) return STATUS_OK;
  return counters->onTransact(binder, code, in, out);
}

// One class per descriptor, defined once for the process as an interface library would.
inline const AIBinder_Class* testClass() {
  static AIBinder_Class* clazz =
      AIBinder_Class_define("test.platform.ITest", onCreate, onDestroy, onTransact);
  return clazz;
}

inline const AIBinder_Class* otherClass() {
  static AIBinder_Class* clazz =
      AIBinder_Class_define("test.platform.IOther", onCreate, onDestroy, onTransact);
  return clazz;
}

// A second class object with the same descriptor as testClass().
inline const AIBinder_Class* twinClass() {
  static AIBinder_Class* clazz =
      AIBinder_Class_define("test.platform.ITest", onCreate, onDestroy, onTransact);
  return clazz;
}

inline ndk::SpAIBinder newBinder(Counters* counters, const AIBinder_Class* clazz = testClass()) {
  return ndk::SpAIBinder(AIBinder_new(clazz, counters));
}

}  // namespace binder_test
