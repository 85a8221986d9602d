// The IDiagnosticInterface interface of package vendor.tavlo.hardware.zeld, version 2: the
// interface class, its proxy BpDiagnosticInterface, its stub base BnDiagnosticInterface and its
// default implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/vendor/tavlo/hardware/zeld/DiagnosticRequest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace aidl::vendor::tavlo::hardware::zeld {

class IDiagnosticCallback;

class IDiagnosticInterface : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IDiagnosticInterface> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_registerDiagnosticCallback = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_sendDiagnosticCmd = FIRST_CALL_TRANSACTION + 1;

  IDiagnosticInterface();
  virtual ~IDiagnosticInterface();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IDiagnosticInterface> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel,
                                       const std::shared_ptr<IDiagnosticInterface>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel,
                                        std::shared_ptr<IDiagnosticInterface>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IDiagnosticInterface>& impl);
  static const std::shared_ptr<IDiagnosticInterface>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<IDiagnosticCallback>& in_iDiagnosticCallback) = 0;
  virtual ::ndk::ScopedAStatus sendDiagnosticCmd(const DiagnosticRequest& in_diagnosticRequest,
                                                 bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IDiagnosticInterfaceDefault : public IDiagnosticInterface {
 public:
  ::ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<IDiagnosticCallback>& in_iDiagnosticCallback) override;
  ::ndk::ScopedAStatus sendDiagnosticCmd(const DiagnosticRequest& in_diagnosticRequest,
                                         bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpDiagnosticInterface : public ::ndk::BpCInterface<IDiagnosticInterface> {
 public:
  explicit BpDiagnosticInterface(const ::ndk::SpAIBinder& binder);
  virtual ~BpDiagnosticInterface();

  ::ndk::ScopedAStatus registerDiagnosticCallback(
      const std::shared_ptr<IDiagnosticCallback>& in_iDiagnosticCallback) override;
  ::ndk::ScopedAStatus sendDiagnosticCmd(const DiagnosticRequest& in_diagnosticRequest,
                                         bool* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnDiagnosticInterface : public ::ndk::BnCInterface<IDiagnosticInterface> {
 public:
  BnDiagnosticInterface();
  virtual ~BnDiagnosticInterface();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
