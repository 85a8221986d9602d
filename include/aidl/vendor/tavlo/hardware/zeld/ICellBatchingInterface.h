// The ICellBatchingInterface interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpCellBatchingInterface, its stub base BnCellBatchingInterface and its
// default implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/CellBatchingRequest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class ICellBatchingCallback;

class ICellBatchingInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<ICellBatchingInterface> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_cellBatchingSwitch = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_flushCellBatching = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_registerCellBatchingCallback = FIRST_CALL_TRANSACTION + 2;

  ICellBatchingInterface();
  virtual ~ICellBatchingInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<ICellBatchingInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<ICellBatchingInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<ICellBatchingInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<ICellBatchingInterface>& impl);
  static const std::shared_ptr<ICellBatchingInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus cellBatchingSwitch(const CellBatchingRequest& in_cellBatchingRequest,
                                                  bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus flushCellBatching(bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus registerCellBatchingCallback(
      const std::shared_ptr<ICellBatchingCallback>& in_iCellBatchingCallback) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class ICellBatchingInterfaceDefault : public ICellBatchingInterface {
 public:
  ::ndk::ScopedAStatus cellBatchingSwitch(const CellBatchingRequest& in_cellBatchingRequest,
                                          bool* _aidl_return) override;
  ::ndk::ScopedAStatus flushCellBatching(bool* _aidl_return) override;
  ::ndk::ScopedAStatus registerCellBatchingCallback(
      const std::shared_ptr<ICellBatchingCallback>& in_iCellBatchingCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpCellBatchingInterface : public ::ndk::BpCInterface<ICellBatchingInterface> {
 public:
  explicit BpCellBatchingInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpCellBatchingInterface();

  ::ndk::ScopedAStatus cellBatchingSwitch(const CellBatchingRequest& in_cellBatchingRequest,
                                          bool* _aidl_return) override;
  ::ndk::ScopedAStatus flushCellBatching(bool* _aidl_return) override;
  ::ndk::ScopedAStatus registerCellBatchingCallback(
      const std::shared_ptr<ICellBatchingCallback>& in_iCellBatchingCallback) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnCellBatchingInterface : public ::ndk::BnCInterface<ICellBatchingInterface> {
 public:
  BnCellBatchingInterface();
  virtual ~BnCellBatchingInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
