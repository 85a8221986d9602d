// How zeldd's objects are served, so that the fault table (faults.h) sees every call first.
//
// `makeServed<Impl>(...)` makes an Impl (a subclass of a Bn class) whose binder is of a class of
// zeldd's own, with the same descriptor. Its dispatch asks the fault table about the transaction
// (exit-after, the version query under as-version), and a call that the table lets through is
// handed on, its parcels as they came (AIBinderHost_serveOn), to the library's dispatch of the
// Impl wrapped in its generated fault delegator (generated/fault_delegators.h), whose methods ask
// the table about their own faults before they forward to the Impl. Nothing is decoded twice, and
// the call stays in this thread, so the implementation sees the caller's pid and uid as usual.
//
// The outer binder is there for the version query alone: the library's stub answers it from the
// interface's constant without asking the object, so no delegator can answer another version.
#pragma once

#include "faults.h"
#include "generated/fault_delegators.h"

#include <android/binder_auto_utils.h>
#include <android/binder_host.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>

#include <memory>
#include <utility>

namespace zeldd {

template <typename Impl>
class Served final : public Impl {
 public:
  template <typename... Args>
  explicit Served(Args&&... args) : Impl(std::forward<Args>(args)...) {}

 protected:
  ndk::SpAIBinder createBinder() override {
    static AIBinder_Class* const faultClass =
        ndk::ICInterface::defineClass(Impl::descriptor, &Served::onTransact);
    ndk::SpAIBinder binder(AIBinder_new(faultClass, static_cast<ndk::ICInterface*>(this)));
    if (binder.get() != nullptr) AIBinder_markVintfStability(binder.get());
    return binder;
  }

 private:
  static binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                    AParcel* out) {
    static const catalog::Interface* const described = catalog::findInterface(Impl::descriptor);
    // Held for the whole call, as the library's dispatch holds its object.
    std::shared_ptr<Served> self =
        std::static_pointer_cast<Served>(ndk::ICInterface::asInterface(binder));
    if (self == nullptr || described == nullptr) return STATUS_DEAD_OBJECT;
    return Faults::instance().dispatch(*described, code, out, [&] {
      ndk::SpAIBinder inner =
          withFaults(self->template ref<Impl>(), Faults::instance())->asBinder();
      return AIBinderHost_serveOn(inner.get(), code, in, out);
    });
  }
};

// An Impl served through the fault table; `Impl` is zeldd's implementation of one interface.
template <typename Impl, typename... Args>
std::shared_ptr<Impl> makeServed(Args&&... args) {
  return ndk::SharedRefBase::make<Served<Impl>>(std::forward<Args>(args)...);
}

}  // namespace zeldd
