// Prints the root interface's identity as a local object reports it.
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include <cstdio>

namespace zeld = aidl::vendor::tavlo::hardware::zeld;

class Callback : public zeld::BnZeldLbsCallback {
  ndk::ScopedAStatus arStatusCallback(int64_t, int32_t, int32_t, int32_t) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus gpsStateCallback(int32_t) override { return ndk::ScopedAStatus::ok(); }
  ndk::ScopedAStatus onRequestNLPLocation(const std::vector<zeld::FlpWifiInfo>&,
                                          const std::vector<zeld::FlpCellInfo>&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus onSendExcept2Lbs(int32_t) override { return ndk::ScopedAStatus::ok(); }
  ndk::ScopedAStatus quickTtffCommandCallback(int32_t) override { return ndk::ScopedAStatus::ok(); }
  ndk::ScopedAStatus setChrDataCallback(int32_t, int32_t, const std::string&) override {
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus wifiCommandCallback(int32_t) override { return ndk::ScopedAStatus::ok(); }
  ndk::ScopedAStatus wlanScanCommandCallback(int32_t, const zeld::WlanScanInfo&) override {
    return ndk::ScopedAStatus::ok();
  }
};

int main() {
  auto callback = ndk::SharedRefBase::make<Callback>();
  std::shared_ptr<zeld::IZeldLbsCallback> same =
      zeld::IZeldLbsCallback::fromBinder(callback->asBinder());
  int32_t version = 0;
  std::string hash;
  if (!same || !same->getInterfaceVersion(&version).isOk() || !same->getInterfaceHash(&hash).isOk())
    return 1;
  std::printf("%s %d %s\n", zeld::IZeldLbsCallback::descriptor, version, hash.c_str());
  return 0;
}
