// IWififenceInterface: Wi-Fi fences kept in memory.
//
// How zeldd reads the records and arguments:
// - WifiFenceRequest: value1 is the fence id, value4 the access point bytes; value2 and value3
//   are kept as given.
// - addWifiFence(kind, requests), pauseWififence(kind, ids), resumeWififence(kind, ids) and
//   removeWififences(kind, ids): kind is kept and not read; each fence is answered with the
//   matching callback (id, outcome): 0 done, kFenceIdInUse for adding an existing id, kFenceFull
//   for adding one when kFenceCapacity fences exist, kFenceUnknownId for any other operation on
//   an unknown id.
// - getWififenceState(id) answers kWifiFenceActive, kWifiFencePaused or kFenceUnknownId.
// - getWififenceSize answers onGetWififenceSizeCb({fences, paused fences, kFenceCapacity}).
// - zeldd scans no Wi-Fi, so onWififenceStatusCb, onWififenceTransitionCb and
//   onWifiFenceSimilarityRpt are never sent.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>

#include <map>

namespace zeldd {
namespace {

class Wififence : public zeld::BnWififenceInterface {
 public:
  using Callback = zeld::IWififenceCallback;
  using Report = ndk::ScopedAStatus (Callback::*)(int32_t, int32_t);

  explicit Wififence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus addWifiFence(int32_t kind,
                                  const std::vector<WifiFenceRequest>& requests) override {
    log(__func__, kind, requests);
    std::vector<std::pair<int32_t, int32_t>> outcomes;
    {
      MutexLock lock(mutex_);
      for (const WifiFenceRequest& request : requests) {
        int32_t outcome = kFenceDone;
        if (fences_.count(request.value1) != 0) {
          outcome = kFenceIdInUse;
        } else if (fences_.size() >= static_cast<size_t>(kFenceCapacity)) {
          outcome = kFenceFull;
        } else {
          fences_.emplace(request.value1, Fence{request, false});
        }
        outcomes.emplace_back(request.value1, outcome);
      }
    }
    report(&Callback::onWififenceAddCb, outcomes);
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getWififenceSize() override {
    log(__func__);
    zeld::ZdWififenceSize size;
    {
      MutexLock lock(mutex_);
      size.value1 = static_cast<int32_t>(fences_.size());
      for (const auto& [id, fence] : fences_) size.value2 += fence.paused ? 1 : 0;
      size.value3 = kFenceCapacity;
    }
    callbacks_.forEach([=](Callback& callback) { return callback.onGetWififenceSizeCb(size); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getWififenceState(int32_t id, int32_t* state) override {
    log(__func__, id);
    MutexLock lock(mutex_);
    auto found = fences_.find(id);
    *state = found == fences_.end() ? kFenceUnknownId
             : found->second.paused ? kWifiFencePaused
                                    : kWifiFenceActive;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus pauseWififence(int32_t kind, const std::vector<int32_t>& ids) override {
    log(__func__, kind, ids);
    report(&Callback::onWififencePauseCb,
           apply(ids, [](auto found) { found->second.paused = true; }));
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus removeWififences(int32_t kind, const std::vector<int32_t>& ids) override {
    log(__func__, kind, ids);
    report(&Callback::onWififenceRemoveCb,
           apply(ids, [this](auto found) REQUIRES(mutex_) { fences_.erase(found); }));
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus resumeWififence(int32_t kind, const std::vector<int32_t>& ids) override {
    log(__func__, kind, ids);
    report(&Callback::onWififenceResumeCb,
           apply(ids, [](auto found) { found->second.paused = false; }));
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus setWififenceCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }

  // For the dump: each fence, paused or active, and the callbacks.
  std::string describe() {
    std::ostringstream out;
    {
      MutexLock lock(mutex_);
      out << "  fences: " << fences_.size() << " of " << kFenceCapacity << "\n";
      for (const auto& [id, fence] : fences_) {
        out << "    fence " << id << ": " << (fence.paused ? "paused" : "active") << ", "
            << fence.request.toString() << "\n";
      }
    }
    return out.str() + callbacks_.describe();
  }

 private:
  struct Fence {
    WifiFenceRequest request;
    bool paused;
  };
  using Outcomes = std::vector<std::pair<int32_t, int32_t>>;

  // Applies `change` to each known fence, under the lock; answers (id, outcome) per id.
  template <typename Change>
  Outcomes apply(const std::vector<int32_t>& ids, Change change) {
    Outcomes outcomes;
    MutexLock lock(mutex_);
    for (int32_t id : ids) {
      auto found = fences_.find(id);
      if (found == fences_.end()) {
        outcomes.emplace_back(id, kFenceUnknownId);
        continue;
      }
      change(found);
      outcomes.emplace_back(id, 0);
    }
    return outcomes;
  }
  void report(Report method, const Outcomes& outcomes) {
    // The bindings are captured as copies: clang before 16 cannot capture a structured binding.
    for (const auto& [id, outcome] : outcomes) {
      callbacks_.forEach([method, id = id, outcome = outcome](Callback& callback) {
        return (callback.*method)(id, outcome);
      });
    }
  }

  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IWififenceInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  std::map<int32_t, Fence> fences_ GUARDED_BY(mutex_);
};

}  // namespace

std::shared_ptr<zeld::IWififenceInterface> makeWififence(std::shared_ptr<Context> context) {
  auto object = makeServed<Wififence>(context);
  describeInDump(*context, "IWififenceInterface", object);
  return object;
}

}  // namespace zeldd
