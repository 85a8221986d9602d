// ISDMInterface: sendSdmData(id, data, kind, flags) keeps the data (of the last kKeptData ids: the
// lowest id goes first), answers its size in bytes and acknowledges it to every callback with
// onAckSdmDataResponse(id, 0). Diagnostic command
// kRequestSdmData asks every callback for data with onSdmDataRequest(next request id, 0).
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>

#include <map>

namespace zeldd {
namespace {

constexpr size_t kKeptData = 16;

class Sdm : public zeld::BnSDMInterface {
 public:
  using Callback = zeld::ISDMCallback;

  explicit Sdm(std::shared_ptr<Context> context) : context_(std::move(context)) {}

  ndk::ScopedAStatus registerSDMCallback(const std::shared_ptr<Callback>& callback) override {
    log(__func__, callback);
    return callbacks_.add(callback);
  }
  ndk::ScopedAStatus sendSdmData(int64_t id, const std::vector<uint8_t>& data, int32_t kind,
                                 int32_t flags, int32_t* size) override {
    log(__func__, id, data, kind, flags);
    {
      MutexLock lock(mutex_);
      if (data_.count(id) == 0 && data_.size() >= kKeptData) data_.erase(data_.begin());
      data_[id] = data;
    }
    callbacks_.forEach([=](Callback& callback) { return callback.onAckSdmDataResponse(id, 0); });
    *size = static_cast<int32_t>(data.size());
    return ndk::ScopedAStatus::ok();
  }

  void request() {
    const int64_t id = nextRequest_++;
    callbacks_.forEach([=](Callback& callback) { return callback.onSdmDataRequest(id, 0); });
  }

  std::string describe() const { return callbacks_.describe(); }  // for the dump

 private:
  template <typename... Args>
  void log(std::string_view method, const Args&... args) const {
    context_->logCall("ISDMInterface", method, args...);
  }

  const std::shared_ptr<Context> context_;
  CallbackSet<Callback> callbacks_;
  Mutex mutex_;
  std::map<int64_t, std::vector<uint8_t>> data_ GUARDED_BY(mutex_);
  std::atomic<int64_t> nextRequest_{1};
};

}  // namespace

std::shared_ptr<zeld::ISDMInterface> makeSdm(std::shared_ptr<Context> context) {
  auto object = makeServed<Sdm>(context);
  describeInDump(*context, "ISDMInterface", object);
  std::weak_ptr<Sdm> weak = object;
  context->addCommand(kRequestSdmData, [weak] {
    if (auto alive = weak.lock()) alive->request();
  });
  return object;
}

}  // namespace zeldd
