// The IGnssBatchingInterface interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpGnssBatchingInterface, its stub base BnGnssBatchingInterface and its
// default implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class IGnssBatchingInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IGnssBatchingInterface> default_impl;

  // Record IGnssBatchingInterface.FlpBatchOpts: fields in wire order, in the record envelope.
  class FlpBatchOpts {
   public:
    double value1 = 0.0;
    int8_t value2 = 0;
    int8_t value3 = 0;
    int64_t value4 = 0;
    float value5 = 0.0f;
    int32_t value6 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const FlpBatchOpts& other) const;
    bool operator<(const FlpBatchOpts& other) const;
    bool operator!=(const FlpBatchOpts& other) const { return !(*this == other); }
    bool operator>(const FlpBatchOpts& other) const { return other < *this; }
    bool operator<=(const FlpBatchOpts& other) const { return !(other < *this); }
    bool operator>=(const FlpBatchOpts& other) const { return !(*this < other); }
    // "FlpBatchOpts{field: value, ...}"
    std::string toString() const;
  };

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_getBatchedLocation = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_injectLocation = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_sendGnssStatus = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_startBatching = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_stopBatching = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_updateBatchingOptions = FIRST_CALL_TRANSACTION + 5;

  IGnssBatchingInterface();
  virtual ~IGnssBatchingInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IGnssBatchingInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IGnssBatchingInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IGnssBatchingInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IGnssBatchingInterface>& impl);
  static const std::shared_ptr<IGnssBatchingInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus getBatchedLocation(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus injectLocation(
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation, bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus sendGnssStatus(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus startBatching(
      int32_t in_int1, const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
      bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus stopBatching(int32_t in_int, bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus updateBatchingOptions(
      int32_t in_int1, const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
      bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IGnssBatchingInterfaceDefault : public IGnssBatchingInterface {
 public:
  ::ndk::ScopedAStatus getBatchedLocation(int32_t in_int) override;
  ::ndk::ScopedAStatus injectLocation(
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus sendGnssStatus(int32_t in_int) override;
  ::ndk::ScopedAStatus startBatching(int32_t in_int1,
                                     const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
                                     bool* _aidl_return) override;
  ::ndk::ScopedAStatus stopBatching(int32_t in_int, bool* _aidl_return) override;
  ::ndk::ScopedAStatus updateBatchingOptions(
      int32_t in_int1, const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpGnssBatchingInterface : public ::ndk::BpCInterface<IGnssBatchingInterface> {
 public:
  explicit BpGnssBatchingInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpGnssBatchingInterface();

  ::ndk::ScopedAStatus getBatchedLocation(int32_t in_int) override;
  ::ndk::ScopedAStatus injectLocation(
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus sendGnssStatus(int32_t in_int) override;
  ::ndk::ScopedAStatus startBatching(int32_t in_int1,
                                     const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
                                     bool* _aidl_return) override;
  ::ndk::ScopedAStatus stopBatching(int32_t in_int, bool* _aidl_return) override;
  ::ndk::ScopedAStatus updateBatchingOptions(
      int32_t in_int1, const IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnGnssBatchingInterface : public ::ndk::BnCInterface<IGnssBatchingInterface> {
 public:
  BnGnssBatchingInterface();
  virtual ~BnGnssBatchingInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
