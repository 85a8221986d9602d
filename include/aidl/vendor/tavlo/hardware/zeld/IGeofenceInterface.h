// The IGeofenceInterface interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpGeofenceInterface, its stub base BnGeofenceInterface and its default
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

class IGeofenceCallback;

class IGeofenceInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IGeofenceInterface> default_impl;

  // Record IGeofenceInterface.Point: fields in wire order, in the record envelope.
  class Point {
   public:
    double value1 = 0.0;
    double value2 = 0.0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const Point& other) const;
    bool operator<(const Point& other) const;
    bool operator!=(const Point& other) const { return !(*this == other); }
    bool operator>(const Point& other) const { return other < *this; }
    bool operator<=(const Point& other) const { return !(other < *this); }
    bool operator>=(const Point& other) const { return !(*this < other); }
    // "Point{field: value, ...}"
    std::string toString() const;
  };

  // Record IGeofenceInterface.GeofenceRequest: fields in wire order, in the record envelope.
  class GeofenceRequest {
   public:
    int32_t value1 = 0;
    IGeofenceInterface::Point point;
    double value3 = 0.0;
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t value8 = 0;
    int32_t value9 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const GeofenceRequest& other) const;
    bool operator<(const GeofenceRequest& other) const;
    bool operator!=(const GeofenceRequest& other) const { return !(*this == other); }
    bool operator>(const GeofenceRequest& other) const { return other < *this; }
    bool operator<=(const GeofenceRequest& other) const { return !(other < *this); }
    bool operator>=(const GeofenceRequest& other) const { return !(*this < other); }
    // "GeofenceRequest{field: value, ...}"
    std::string toString() const;
  };

  // Record IGeofenceInterface.GeofencePolygonRequest: fields in wire order, in the record envelope.
  class GeofencePolygonRequest {
   public:
    int32_t value1 = 0;
    std::vector<IGeofenceInterface::Point> points;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t value8 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const GeofencePolygonRequest& other) const;
    bool operator<(const GeofencePolygonRequest& other) const;
    bool operator!=(const GeofencePolygonRequest& other) const { return !(*this == other); }
    bool operator>(const GeofencePolygonRequest& other) const { return other < *this; }
    bool operator<=(const GeofencePolygonRequest& other) const { return !(other < *this); }
    bool operator>=(const GeofencePolygonRequest& other) const { return !(*this < other); }
    // "GeofencePolygonRequest{field: value, ...}"
    std::string toString() const;
  };

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_addGeofences = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_addPolygonGeofences = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_getGeofenceStatus = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_removeGeofences = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_setGeofenceCallback = FIRST_CALL_TRANSACTION + 4;

  IGeofenceInterface();
  virtual ~IGeofenceInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IGeofenceInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IGeofenceInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IGeofenceInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IGeofenceInterface>& impl);
  static const std::shared_ptr<IGeofenceInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus addGeofences(
      const std::vector<IGeofenceInterface::GeofenceRequest>& in_geofenceRequest) = 0;
  virtual ::ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<IGeofenceInterface::GeofencePolygonRequest>& in_geofencePolygonRequest) = 0;
  virtual ::ndk::ScopedAStatus getGeofenceStatus(int32_t in_int, int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& in_int) = 0;
  virtual ::ndk::ScopedAStatus setGeofenceCallback(
      const std::shared_ptr<IGeofenceCallback>& in_iGeofenceCallback) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IGeofenceInterfaceDefault : public IGeofenceInterface {
 public:
  ::ndk::ScopedAStatus addGeofences(
      const std::vector<IGeofenceInterface::GeofenceRequest>& in_geofenceRequest) override;
  ::ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<IGeofenceInterface::GeofencePolygonRequest>& in_geofencePolygonRequest)
      override;
  ::ndk::ScopedAStatus getGeofenceStatus(int32_t in_int, int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& in_int) override;
  ::ndk::ScopedAStatus setGeofenceCallback(
      const std::shared_ptr<IGeofenceCallback>& in_iGeofenceCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpGeofenceInterface : public ::ndk::BpCInterface<IGeofenceInterface> {
 public:
  explicit BpGeofenceInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpGeofenceInterface();

  ::ndk::ScopedAStatus addGeofences(
      const std::vector<IGeofenceInterface::GeofenceRequest>& in_geofenceRequest) override;
  ::ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<IGeofenceInterface::GeofencePolygonRequest>& in_geofencePolygonRequest)
      override;
  ::ndk::ScopedAStatus getGeofenceStatus(int32_t in_int, int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& in_int) override;
  ::ndk::ScopedAStatus setGeofenceCallback(
      const std::shared_ptr<IGeofenceCallback>& in_iGeofenceCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnGeofenceInterface : public ::ndk::BnCInterface<IGeofenceInterface> {
 public:
  BnGeofenceInterface();
  virtual ~BnGeofenceInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
