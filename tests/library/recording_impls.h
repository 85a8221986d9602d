// What the tests' recording implementations share (the implementations of every interface are
// generated: generated/recorders.h): each call is recorded as text ("name(arg, arg)") and
// answered with a status and result the test chooses.
#pragma once

#include <android/binder_auto_utils.h>

#include "bindings/text.h"

#include <any>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zeld_test {

namespace zeld = aidl::vendor::tavlo::hardware::zeld;

// "name(arg, arg)", each argument in the bindings' text form.
template <typename... A>
std::string describeCall(const char* name, const A&... args) {
  std::string out = name;
  out += '(';
  [[maybe_unused]] bool first = true;
  ((out += first ? "" : ", ", first = false, out += zeld::bindings::toText(args)), ...);
  out += ')';
  return out;
}

// What every recorded call shares: the log and the answer. A recording implementation of any
// interface derives from its Bn class and from CallLog, and each method is one line:
//   ndk::ScopedAStatus pause(int32_t a) override { return recordCall("pause", a); }
//   ndk::ScopedAStatus size(int32_t* r) override { return recordCallWithResult("size", r); }
class CallLog {
 public:
  // Records `name(args...)` and answers the status chosen with answerWith (ok by default).
  template <typename... A>
  ndk::ScopedAStatus recordCall(const char* name, const A&... args) {
    record(describeCall(name, args...));
    return answer();
  }
  // The same for a method with a result: on an ok answer, writes the value chosen with
  // setResult(name, ...) if there is one, and otherwise leaves the result untouched.
  template <typename R, typename... A>
  ndk::ScopedAStatus recordCallWithResult(const char* name, R* result, const A&... args) {
    ndk::ScopedAStatus status = recordCall(name, args...);
    if (status.isOk()) {
      std::lock_guard<std::mutex> lock(mutex_);
      auto chosen = results_.find(name);
      if (chosen != results_.end()) *result = std::any_cast<R>(chosen->second);
    }
    return status;
  }
  // The result that method `name` answers from now on.
  template <typename R>
  void setResult(const std::string& name, R value) {
    std::lock_guard<std::mutex> lock(mutex_);
    results_[name] = std::move(value);
  }

  void record(std::string call);
  std::vector<std::string> calls() const;
  std::string last() const;
  // Status returned by every method from now on (ok by default).
  void answerWith(std::function<ndk::ScopedAStatus()> status);
  ndk::ScopedAStatus answer() const;
  // Called after each recorded call, outside the log's lock.
  void onCall(std::function<void(const std::string&)> hook);
  // Waits until a call whose text starts with `prefix` has been recorded; false after `timeout`.
  bool waitFor(const std::string& prefix,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<std::string> calls_;
  std::map<std::string, std::any> results_;
  std::function<ndk::ScopedAStatus()> status_;
  std::function<void(const std::string&)> hook_;
};

// The callback a feature object was handed last. A hook set with onRegistered (the test daemon's,
// which answers with sample callbacks) runs on each registration, outside the lock.
template <typename Callback>
class RegisteredCallback {
 public:
  using Hook = std::function<void(const std::shared_ptr<Callback>&)>;

  void set(const std::shared_ptr<Callback>& callback) {
    Hook hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      callback_ = callback;
      hook = hook_;
    }
    if (hook) hook(callback);
  }
  std::shared_ptr<Callback> get() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callback_;
  }
  void onRegistered(Hook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<Callback> callback_;
  Hook hook_;
};

// A feature getter's answer: records `name()` and, on an ok answer, hands out `feature` as the
// getter's interface (null when the test put no binder there).
template <typename I>
ndk::ScopedAStatus answerFeature(CallLog& log, const char* name, const ndk::SpAIBinder& feature,
                                 std::shared_ptr<I>* out) {
  log.record(describeCall(name));
  ndk::ScopedAStatus status = log.answer();
  if (status.isOk()) *out = I::fromBinder(feature);
  return status;
}

}  // namespace zeld_test
