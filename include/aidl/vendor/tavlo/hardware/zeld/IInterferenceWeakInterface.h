// The IInterferenceWeakInterface interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpInterferenceWeakInterface, its stub base BnInterferenceWeakInterface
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

namespace aidl::vendor::tavlo::hardware::zeld {

class IInterferenceWeakCallback;

class IInterferenceWeakInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IInterferenceWeakInterface> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_registerInterferenceWeakCallback =
      FIRST_CALL_TRANSACTION + 0;

  IInterferenceWeakInterface();
  virtual ~IInterferenceWeakInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IInterferenceWeakInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IInterferenceWeakInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IInterferenceWeakInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IInterferenceWeakInterface>& impl);
  static const std::shared_ptr<IInterferenceWeakInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus registerInterferenceWeakCallback(
      const std::shared_ptr<IInterferenceWeakCallback>& in_iInterferenceWeakCallback) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IInterferenceWeakInterfaceDefault : public IInterferenceWeakInterface {
 public:
  ::ndk::ScopedAStatus registerInterferenceWeakCallback(
      const std::shared_ptr<IInterferenceWeakCallback>& in_iInterferenceWeakCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpInterferenceWeakInterface : public ::ndk::BpCInterface<IInterferenceWeakInterface> {
 public:
  explicit BpInterferenceWeakInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpInterferenceWeakInterface();

  ::ndk::ScopedAStatus registerInterferenceWeakCallback(
      const std::shared_ptr<IInterferenceWeakCallback>& in_iInterferenceWeakCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnInterferenceWeakInterface : public ::ndk::BnCInterface<IInterferenceWeakInterface> {
 public:
  BnInterferenceWeakInterface();
  virtual ~BnInterferenceWeakInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
