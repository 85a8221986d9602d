// A two-method interface and a small record for the compile-failure tests: each test source
// states the probe's method table or a record's field list with one mistake, and the build must
// stop at that mistake with one static_assert. well_formed.cpp states them correctly.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>
#include <zeld/transaction_log.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "bindings/interface.h"
#include "bindings/record.h"

// The type of notify's argument; a failing source may name one with no wire form instead.
#ifndef PROBE_NOTIFY_ARGUMENT
#define PROBE_NOTIFY_ARGUMENT std::string
#endif

// What BpProbe::ping's body passes on; a failing source may pass its arguments wrongly instead.
#ifndef PROBE_PING_ARGUMENTS
#define PROBE_PING_ARGUMENTS in_value, _aidl_return
#endif

namespace aidl::vendor::tavlo::hardware::zeld {

using ProbeText = PROBE_NOTIFY_ARGUMENT;

class IProbe : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IProbe> default_impl;

  static constexpr uint32_t TRANSACTION_ping = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_notify = FIRST_CALL_TRANSACTION + 1;

  IProbe();
  virtual ~IProbe();

  static std::shared_ptr<IProbe> fromBinder(const ::ndk::SpAIBinder& binder);
  static binder_status_t writeToParcel(AParcel* parcel, const std::shared_ptr<IProbe>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel, std::shared_ptr<IProbe>* instance);
  static bool setDefaultImpl(const std::shared_ptr<IProbe>& impl);
  static const std::shared_ptr<IProbe>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus ping(int32_t in_value, bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus notify(const ProbeText& in_text) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

class IProbeDefault : public IProbe {
 public:
  ::ndk::ScopedAStatus ping(int32_t in_value, bool* _aidl_return) override;
  ::ndk::ScopedAStatus notify(const ProbeText& in_text) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

class BpProbe : public ::ndk::BpCInterface<IProbe> {
 public:
  explicit BpProbe(const ::ndk::SpAIBinder& binder);
  virtual ~BpProbe();

  ::ndk::ScopedAStatus ping(int32_t in_value, bool* _aidl_return) override;
  ::ndk::ScopedAStatus notify(const ProbeText& in_text) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  static ::aidl::vendor::tavlo::hardware::zeld::TransactionLogFunction logFunc;
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

class BnProbe : public ::ndk::BnCInterface<IProbe> {
 public:
  BnProbe();
  virtual ~BnProbe();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;
  static ::aidl::vendor::tavlo::hardware::zeld::TransactionLogFunction logFunc;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

// value3 has no wire form (the package has no unsigned types); only the failing source lists it.
struct ProbeRecord {
  int32_t value1 = 0;
  std::string value2;
  uint32_t value3 = 0;
  static const char* descriptor;
  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;
  bool operator==(const ProbeRecord& other) const;
  bool operator<(const ProbeRecord& other) const;
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld

// The members of the probe that hold the table's checks, from the table `kMethods` that the
// including source states, as the generator writes them for an interface of the package (the
// code order, the stub's dispatch, the catalog's description and the proxy's bodies).
#define PROBE_MEMBERS                                                                      \
  const char* IProbe::descriptor = "vendor.tavlo.hardware.zeld.IProbe";                    \
  namespace {                                                                              \
  [[maybe_unused]] constexpr bool kCodesInOrder =                                          \
      bindings::checkCodeOrder<bindings::FirstOutOfOrder<kMethods>::type>();               \
  binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in, \
                             AParcel* out) {                                               \
    return bindings::dispatch<IProbe, BnProbe, kMethods>(binder, code, in, out);           \
  }                                                                                        \
  AIBinder_Class* const binderClass =                                                      \
      ::ndk::ICInterface::defineClass(IProbe::descriptor, onTransact);                     \
  }                                                                                        \
  template <>                                                                              \
  const catalog::Interface& bindings::interfaceDescription<IProbe>() {                     \
    static const catalog::Interface description{                                           \
        IProbe::descriptor, bindings::typeNameFromDescriptor(IProbe::descriptor),          \
        bindings::describeMethods(kMethods), &bindings::typeOf<std::shared_ptr<IProbe>>(), \
        [](AIBinder* binder) {                                                             \
          return binder != nullptr && AIBinder_associateClass(binder, binderClass);        \
        }};                                                                                \
    return description;                                                                    \
  }                                                                                        \
  ::ndk::ScopedAStatus BpProbe::ping(int32_t in_value, bool* _aidl_return) {               \
    return Proxy::call<&Self::ping>(*this, PROBE_PING_ARGUMENTS);                          \
  }                                                                                        \
  ::ndk::ScopedAStatus BpProbe::notify(const ProbeText& in_text) {                         \
    return Proxy::call<&Self::notify>(*this, in_text);                                     \
  }                                                                                        \
  ::ndk::ScopedAStatus IProbeDefault::ping(int32_t, bool*) {                               \
    return bindings::unknownTransaction();                                                 \
  }                                                                                        \
  ::ndk::ScopedAStatus IProbeDefault::notify(const ProbeText&) {                           \
    return bindings::unknownTransaction();                                                 \
  }
