// Identity and object model shared by every interface of the package.
//
// Each interface has a binder class, registered when the library is loaded, whose transaction
// callback is the interface's dispatch function; a local object (a subclass of Bn<Name>) gets a
// binder of that class on demand, a binder from elsewhere becomes a Bp<Name> proxy. References
// travel as one strong binder, null allowed both ways.
//
// An interface's source states its method table and then `ZELD_INTERFACE_MEMBERS(...)`, which
// defines the members that every interface shares by forwarding to the templates below; the
// proxy's and the default implementation's method bodies are one line each.
#pragma once

#include "bindings/catalog.h"
#include "bindings/method.h"
#include "bindings/proxy.h"
#include "bindings/stub.h"
#include "generated/package_hash.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>
#include <android/binder_status.h>

#include <memory>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// A new binder of `clazz` whose user data keeps `object` alive, marked stable across partitions.
[[nodiscard]] inline ndk::SpAIBinder createBinder(AIBinder_Class* clazz, ndk::ICInterface* object) {
  ndk::SpAIBinder binder(AIBinder_new(clazz, static_cast<void*>(object)));
  if (binder.get() != nullptr) AIBinder_markVintfStability(binder.get());
  return binder;
}

// The local object behind `binder`, or a new proxy; empty for a null binder or another class.
template <typename Interface, typename Bp>
std::shared_ptr<Interface> fromBinder(AIBinder_Class* clazz, const ndk::SpAIBinder& binder) {
  if (!AIBinder_associateClass(binder.get(), clazz)) return nullptr;
  if (std::shared_ptr<ndk::ICInterface> local = ndk::ICInterface::asInterface(binder.get())) {
    return std::static_pointer_cast<Interface>(local);
  }
  return ndk::SharedRefBase::make<Bp>(binder);
}

template <typename Interface>
[[nodiscard]] binder_status_t writeReference(AParcel* parcel,
                                             const std::shared_ptr<Interface>& instance) {
  return AParcel_writeStrongBinder(parcel, instance ? instance->asBinder().get() : nullptr);
}

template <typename Interface>
[[nodiscard]] binder_status_t readReference(const AParcel* parcel,
                                            std::shared_ptr<Interface>* instance) {
  ndk::SpAIBinder binder;
  binder_status_t status = AParcel_readStrongBinder(parcel, binder.getR());
  if (status != STATUS_OK) return status;
  *instance = Interface::fromBinder(binder);
  return STATUS_OK;
}

template <typename Interface>
[[nodiscard]] bool setDefaultImpl(const std::shared_ptr<Interface>& impl) {
  if (!impl) return false;
  Interface::default_impl = impl;
  return true;
}

// What a default implementation answers for every method the peer does not know.
[[nodiscard]] inline ndk::ScopedAStatus unknownTransaction() {
  return ndk::ScopedAStatus::fromStatus(STATUS_UNKNOWN_TRANSACTION);
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings

// Defines the members shared by every interface: identity, binder class and dispatch, the
// stub's final meta methods, the proxy's constructor and cached meta methods, and the default
// implementation's meta methods. `METHODS` is the interface's method table. (Members of a class
// cannot be defined by a template; each line only forwards to the templates above.)
#define ZELD_INTERFACE_MEMBERS(I, BP, BN, DEFAULT, METHODS)                                        \
  [[maybe_unused]] static constexpr bool codesCheckedInOrder =                                     \
      ::aidl::vendor::tavlo::hardware::zeld::bindings::checkCodeOrder<                             \
          ::aidl::vendor::tavlo::hardware::zeld::bindings::FirstOutOfOrder<METHODS>::type>();      \
  static binder_status_t _aidl_vendor_tavlo_hardware_zeld_##I##_onTransact(                        \
      AIBinder* binder, transaction_code_t code, const AParcel* in, AParcel* out) {                \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::dispatch<I, BN, METHODS>(binder, code, \
                                                                                     in, out);     \
  }                                                                                                \
  const char* I::descriptor = "vendor.tavlo.hardware.zeld." #I;                                    \
  /* Defined at load; the class layer also sets the dump and shell-command callbacks on a class */ \
  /* it got. A null class leaves the interface unable to hand out binders. */                      \
  static AIBinder_Class* const binderClass = ::ndk::ICInterface::defineClass(                      \
      I::descriptor, _aidl_vendor_tavlo_hardware_zeld_##I##_onTransact);                           \
  template <>                                                                                      \
  const ::aidl::vendor::tavlo::hardware::zeld::catalog::Interface&                                 \
  aidl::vendor::tavlo::hardware::zeld::bindings::interfaceDescription<I>() {                       \
    static const ::aidl::vendor::tavlo::hardware::zeld::catalog::Interface description{            \
        I::descriptor,                                                                             \
        ::aidl::vendor::tavlo::hardware::zeld::bindings::typeNameFromDescriptor(I::descriptor),    \
        ::aidl::vendor::tavlo::hardware::zeld::bindings::describeMethods(METHODS),                 \
        &::aidl::vendor::tavlo::hardware::zeld::bindings::typeOf<std::shared_ptr<I>>(),            \
        [](AIBinder* binder) {                                                                     \
          return binder != nullptr && AIBinder_associateClass(binder, binderClass);                \
        }};                                                                                        \
    return description;                                                                            \
  }                                                                                                \
  const std::string I::hash = ::aidl::vendor::tavlo::hardware::zeld::bindings::kPackageHash;       \
  std::shared_ptr<I> I::default_impl;                                                              \
  I::I() = default;                                                                                \
  I::~I() = default;                                                                               \
  std::shared_ptr<I> I::fromBinder(const ::ndk::SpAIBinder& binder) {                              \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::fromBinder<I, BP>(binderClass,         \
                                                                              binder);             \
  }                                                                                                \
  binder_status_t I::writeToParcel(AParcel* parcel, const std::shared_ptr<I>& instance) {          \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::writeReference(parcel, instance);      \
  }                                                                                                \
  binder_status_t I::readFromParcel(const AParcel* parcel, std::shared_ptr<I>* instance) {         \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::readReference(parcel, instance);       \
  }                                                                                                \
  bool I::setDefaultImpl(const std::shared_ptr<I>& impl) {                                         \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::setDefaultImpl(impl);                  \
  }                                                                                                \
  const std::shared_ptr<I>& I::getDefaultImpl() { return default_impl; }                           \
  ::aidl::vendor::tavlo::hardware::zeld::TransactionLogFunction BP::logFunc;                       \
  ::aidl::vendor::tavlo::hardware::zeld::TransactionLogFunction BN::logFunc;                       \
  BN::BN() = default;                                                                              \
  BN::~BN() = default;                                                                             \
  ::ndk::SpAIBinder BN::createBinder() {                                                           \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::createBinder(binderClass, this);       \
  }                                                                                                \
  ::ndk::ScopedAStatus BN::getInterfaceVersion(int32_t* _aidl_return) {                            \
    *_aidl_return = I::version;                                                                    \
    return ::ndk::ScopedAStatus::ok();                                                             \
  }                                                                                                \
  ::ndk::ScopedAStatus BN::getInterfaceHash(std::string* _aidl_return) {                           \
    *_aidl_return = I::hash;                                                                       \
    return ::ndk::ScopedAStatus::ok();                                                             \
  }                                                                                                \
  BP::BP(const ::ndk::SpAIBinder& binder) : BpCInterface(binder) {}                                \
  BP::~BP() = default;                                                                             \
  ::ndk::ScopedAStatus BP::getInterfaceVersion(int32_t* _aidl_return) {                            \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::Proxy<BP, METHODS>::interfaceVersion<  \
        I>(*this, _aidl_return);                                                                   \
  }                                                                                                \
  ::ndk::ScopedAStatus BP::getInterfaceHash(std::string* _aidl_return) {                           \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::Proxy<BP, METHODS>::interfaceHash<I>(  \
        *this, _aidl_return);                                                                      \
  }                                                                                                \
  ::ndk::ScopedAStatus DEFAULT::getInterfaceVersion(int32_t* _aidl_return) {                       \
    *_aidl_return = 0;                                                                             \
    return ::ndk::ScopedAStatus::ok();                                                             \
  }                                                                                                \
  ::ndk::ScopedAStatus DEFAULT::getInterfaceHash(std::string* _aidl_return) {                      \
    *_aidl_return = "";                                                                            \
    return ::ndk::ScopedAStatus::ok();                                                             \
  }                                                                                                \
  ::ndk::SpAIBinder DEFAULT::asBinder() { return ::ndk::SpAIBinder(); }                            \
  bool DEFAULT::isRemote() { return false; }
