// The IRemoteVehicleInterface interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpRemoteVehicleInterface, its stub base BnRemoteVehicleInterface and
// its default implementation.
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

class IRemoteVehicleCallback;

class IRemoteVehicleInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IRemoteVehicleInterface> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_registerRemoteVehicleCallback = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_sendMsgToPhone = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_sendRemoteGnssLocation = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_sendRemoteSensorData = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_sendRemoteVehicleData = FIRST_CALL_TRANSACTION + 4;

  // Record RemoteGnssLocation: fields in wire order, read and written in the record envelope (int32
  // size, then the fields).
  class RemoteGnssLocation {
   public:
    int32_t value1 = 0;
    int32_t value2 = 0;
    float value3 = 0.0f;
    int32_t value4 = 0;
    float value5 = 0.0f;
    int32_t value6 = 0;
    int32_t value7 = 0;
    int32_t value8 = 0;
    float value9 = 0.0f;
    float value10 = 0.0f;
    float value11 = 0.0f;
    int32_t value12 = 0;
    int32_t value13 = 0;
    float value14 = 0.0f;
    float value15 = 0.0f;
    float value16 = 0.0f;
    int32_t value17 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const RemoteGnssLocation& other) const;
    bool operator<(const RemoteGnssLocation& other) const;
    bool operator!=(const RemoteGnssLocation& other) const { return !(*this == other); }
    bool operator>(const RemoteGnssLocation& other) const { return other < *this; }
    bool operator<=(const RemoteGnssLocation& other) const { return !(other < *this); }
    bool operator>=(const RemoteGnssLocation& other) const { return !(*this < other); }
    // "RemoteGnssLocation{field: value, ...}"
    std::string toString() const;
  };

  // Record RemoteSensorData: fields in wire order, read and written in the record envelope (int32
  // size, then the fields).
  class RemoteSensorData {
   public:
    int32_t value1 = 0;
    int32_t value2 = 0;
    float value3 = 0.0f;
    float value4 = 0.0f;
    float value5 = 0.0f;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const RemoteSensorData& other) const;
    bool operator<(const RemoteSensorData& other) const;
    bool operator!=(const RemoteSensorData& other) const { return !(*this == other); }
    bool operator>(const RemoteSensorData& other) const { return other < *this; }
    bool operator<=(const RemoteSensorData& other) const { return !(other < *this); }
    bool operator>=(const RemoteSensorData& other) const { return !(*this < other); }
    // "RemoteSensorData{field: value, ...}"
    std::string toString() const;
  };

  // Record RemoteVehicleData: fields in wire order, read and written in the record envelope (int32
  // size, then the fields).
  class RemoteVehicleData {
   public:
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    float value4 = 0.0f;
    float value5 = 0.0f;
    float value6 = 0.0f;
    float value7 = 0.0f;
    float value8 = 0.0f;
    float value9 = 0.0f;
    int32_t value10 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const RemoteVehicleData& other) const;
    bool operator<(const RemoteVehicleData& other) const;
    bool operator!=(const RemoteVehicleData& other) const { return !(*this == other); }
    bool operator>(const RemoteVehicleData& other) const { return other < *this; }
    bool operator<=(const RemoteVehicleData& other) const { return !(other < *this); }
    bool operator>=(const RemoteVehicleData& other) const { return !(*this < other); }
    // "RemoteVehicleData{field: value, ...}"
    std::string toString() const;
  };

  IRemoteVehicleInterface();
  virtual ~IRemoteVehicleInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IRemoteVehicleInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IRemoteVehicleInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IRemoteVehicleInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IRemoteVehicleInterface>& impl);
  static const std::shared_ptr<IRemoteVehicleInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus registerRemoteVehicleCallback(
      const std::shared_ptr<IRemoteVehicleCallback>& in_iRemoteVehicleCallback) = 0;
  virtual ::ndk::ScopedAStatus sendMsgToPhone(const std::string& in_string) = 0;
  virtual ::ndk::ScopedAStatus sendRemoteGnssLocation(
      const RemoteGnssLocation& in_remoteGnssLocation) = 0;
  virtual ::ndk::ScopedAStatus sendRemoteSensorData(
      int32_t in_int1, int32_t in_int2,
      const std::vector<RemoteSensorData>& in_remoteSensorData3) = 0;
  virtual ::ndk::ScopedAStatus sendRemoteVehicleData(
      const std::vector<RemoteVehicleData>& in_remoteVehicleData) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IRemoteVehicleInterfaceDefault : public IRemoteVehicleInterface {
 public:
  ::ndk::ScopedAStatus registerRemoteVehicleCallback(
      const std::shared_ptr<IRemoteVehicleCallback>& in_iRemoteVehicleCallback) override;
  ::ndk::ScopedAStatus sendMsgToPhone(const std::string& in_string) override;
  ::ndk::ScopedAStatus sendRemoteGnssLocation(
      const RemoteGnssLocation& in_remoteGnssLocation) override;
  ::ndk::ScopedAStatus sendRemoteSensorData(
      int32_t in_int1, int32_t in_int2,
      const std::vector<RemoteSensorData>& in_remoteSensorData3) override;
  ::ndk::ScopedAStatus sendRemoteVehicleData(
      const std::vector<RemoteVehicleData>& in_remoteVehicleData) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpRemoteVehicleInterface : public ::ndk::BpCInterface<IRemoteVehicleInterface> {
 public:
  explicit BpRemoteVehicleInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpRemoteVehicleInterface();

  ::ndk::ScopedAStatus registerRemoteVehicleCallback(
      const std::shared_ptr<IRemoteVehicleCallback>& in_iRemoteVehicleCallback) override;
  ::ndk::ScopedAStatus sendMsgToPhone(const std::string& in_string) override;
  ::ndk::ScopedAStatus sendRemoteGnssLocation(
      const RemoteGnssLocation& in_remoteGnssLocation) override;
  ::ndk::ScopedAStatus sendRemoteSensorData(
      int32_t in_int1, int32_t in_int2,
      const std::vector<RemoteSensorData>& in_remoteSensorData3) override;
  ::ndk::ScopedAStatus sendRemoteVehicleData(
      const std::vector<RemoteVehicleData>& in_remoteVehicleData) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnRemoteVehicleInterface : public ::ndk::BnCInterface<IRemoteVehicleInterface> {
 public:
  BnRemoteVehicleInterface();
  virtual ~BnRemoteVehicleInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
