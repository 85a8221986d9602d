// The IGeofenceCallback interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpGeofenceCallback, its stub base BnGeofenceCallback and its default
// implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class IGeofenceCallback : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IGeofenceCallback> default_impl;

  // Record IGeofenceCallback.GeofenceResult: fields in wire order, in the record envelope.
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

  IGeofenceCallback();
  virtual ~IGeofenceCallback();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IGeofenceCallback> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IGeofenceCallback>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IGeofenceCallback>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IGeofenceCallback>& impl);
  static const std::shared_ptr<IGeofenceCallback>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) = 0;
  virtual ::ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IGeofenceCallbackDefault : public IGeofenceCallback {
 public:
  ::ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpGeofenceCallback : public ::ndk::BpCInterface<IGeofenceCallback> {
 public:
  explicit BpGeofenceCallback(const ::ndk::SpAIBinder& binder);
  virtual ~BpGeofenceCallback();

  ::ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<IGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnGeofenceCallback : public ::ndk::BnCInterface<IGeofenceCallback> {
 public:
  BnGeofenceCallback();
  virtual ~BnGeofenceCallback();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
