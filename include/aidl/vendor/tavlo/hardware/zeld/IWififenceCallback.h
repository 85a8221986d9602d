// The IWififenceCallback interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpWififenceCallback, its stub base BnWififenceCallback and its default
// implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/WifiSimilarity.h>
#include <aidl/vendor/tavlo/hardware/zeld/ZdWififenceSize.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class IWififenceCallback : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IWififenceCallback> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_onGetWififenceSizeCb = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_onWififenceAddCb = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_onWififencePauseCb = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_onWififenceRemoveCb = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_onWififenceResumeCb = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_onWififenceStatusCb = FIRST_CALL_TRANSACTION + 5;
  static constexpr uint32_t TRANSACTION_onWififenceTransitionCb = FIRST_CALL_TRANSACTION + 6;
  static constexpr uint32_t TRANSACTION_onWifiFenceSimilarityRpt = FIRST_CALL_TRANSACTION + 7;

  IWififenceCallback();
  virtual ~IWififenceCallback();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IWififenceCallback> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IWififenceCallback>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IWififenceCallback>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IWififenceCallback>& impl);
  static const std::shared_ptr<IWififenceCallback>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus onGetWififenceSizeCb(const ZdWififenceSize& in_zdWififenceSize) = 0;
  virtual ::ndk::ScopedAStatus onWififenceAddCb(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus onWififencePauseCb(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus onWififenceRemoveCb(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus onWififenceResumeCb(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus onWififenceStatusCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) = 0;
  virtual ::ndk::ScopedAStatus onWififenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) = 0;
  virtual ::ndk::ScopedAStatus onWifiFenceSimilarityRpt(
      const std::vector<WifiSimilarity>& in_wifiSimilarity) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IWififenceCallbackDefault : public IWififenceCallback {
 public:
  ::ndk::ScopedAStatus onGetWififenceSizeCb(const ZdWififenceSize& in_zdWififenceSize) override;
  ::ndk::ScopedAStatus onWififenceAddCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififencePauseCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififenceRemoveCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififenceResumeCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififenceStatusCb(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ::ndk::ScopedAStatus onWififenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) override;
  ::ndk::ScopedAStatus onWifiFenceSimilarityRpt(
      const std::vector<WifiSimilarity>& in_wifiSimilarity) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpWififenceCallback : public ::ndk::BpCInterface<IWififenceCallback> {
 public:
  explicit BpWififenceCallback(const ::ndk::SpAIBinder& binder);
  virtual ~BpWififenceCallback();

  ::ndk::ScopedAStatus onGetWififenceSizeCb(const ZdWififenceSize& in_zdWififenceSize) override;
  ::ndk::ScopedAStatus onWififenceAddCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififencePauseCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififenceRemoveCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififenceResumeCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onWififenceStatusCb(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ::ndk::ScopedAStatus onWififenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) override;
  ::ndk::ScopedAStatus onWifiFenceSimilarityRpt(
      const std::vector<WifiSimilarity>& in_wifiSimilarity) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnWififenceCallback : public ::ndk::BnCInterface<IWififenceCallback> {
 public:
  BnWififenceCallback();
  virtual ~BnWififenceCallback();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
