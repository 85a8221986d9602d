// Identity and object model shared by every interface of the package.
//
// Each interface has a binder class, registered when the library is loaded, whose transaction
// callback is the interface's dispatch function; a local object (a subclass of Bn<Name>) gets a
// binder of that class on demand, a binder from elsewhere becomes a Bp<Name> proxy. References
// travel as one strong binder, null allowed both ways.
//
// An interface's generated source states its method table and then the members that every
// interface shares, each forwarding to the templates below (members of a class cannot be defined
// by a template); the proxy's and the default implementation's method bodies are one line each.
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

// Stored atomically, as proxies on other threads load it atomically for their fallback calls.
template <typename Interface>
[[nodiscard]] bool setDefaultImpl(const std::shared_ptr<Interface>& impl) {
  if (!impl) return false;
  std::atomic_store(&Interface::default_impl, impl);
  return true;
}

// What a default implementation answers for every method the peer does not know.
[[nodiscard]] inline ndk::ScopedAStatus unknownTransaction() {
  return ndk::ScopedAStatus::fromStatus(STATUS_UNKNOWN_TRANSACTION);
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
