// The IFlpLocationBatchingInterface interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpFlpLocationBatchingInterface, its stub base
// BnFlpLocationBatchingInterface and its default implementation.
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

class IFlpLocationBatchingCallback;

class IFlpLocationBatchingInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IFlpLocationBatchingInterface> default_impl;

  // Record IFlpLocationBatchingInterface.FlpOptions: fields in wire order, in the record envelope.
  class FlpOptions {
   public:
    int64_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    int32_t value4 = 0;
    int32_t value5 = 0;

    static const char* descriptor;

    binder_status_t readFromParcel(const AParcel* parcel);
    binder_status_t writeToParcel(AParcel* parcel) const;

    bool operator==(const FlpOptions& other) const;
    bool operator<(const FlpOptions& other) const;
    bool operator!=(const FlpOptions& other) const { return !(*this == other); }
    bool operator>(const FlpOptions& other) const { return other < *this; }
    bool operator<=(const FlpOptions& other) const { return !(other < *this); }
    bool operator>=(const FlpOptions& other) const { return !(*this < other); }
    // "FlpOptions{field: value, ...}"
    std::string toString() const;
  };

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_cleanup = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_flush = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_getBatchSize = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_init = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_start = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_stop = FIRST_CALL_TRANSACTION + 5;

  IFlpLocationBatchingInterface();
  virtual ~IFlpLocationBatchingInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IFlpLocationBatchingInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(
      AParcel* parcel, const std::shared_ptr<IFlpLocationBatchingInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IFlpLocationBatchingInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IFlpLocationBatchingInterface>& impl);
  static const std::shared_ptr<IFlpLocationBatchingInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus cleanup() = 0;
  virtual ::ndk::ScopedAStatus flush() = 0;
  virtual ::ndk::ScopedAStatus getBatchSize(char16_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus init(
      const std::shared_ptr<IFlpLocationBatchingCallback>& in_iFlpLocationBatchingCallback,
      bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus start(const IFlpLocationBatchingInterface::FlpOptions& in_flpOptions,
                                     bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus stop(bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IFlpLocationBatchingInterfaceDefault : public IFlpLocationBatchingInterface {
 public:
  ::ndk::ScopedAStatus cleanup() override;
  ::ndk::ScopedAStatus flush() override;
  ::ndk::ScopedAStatus getBatchSize(char16_t* _aidl_return) override;
  ::ndk::ScopedAStatus init(
      const std::shared_ptr<IFlpLocationBatchingCallback>& in_iFlpLocationBatchingCallback,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus start(const IFlpLocationBatchingInterface::FlpOptions& in_flpOptions,
                             bool* _aidl_return) override;
  ::ndk::ScopedAStatus stop(bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpFlpLocationBatchingInterface : public ::ndk::BpCInterface<IFlpLocationBatchingInterface> {
 public:
  explicit BpFlpLocationBatchingInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpFlpLocationBatchingInterface();

  ::ndk::ScopedAStatus cleanup() override;
  ::ndk::ScopedAStatus flush() override;
  ::ndk::ScopedAStatus getBatchSize(char16_t* _aidl_return) override;
  ::ndk::ScopedAStatus init(
      const std::shared_ptr<IFlpLocationBatchingCallback>& in_iFlpLocationBatchingCallback,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus start(const IFlpLocationBatchingInterface::FlpOptions& in_flpOptions,
                             bool* _aidl_return) override;
  ::ndk::ScopedAStatus stop(bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnFlpLocationBatchingInterface : public ::ndk::BnCInterface<IFlpLocationBatchingInterface> {
 public:
  BnFlpLocationBatchingInterface();
  virtual ~BnFlpLocationBatchingInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
