// The IZeldLbsCallback interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpZeldLbsCallback, its stub base BnZeldLbsCallback and its default
// implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/FlpCellInfo.h>
#include <aidl/vendor/tavlo/hardware/zeld/FlpWifiInfo.h>
#include <aidl/vendor/tavlo/hardware/zeld/WlanScanInfo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class IZeldLbsCallback : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IZeldLbsCallback> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_arStatusCallback = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_gpsStateCallback = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_onRequestNLPLocation = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_onSendExcept2Lbs = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_quickTtffCommandCallback = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_setChrDataCallback = FIRST_CALL_TRANSACTION + 5;
  static constexpr uint32_t TRANSACTION_wifiCommandCallback = FIRST_CALL_TRANSACTION + 6;
  static constexpr uint32_t TRANSACTION_wlanScanCommandCallback = FIRST_CALL_TRANSACTION + 7;

  IZeldLbsCallback();
  virtual ~IZeldLbsCallback();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IZeldLbsCallback> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IZeldLbsCallback>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IZeldLbsCallback>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IZeldLbsCallback>& impl);
  static const std::shared_ptr<IZeldLbsCallback>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus arStatusCallback(int64_t in_long1, int32_t in_int2, int32_t in_int3,
                                                int32_t in_int4) = 0;
  virtual ::ndk::ScopedAStatus gpsStateCallback(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus onRequestNLPLocation(
      const std::vector<FlpWifiInfo>& in_flpWifiInfo1,
      const std::vector<FlpCellInfo>& in_flpCellInfo2) = 0;
  virtual ::ndk::ScopedAStatus onSendExcept2Lbs(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus quickTtffCommandCallback(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus setChrDataCallback(int32_t in_int1, int32_t in_int2,
                                                  const std::string& in_string3) = 0;
  virtual ::ndk::ScopedAStatus wifiCommandCallback(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus wlanScanCommandCallback(int32_t in_int1,
                                                       const WlanScanInfo& in_wlanScanInfo2) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IZeldLbsCallbackDefault : public IZeldLbsCallback {
 public:
  ::ndk::ScopedAStatus arStatusCallback(int64_t in_long1, int32_t in_int2, int32_t in_int3,
                                        int32_t in_int4) override;
  ::ndk::ScopedAStatus gpsStateCallback(int32_t in_int) override;
  ::ndk::ScopedAStatus onRequestNLPLocation(
      const std::vector<FlpWifiInfo>& in_flpWifiInfo1,
      const std::vector<FlpCellInfo>& in_flpCellInfo2) override;
  ::ndk::ScopedAStatus onSendExcept2Lbs(int32_t in_int) override;
  ::ndk::ScopedAStatus quickTtffCommandCallback(int32_t in_int) override;
  ::ndk::ScopedAStatus setChrDataCallback(int32_t in_int1, int32_t in_int2,
                                          const std::string& in_string3) override;
  ::ndk::ScopedAStatus wifiCommandCallback(int32_t in_int) override;
  ::ndk::ScopedAStatus wlanScanCommandCallback(int32_t in_int1,
                                               const WlanScanInfo& in_wlanScanInfo2) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpZeldLbsCallback : public ::ndk::BpCInterface<IZeldLbsCallback> {
 public:
  explicit BpZeldLbsCallback(const ::ndk::SpAIBinder& binder);
  virtual ~BpZeldLbsCallback();

  ::ndk::ScopedAStatus arStatusCallback(int64_t in_long1, int32_t in_int2, int32_t in_int3,
                                        int32_t in_int4) override;
  ::ndk::ScopedAStatus gpsStateCallback(int32_t in_int) override;
  ::ndk::ScopedAStatus onRequestNLPLocation(
      const std::vector<FlpWifiInfo>& in_flpWifiInfo1,
      const std::vector<FlpCellInfo>& in_flpCellInfo2) override;
  ::ndk::ScopedAStatus onSendExcept2Lbs(int32_t in_int) override;
  ::ndk::ScopedAStatus quickTtffCommandCallback(int32_t in_int) override;
  ::ndk::ScopedAStatus setChrDataCallback(int32_t in_int1, int32_t in_int2,
                                          const std::string& in_string3) override;
  ::ndk::ScopedAStatus wifiCommandCallback(int32_t in_int) override;
  ::ndk::ScopedAStatus wlanScanCommandCallback(int32_t in_int1,
                                               const WlanScanInfo& in_wlanScanInfo2) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnZeldLbsCallback : public ::ndk::BnCInterface<IZeldLbsCallback> {
 public:
  BnZeldLbsCallback();
  virtual ~BnZeldLbsCallback();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
