// The IInterferenceWeakCallback interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpInterferenceWeakCallback, its stub base BnInterferenceWeakCallback
// and its default implementation.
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

class IInterferenceWeakCallback : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IInterferenceWeakCallback> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_reportInterferenceDectect = FIRST_CALL_TRANSACTION + 0;

  // Record InterferenceDectectResult: fields in wire order, read and written in the record
  // envelope (int32 size, then the fields).
  class InterferenceDectectResult {
   public:
    int8_t value1 = 0;
    int8_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;
    int32_t value6 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const InterferenceDectectResult& other) const;
    bool operator<(const InterferenceDectectResult& other) const;
    bool operator!=(const InterferenceDectectResult& other) const { return !(*this == other); }
    bool operator>(const InterferenceDectectResult& other) const { return other < *this; }
    bool operator<=(const InterferenceDectectResult& other) const { return !(other < *this); }
    bool operator>=(const InterferenceDectectResult& other) const { return !(*this < other); }
    // "InterferenceDectectResult{field: value, ...}"
    std::string toString() const;
  };

  IInterferenceWeakCallback();
  virtual ~IInterferenceWeakCallback();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IInterferenceWeakCallback> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IInterferenceWeakCallback>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IInterferenceWeakCallback>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IInterferenceWeakCallback>& impl);
  static const std::shared_ptr<IInterferenceWeakCallback>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus reportInterferenceDectect(
      const InterferenceDectectResult& in_interferenceDectectResult) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IInterferenceWeakCallbackDefault : public IInterferenceWeakCallback {
 public:
  ::ndk::ScopedAStatus reportInterferenceDectect(
      const InterferenceDectectResult& in_interferenceDectectResult) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpInterferenceWeakCallback : public ::ndk::BpCInterface<IInterferenceWeakCallback> {
 public:
  explicit BpInterferenceWeakCallback(const ::ndk::SpAIBinder& binder);
  virtual ~BpInterferenceWeakCallback();

  ::ndk::ScopedAStatus reportInterferenceDectect(
      const InterferenceDectectResult& in_interferenceDectectResult) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnInterferenceWeakCallback : public ::ndk::BnCInterface<IInterferenceWeakCallback> {
 public:
  BnInterferenceWeakCallback();
  virtual ~BnInterferenceWeakCallback();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
