#include "recording_impls.h"

namespace zeld_test {

void CallLog::record(std::string call) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    hook = hook_;
  }
  changed_.notify_all();
  if (hook) hook(call);
}
bool CallLog::waitFor(const std::string& prefix, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    for (const std::string& call : calls_) {
      if (call.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
  });
}
std::vector<std::string> CallLog::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}
std::string CallLog::last() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_.empty() ? std::string() : calls_.back();
}
void CallLog::answerWith(std::function<ndk::ScopedAStatus()> status) {
  std::lock_guard<std::mutex> lock(mutex_);
  status_ = std::move(status);
}
ndk::ScopedAStatus CallLog::answer() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return status_ ? status_() : ndk::ScopedAStatus::ok();
}
void CallLog::onCall(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace zeld_test
