// The ICellFenceCallback interface of package vendor.tavlo.hardware.zeld, version 2: the interface
// class, its proxy BpCellFenceCallback, its stub base BnCellFenceCallback and its default
// implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/CellFenceStatus.h>
#include <aidl/vendor/tavlo/hardware/zeld/CellTrajectoryData.h>
#include <aidl/vendor/tavlo/hardware/zeld/ZdCellfenceSize.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class ICellFenceCallback : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<ICellFenceCallback> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_onCellFenceChanged = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_onCellTrajectoryChanged = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_onCellfenceAdd = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_onCellfenceOper = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_onGetCellfenceSizeCb = FIRST_CALL_TRANSACTION + 4;

  ICellFenceCallback();
  virtual ~ICellFenceCallback();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<ICellFenceCallback> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<ICellFenceCallback>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<ICellFenceCallback>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<ICellFenceCallback>& impl);
  static const std::shared_ptr<ICellFenceCallback>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus onCellFenceChanged(
      const std::vector<CellFenceStatus>& in_cellFenceStatus) = 0;
  virtual ::ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<CellTrajectoryData>& in_cellTrajectoryData) = 0;
  virtual ::ndk::ScopedAStatus onCellfenceAdd(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus onCellfenceOper(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus onGetCellfenceSizeCb(const ZdCellfenceSize& in_zdCellfenceSize) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class ICellFenceCallbackDefault : public ICellFenceCallback {
 public:
  ::ndk::ScopedAStatus onCellFenceChanged(
      const std::vector<CellFenceStatus>& in_cellFenceStatus) override;
  ::ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<CellTrajectoryData>& in_cellTrajectoryData) override;
  ::ndk::ScopedAStatus onCellfenceAdd(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onCellfenceOper(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onGetCellfenceSizeCb(const ZdCellfenceSize& in_zdCellfenceSize) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpCellFenceCallback : public ::ndk::BpCInterface<ICellFenceCallback> {
 public:
  explicit BpCellFenceCallback(const ::ndk::SpAIBinder& binder);
  virtual ~BpCellFenceCallback();

  ::ndk::ScopedAStatus onCellFenceChanged(
      const std::vector<CellFenceStatus>& in_cellFenceStatus) override;
  ::ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<CellTrajectoryData>& in_cellTrajectoryData) override;
  ::ndk::ScopedAStatus onCellfenceAdd(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onCellfenceOper(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus onGetCellfenceSizeCb(const ZdCellfenceSize& in_zdCellfenceSize) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnCellFenceCallback : public ::ndk::BnCInterface<ICellFenceCallback> {
 public:
  BnCellFenceCallback();
  virtual ~BnCellFenceCallback();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
