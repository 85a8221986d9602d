// The IWififenceInterface interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpWififenceInterface, its stub base BnWififenceInterface and its default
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

class IWififenceCallback;

class IWififenceInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IWififenceInterface> default_impl;

  // Record IWififenceInterface.WifiFenceRequest: fields in wire order, in the record envelope.
  class WifiFenceRequest {
   public:
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    std::vector<uint8_t> value4;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const WifiFenceRequest& other) const;
    bool operator<(const WifiFenceRequest& other) const;
    bool operator!=(const WifiFenceRequest& other) const { return !(*this == other); }
    bool operator>(const WifiFenceRequest& other) const { return other < *this; }
    bool operator<=(const WifiFenceRequest& other) const { return !(other < *this); }
    bool operator>=(const WifiFenceRequest& other) const { return !(*this < other); }
    // "WifiFenceRequest{field: value, ...}"
    std::string toString() const;
  };

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_addWifiFence = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_getWififenceSize = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_getWififenceState = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_pauseWififence = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_removeWififences = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_resumeWififence = FIRST_CALL_TRANSACTION + 5;
  static constexpr uint32_t TRANSACTION_setWififenceCallback = FIRST_CALL_TRANSACTION + 6;

  IWififenceInterface();
  virtual ~IWififenceInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IWififenceInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IWififenceInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IWififenceInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IWififenceInterface>& impl);
  static const std::shared_ptr<IWififenceInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus addWifiFence(
      int32_t in_int1,
      const std::vector<IWififenceInterface::WifiFenceRequest>& in_wifiFenceRequest2) = 0;
  virtual ::ndk::ScopedAStatus getWififenceSize() = 0;
  virtual ::ndk::ScopedAStatus getWififenceState(int32_t in_int, int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus pauseWififence(int32_t in_int1,
                                              const std::vector<int32_t>& in_int2) = 0;
  virtual ::ndk::ScopedAStatus removeWififences(int32_t in_int1,
                                                const std::vector<int32_t>& in_int2) = 0;
  virtual ::ndk::ScopedAStatus resumeWififence(int32_t in_int1,
                                               const std::vector<int32_t>& in_int2) = 0;
  virtual ::ndk::ScopedAStatus setWififenceCallback(
      const std::shared_ptr<IWififenceCallback>& in_iWififenceCallback) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IWififenceInterfaceDefault : public IWififenceInterface {
 public:
  ::ndk::ScopedAStatus addWifiFence(
      int32_t in_int1,
      const std::vector<IWififenceInterface::WifiFenceRequest>& in_wifiFenceRequest2) override;
  ::ndk::ScopedAStatus getWififenceSize() override;
  ::ndk::ScopedAStatus getWififenceState(int32_t in_int, int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus pauseWififence(int32_t in_int1,
                                      const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus removeWififences(int32_t in_int1,
                                        const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus resumeWififence(int32_t in_int1,
                                       const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus setWififenceCallback(
      const std::shared_ptr<IWififenceCallback>& in_iWififenceCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpWififenceInterface : public ::ndk::BpCInterface<IWififenceInterface> {
 public:
  explicit BpWififenceInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpWififenceInterface();

  ::ndk::ScopedAStatus addWifiFence(
      int32_t in_int1,
      const std::vector<IWififenceInterface::WifiFenceRequest>& in_wifiFenceRequest2) override;
  ::ndk::ScopedAStatus getWififenceSize() override;
  ::ndk::ScopedAStatus getWififenceState(int32_t in_int, int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus pauseWififence(int32_t in_int1,
                                      const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus removeWififences(int32_t in_int1,
                                        const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus resumeWififence(int32_t in_int1,
                                       const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus setWififenceCallback(
      const std::shared_ptr<IWififenceCallback>& in_iWififenceCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnWififenceInterface : public ::ndk::BnCInterface<IWififenceInterface> {
 public:
  BnWififenceInterface();
  virtual ~BnWififenceInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
