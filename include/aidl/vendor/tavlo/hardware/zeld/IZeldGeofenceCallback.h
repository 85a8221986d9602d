// The IZeldGeofenceCallback interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpZeldGeofenceCallback, its stub base BnZeldGeofenceCallback and its
// default implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/GpsConfig.h>
#include <aidl/vendor/tavlo/hardware/zeld/ZdGeofenceSize.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class IZeldGeofenceCallback : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IZeldGeofenceCallback> default_impl;

  // Record IZeldGeofenceCallback.GeofenceResult: fields in wire order, in the record envelope.
  class GeofenceResult {
   public:
    int32_t value1 = 0;
    int32_t value2 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const GeofenceResult& other) const;
    bool operator<(const GeofenceResult& other) const;
    bool operator!=(const GeofenceResult& other) const { return !(*this == other); }
    bool operator>(const GeofenceResult& other) const { return other < *this; }
    bool operator<=(const GeofenceResult& other) const { return !(other < *this); }
    bool operator>=(const GeofenceResult& other) const { return !(*this < other); }
    // "GeofenceResult{field: value, ...}"
    std::string toString() const;
  };

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_geofenceAddResultCb = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_geofenceRemoveResultCb = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_gnssGeofencePauseCb = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_gnssGeofenceResumeCb = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_gnssGeofenceStatusCb = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_gnssGeofenceTransitionCb = FIRST_CALL_TRANSACTION + 5;
  static constexpr uint32_t TRANSACTION_onGetCurrentLocationCb = FIRST_CALL_TRANSACTION + 6;
  static constexpr uint32_t TRANSACTION_onGetGeofenceSizeCb = FIRST_CALL_TRANSACTION + 7;
  static constexpr uint32_t TRANSACTION_onGpsIntervalChangeCb = FIRST_CALL_TRANSACTION + 8;
  static constexpr uint32_t TRANSACTION_setGeofenceChrDataCallback = FIRST_CALL_TRANSACTION + 9;

  IZeldGeofenceCallback();
  virtual ~IZeldGeofenceCallback();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IZeldGeofenceCallback> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IZeldGeofenceCallback>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IZeldGeofenceCallback>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IZeldGeofenceCallback>& impl);
  static const std::shared_ptr<IZeldGeofenceCallback>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) = 0;
  virtual ::ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) = 0;
  virtual ::ndk::ScopedAStatus gnssGeofencePauseCb(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus gnssGeofenceStatusCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) = 0;
  virtual ::ndk::ScopedAStatus gnssGeofenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) = 0;
  virtual ::ndk::ScopedAStatus onGetCurrentLocationCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int64_t in_long3, int64_t in_long4) = 0;
  virtual ::ndk::ScopedAStatus onGetGeofenceSizeCb(const ZdGeofenceSize& in_zdGeofenceSize) = 0;
  virtual ::ndk::ScopedAStatus onGpsIntervalChangeCb(const GpsConfig& in_gpsConfig) = 0;
  virtual ::ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t in_int1, int32_t in_int2,
                                                          const std::string& in_string3) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IZeldGeofenceCallbackDefault : public IZeldGeofenceCallback {
 public:
  ::ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus gnssGeofencePauseCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus gnssGeofenceStatusCb(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ::ndk::ScopedAStatus gnssGeofenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) override;
  ::ndk::ScopedAStatus onGetCurrentLocationCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int64_t in_long3, int64_t in_long4) override;
  ::ndk::ScopedAStatus onGetGeofenceSizeCb(const ZdGeofenceSize& in_zdGeofenceSize) override;
  ::ndk::ScopedAStatus onGpsIntervalChangeCb(const GpsConfig& in_gpsConfig) override;
  ::ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t in_int1, int32_t in_int2,
                                                  const std::string& in_string3) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpZeldGeofenceCallback : public ::ndk::BpCInterface<IZeldGeofenceCallback> {
 public:
  explicit BpZeldGeofenceCallback(const ::ndk::SpAIBinder& binder);
  virtual ~BpZeldGeofenceCallback();

  ::ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus gnssGeofencePauseCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus gnssGeofenceStatusCb(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ::ndk::ScopedAStatus gnssGeofenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) override;
  ::ndk::ScopedAStatus onGetCurrentLocationCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int64_t in_long3, int64_t in_long4) override;
  ::ndk::ScopedAStatus onGetGeofenceSizeCb(const ZdGeofenceSize& in_zdGeofenceSize) override;
  ::ndk::ScopedAStatus onGpsIntervalChangeCb(const GpsConfig& in_gpsConfig) override;
  ::ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t in_int1, int32_t in_int2,
                                                  const std::string& in_string3) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnZeldGeofenceCallback : public ::ndk::BnCInterface<IZeldGeofenceCallback> {
 public:
  BnZeldGeofenceCallback();
  virtual ~BnZeldGeofenceCallback();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
