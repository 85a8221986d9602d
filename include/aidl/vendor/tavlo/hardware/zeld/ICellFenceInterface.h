// The ICellFenceInterface interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpCellFenceInterface, its stub base BnCellFenceInterface and its default
// implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/CellFenceAddData.h>
#include <aidl/vendor/tavlo/hardware/zeld/CellFenceDownData.h>
#include <aidl/vendor/tavlo/hardware/zeld/CellFenceStatus.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class ICellFenceCallback;

class ICellFenceInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<ICellFenceInterface> default_impl;

  // Carried as its int32 value; the package names no enumerators, any value passes.
  enum class CellFenceSwitchStatus : int32_t {};

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_addCellFence = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_cellTrajectorySwitch = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_getCellfenceSize = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_injectGnssFenceResult = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_operCellFence = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_registerCellFenceCallback = FIRST_CALL_TRANSACTION + 5;
  static constexpr uint32_t TRANSACTION_requestTrajectory = FIRST_CALL_TRANSACTION + 6;

  ICellFenceInterface();
  virtual ~ICellFenceInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<ICellFenceInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<ICellFenceInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<ICellFenceInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<ICellFenceInterface>& impl);
  static const std::shared_ptr<ICellFenceInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus addCellFence(
      int32_t in_int1, const std::vector<CellFenceAddData>& in_cellFenceAddData2) = 0;
  virtual ::ndk::ScopedAStatus cellTrajectorySwitch(
      ICellFenceInterface::CellFenceSwitchStatus in_cellFenceSwitchStatus, bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getCellfenceSize() = 0;
  virtual ::ndk::ScopedAStatus injectGnssFenceResult(
      const std::vector<CellFenceStatus>& in_cellFenceStatus, bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus operCellFence(int32_t in_int1,
                                             const CellFenceDownData& in_cellFenceDownData2) = 0;
  virtual ::ndk::ScopedAStatus registerCellFenceCallback(
      const std::shared_ptr<ICellFenceCallback>& in_iCellFenceCallback) = 0;
  virtual ::ndk::ScopedAStatus requestTrajectory(bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class ICellFenceInterfaceDefault : public ICellFenceInterface {
 public:
  ::ndk::ScopedAStatus addCellFence(
      int32_t in_int1, const std::vector<CellFenceAddData>& in_cellFenceAddData2) override;
  ::ndk::ScopedAStatus cellTrajectorySwitch(
      ICellFenceInterface::CellFenceSwitchStatus in_cellFenceSwitchStatus,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus getCellfenceSize() override;
  ::ndk::ScopedAStatus injectGnssFenceResult(const std::vector<CellFenceStatus>& in_cellFenceStatus,
                                             bool* _aidl_return) override;
  ::ndk::ScopedAStatus operCellFence(int32_t in_int1,
                                     const CellFenceDownData& in_cellFenceDownData2) override;
  ::ndk::ScopedAStatus registerCellFenceCallback(
      const std::shared_ptr<ICellFenceCallback>& in_iCellFenceCallback) override;
  ::ndk::ScopedAStatus requestTrajectory(bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpCellFenceInterface : public ::ndk::BpCInterface<ICellFenceInterface> {
 public:
  explicit BpCellFenceInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpCellFenceInterface();

  ::ndk::ScopedAStatus addCellFence(
      int32_t in_int1, const std::vector<CellFenceAddData>& in_cellFenceAddData2) override;
  ::ndk::ScopedAStatus cellTrajectorySwitch(
      ICellFenceInterface::CellFenceSwitchStatus in_cellFenceSwitchStatus,
      bool* _aidl_return) override;
  ::ndk::ScopedAStatus getCellfenceSize() override;
  ::ndk::ScopedAStatus injectGnssFenceResult(const std::vector<CellFenceStatus>& in_cellFenceStatus,
                                             bool* _aidl_return) override;
  ::ndk::ScopedAStatus operCellFence(int32_t in_int1,
                                     const CellFenceDownData& in_cellFenceDownData2) override;
  ::ndk::ScopedAStatus registerCellFenceCallback(
      const std::shared_ptr<ICellFenceCallback>& in_iCellFenceCallback) override;
  ::ndk::ScopedAStatus requestTrajectory(bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnCellFenceInterface : public ::ndk::BnCInterface<ICellFenceInterface> {
 public:
  BnCellFenceInterface();
  virtual ~BnCellFenceInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
