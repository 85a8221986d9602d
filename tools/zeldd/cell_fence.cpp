// ICellFenceInterface: cell fences and a cell trajectory kept in memory.
//
// How zeldd reads the records and arguments:
// - addCellFence(kind, fences): kind is kept; each CellFenceAddData's value1 is the fence id and
//   value5 its cell ids. Each fence is answered with onCellfenceAdd(id, outcome): 0 added,
//   kFenceIdInUse for an existing id, kFenceFull when kFenceCapacity fences exist.
// - operCellFence(operation, data): data.value1 is the fence id; operation kCellFenceRemove removes
//   the fence, any other operation is kept as the fence's state and data.value2 replaces its cells.
//   Answered with onCellfenceOper(id, outcome): 0 done, kFenceUnknownId for an unknown fence.
// - cellTrajectorySwitch(status): a non-zero status records one trajectory point per location
//   the root is given (trajectoryPointOf), zero stops recording; answers true. The trajectory
//   keeps the last kTrajectoryCapacity points (the oldest go first), so that it is always
//   reported whole in one call.
// - requestTrajectory answers true and reports the recorded points with onCellTrajectoryChanged.
// - injectGnssFenceResult(statuses) answers true and reports the statuses as they came to every
//   callback with onCellFenceChanged.
// - getCellfenceSize answers onGetCellfenceSizeCb({fences, cells in all fences, kFenceCapacity}).
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>

#include <deque>
#include <map>

namespace zeldd {
namespace {

constexpr size_t kTrajectoryCapacity = 1000;

class CellFence : public zeld::BnCellFenceInterface {
 public:
  using Callback = zeld::ICellFenceCallback;

  explicit CellFence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus addCellFence(int32_t kind,
                                  const std::vector<zeld::CellFenceAddData>& fences) override {
    log(__func__, kind, fences);
    std::vector<std::pair<int32_t, int32_t>> outcomes;
    {
      MutexLock lock(mutex_);
      for (const zeld::CellFenceAddData& fence : fences) {
        int32_t outcome = kFenceDone;
        if (fences_.count(fence.value1) != 0) {
          outcome = kFenceIdInUse;
        } else if (fences_.size() >= static_cast<size_t>(kFenceCapacity)) {
          outcome = kFenceFull;
        } else {
          fences_.emplace(fence.value1, Fence{kind, fence.value5});
        }
        outcomes.emplace_back(fence.value1, outcome);
      }
    }
    // The bindings are captured as copies: clang before 16 cannot capture a structured binding.
    for (const auto& [id, outcome] : outcomes) {
      callbacks_.forEach([id = id, outcome = outcome](Callback& callback) {
        return callback.onCellfenceAdd(id, outcome);
      });
    }
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus cellTrajectorySwitch(CellFenceSwitchStatus status, bool* done) override {
    log(__func__, status);
    MutexLock lock(mutex_);
    recording_ = static_cast<int32_t>(status) != 0;
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getCellfenceSize() override {
    log(__func__);
    zeld::ZdCellfenceSize size;
    {
      MutexLock lock(mutex_);
      size.value1 = static_cast<int32_t>(fences_.size());
      for (const auto& [id, fence] : fences_)
        size.value2 += static_cast<int32_t>(fence.cells.size());
      size.value3 = kFenceCapacity;
    }
    callbacks_.forEach([=](Callback& callback) { return callback.onGetCellfenceSizeCb(size); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus injectGnssFenceResult(const std::vector<zeld::CellFenceStatus>& statuses,
                                           bool* done) override {
    log(__func__, statuses);
    callbacks_.forEach([=](Callback& callback) { return callback.onCellFenceChanged(statuses); });
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus operCellFence(int32_t operation,
                                   const zeld::CellFenceDownData& data) override {
    log(__func__, operation, data);
    int32_t outcome = 0;
    {
      MutexLock lock(mutex_);
      auto found = fences_.find(data.value1);
      if (found == fences_.end()) {
        outcome = kFenceUnknownId;
      } else if (operation == kCellFenceRemove) {
        fences_.erase(found);
      } else {
        found->second.state = operation;
        found->second.cells = data.value2;
      }
    }
    callbacks_.forEach(
        [=](Callback& callback) { return callback.onCellfenceOper(data.value1, outcome); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus registerCellFenceCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }
  ndk::ScopedAStatus requestTrajectory(bool* done) override {
    log(__func__);
    std::vector<zeld::CellTrajectoryData> trajectory;
    {
      MutexLock lock(mutex_);
      trajectory.assign(trajectory_.begin(), trajectory_.end());
    }
    callbacks_.forEach(
        [=](Callback& callback) { return callback.onCellTrajectoryChanged(trajectory); });
    *done = true;
    return ndk::ScopedAStatus::ok();
  }

  void onLocation(const GnssLocation& location) {
    MutexLock lock(mutex_);
    if (!recording_) return;
    if (trajectory_.size() == kTrajectoryCapacity) trajectory_.pop_front();
    trajectory_.push_back(trajectoryPointOf(location, nextPoint_++));
  }

  // For the dump: each fence with its state and cells, the recording, the callbacks.
  std::string describe() {
    std::ostringstream out;
    {
      MutexLock lock(mutex_);
      out << "  fences: " << fences_.size() << " of " << kFenceCapacity << "\n";
      for (const auto& [id, fence] : fences_) {
        out << "    fence " << id << ": state " << fence.state << ", cells "
            << describeArguments(fence.cells) << "\n";
      }
      out << "  trajectory: " << (recording_ ? "recording" : "not recording") << ", "
          << trajectory_.size() << " points\n";
    }
    return out.str() + callbacks_.describe();
  }

 private:
  struct Fence {
    int32_t state;
    std::vector<int32_t> cells;
  };

  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("ICellFenceInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  std::map<int32_t, Fence> fences_ GUARDED_BY(mutex_);
  bool recording_ GUARDED_BY(mutex_) = false;
  std::deque<zeld::CellTrajectoryData> trajectory_ GUARDED_BY(mutex_);
  int32_t nextPoint_ GUARDED_BY(mutex_) = 0;
};

}  // namespace

std::shared_ptr<zeld::ICellFenceInterface> makeCellFence(std::shared_ptr<Context> context) {
  auto fences = makeServed<CellFence>(context);
  describeInDump(*context, "ICellFenceInterface", fences);
  listenToLocations(*context, fences);
  return fences;
}

}  // namespace zeldd
