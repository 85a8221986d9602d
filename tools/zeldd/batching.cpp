// IGnssBatchingInterface, IFlpLocationBatchingInterface and ICellBatchingInterface: batches of
// the locations the root is given, kept in memory and handed out on flush.
//
// How zeldd reads the records and arguments:
// - GNSS batching: startBatching(id, options) opens session `id` with its FlpBatchOpts (kept as
//   given) and answers true (false for a new id while kMaxSessions are open);
//   updateBatchingOptions(id, options) and stopBatching(id) answer true for an open session and
//   false otherwise. While a session is open, every location the root is given and every location
//   of injectLocation (which answers true) joins the batch, up to kBatchCapacity (the oldest go
//   first). This interface has no callback, so getBatchedLocation(n) drops the oldest n locations
//   of the batch (all of them for n <= 0). sendGnssStatus keeps the status.
// - FLP batching: init(callback) registers the callback and answers true (false when zeldd
//   holds as many callbacks as it may); start(options)
//   (FlpOptions kept as given) and stop answer true; while started, every location the root is
//   given joins the batch. flush sends the batch to every callback with flpLocationBatchCb and
//   empties it; getBatchSize answers the number of locations waiting; cleanup stops batching and
//   drops the batch.
// - Cell batching: cellBatchingSwitch(request) starts recording when request.value1 is non-zero
//   and stops it otherwise; while recording, each location the root is given adds one trajectory
//   point (trajectoryPointOf). flushCellBatching sends the points with onCellBatchingChanged,
//   empties the list and answers true.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>

#include <algorithm>
#include <deque>
#include <map>

namespace zeldd {
namespace {

constexpr size_t kBatchCapacity = 1000;
constexpr size_t kMaxSessions = 16;

template <typename T>
void append(std::deque<T>& batch, T item) {
  if (batch.size() == kBatchCapacity) batch.pop_front();
  batch.push_back(std::move(item));
}

class GnssBatching : public zeld::BnGnssBatchingInterface {
 public:
  explicit GnssBatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus getBatchedLocation(int32_t count) override {
    log(__func__, count);
    MutexLock lock(mutex_);
    const size_t dropped = count <= 0 ? batch_.size() : std::min<size_t>(count, batch_.size());
    batch_.erase(batch_.begin(), batch_.begin() + static_cast<std::ptrdiff_t>(dropped));
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus injectLocation(const GnssLocation& location, bool* accepted) override {
    log(__func__, location);
    onLocation(location);
    *accepted = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus sendGnssStatus(int32_t status) override {
    log(__func__, status);
    MutexLock lock(mutex_);
    gnssStatus_ = status;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus startBatching(int32_t id, const FlpBatchOpts& options, bool* done) override {
    log(__func__, id, options);
    MutexLock lock(mutex_);
    *done = sessions_.count(id) != 0 || sessions_.size() < kMaxSessions;
    if (*done) sessions_[id] = options;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus stopBatching(int32_t id, bool* done) override {
    log(__func__, id);
    MutexLock lock(mutex_);
    *done = sessions_.erase(id) != 0;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus updateBatchingOptions(int32_t id, const FlpBatchOpts& options,
                                           bool* done) override {
    log(__func__, id, options);
    MutexLock lock(mutex_);
    auto found = sessions_.find(id);
    *done = found != sessions_.end();
    if (*done) found->second = options;
    return ndk::ScopedAStatus::ok();
  }

  void onLocation(const GnssLocation& location) {
    MutexLock lock(mutex_);
    if (!sessions_.empty()) append(batch_, location);
  }

  // For the dump: the sessions with their options, the batch, the last status.
  std::string describe() {
    std::ostringstream out;
    MutexLock lock(mutex_);
    out << "  sessions: " << sessions_.size() << "\n";
    for (const auto& [id, options] : sessions_) {
      out << "    session " << id << ": " << options.toString() << "\n";
    }
    out << "  batched locations: " << batch_.size() << "\n  gnss status: " << gnssStatus_ << "\n";
    return out.str();
  }

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IGnssBatchingInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  Mutex mutex_;
  std::map<int32_t, FlpBatchOpts> sessions_ GUARDED_BY(mutex_);
  std::deque<GnssLocation> batch_ GUARDED_BY(mutex_);
  int32_t gnssStatus_ GUARDED_BY(mutex_) = 0;
};

class FlpBatching : public zeld::BnFlpLocationBatchingInterface {
 public:
  using Callback = zeld::IFlpLocationBatchingCallback;

  explicit FlpBatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus cleanup() override {
    log(__func__);
    MutexLock lock(mutex_);
    started_ = false;
    batch_.clear();
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus flush() override {
    log(__func__);
    std::vector<GnssLocation> batch;
    {
      MutexLock lock(mutex_);
      batch.assign(batch_.begin(), batch_.end());
      batch_.clear();
    }
    callbacks_.forEach([=](Callback& callback) { return callback.flpLocationBatchCb(batch); });
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getBatchSize(char16_t* size) override {
    log(__func__);
    MutexLock lock(mutex_);
    *size = static_cast<char16_t>(std::min<size_t>(batch_.size(), 0xFFFF));
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus init(const std::shared_ptr<Callback>& callback, bool* done) override {
    log(__func__, callback);
    *done = callbacks_.add(callback).isOk();
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus start(const FlpOptions& options, bool* done) override {
    log(__func__, options);
    MutexLock lock(mutex_);
    options_ = options;
    started_ = true;
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus stop(bool* done) override {
    log(__func__);
    MutexLock lock(mutex_);
    started_ = false;
    *done = true;
    return ndk::ScopedAStatus::ok();
  }

  void onLocation(const GnssLocation& location) {
    MutexLock lock(mutex_);
    if (started_) append(batch_, location);
  }

  // For the dump: started or not, the options, the batch, the callbacks.
  std::string describe() {
    std::ostringstream out;
    {
      MutexLock lock(mutex_);
      out << "  " << (started_ ? "started" : "stopped") << ", options " << options_.toString()
          << "\n  batched locations: " << batch_.size() << "\n";
    }
    return out.str() + callbacks_.describe();
  }

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("IFlpLocationBatchingInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  bool started_ GUARDED_BY(mutex_) = false;
  FlpOptions options_ GUARDED_BY(mutex_);
  std::deque<GnssLocation> batch_ GUARDED_BY(mutex_);
};

class CellBatching : public zeld::BnCellBatchingInterface {
 public:
  using Callback = zeld::ICellBatchingCallback;

  explicit CellBatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus cellBatchingSwitch(const zeld::CellBatchingRequest& request,
                                        bool* done) override {
    log(__func__, request);
    MutexLock lock(mutex_);
    recording_ = request.value1 != 0;
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus flushCellBatching(bool* done) override {
    log(__func__);
    std::vector<zeld::CellTrajectoryData> points;
    {
      MutexLock lock(mutex_);
      points.assign(points_.begin(), points_.end());
      points_.clear();
    }
    callbacks_.forEach([=](Callback& callback) { return callback.onCellBatchingChanged(points); });
    *done = true;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus registerCellBatchingCallback(
      const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }

  void onLocation(const GnssLocation& location) {
    MutexLock lock(mutex_);
    if (recording_) append(points_, trajectoryPointOf(location, nextIndex_++));
  }

  // For the dump: recording or not, the points kept, the callbacks.
  std::string describe() {
    std::ostringstream out;
    {
      MutexLock lock(mutex_);
      out << "  " << (recording_ ? "recording" : "not recording") << ", " << points_.size()
          << " trajectory points\n";
    }
    return out.str() + callbacks_.describe();
  }

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("ICellBatchingInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  bool recording_ GUARDED_BY(mutex_) = false;
  int32_t nextIndex_ GUARDED_BY(mutex_) = 0;
  std::deque<zeld::CellTrajectoryData> points_ GUARDED_BY(mutex_);
};

template <typename Object>
std::shared_ptr<Object> makeListening(std::shared_ptr<Context> context, std::string title) {
  auto object = makeServed<Object>(context);
  listenToLocations(*context, object);
  describeInDump(*context, std::move(title), object);
  return object;
}

}  // namespace

std::shared_ptr<zeld::IGnssBatchingInterface> makeGnssBatching(std::shared_ptr<Context> context) {
  return makeListening<GnssBatching>(std::move(context), "IGnssBatchingInterface");
}

std::shared_ptr<zeld::IFlpLocationBatchingInterface> makeFlpBatching(
    std::shared_ptr<Context> context) {
  return makeListening<FlpBatching>(std::move(context), "IFlpLocationBatchingInterface");
}

std::shared_ptr<zeld::ICellBatchingInterface> makeCellBatching(std::shared_ptr<Context> context) {
  return makeListening<CellBatching>(std::move(context), "ICellBatchingInterface");
}

}  // namespace zeldd
