// How zeldd's objects are served, so that the fault table (faults.h) sees every call first.
//
// `makeServed<Impl>(...)` makes an Impl (a subclass of a Bn class) whose binder is of a class of
// zeldd's own, with the same descriptor. Its dispatch asks the fault table about the transaction
// (exit-after, the version query under as-version), and a call that the table lets through goes
// on to the library's dispatch of the Impl wrapped in its generated fault delegator
// (generated/fault_delegators.h), whose methods ask the table about their own faults before they
// forward to the Impl. The call is handed on through a binder of the delegator made for it, its
// arguments and reply read and written again with the library's codec (so that a call over RPC
// binder crosses too). That inner call stays in this thread, so the implementation sees the
// caller's pid and uid as usual.
//
// The outer binder is there for the version query alone: the library's stub answers it from the
// interface's constant without asking the object, so no delegator can answer another version.
// Its calls cannot be handed on as bytes either: a call over RPC binder carries its binders as
// the session's addresses, which a request to a local binder cannot hold.
#pragma once

#include "faults.h"
#include "generated/fault_delegators.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>

#include <memory>
#include <utility>

namespace zeldd {

namespace detail {

// Hands a call on to `inner` (a local binder of the interface's own class): the request's
// arguments as they came, the reply as the library's dispatch wrote it. `method` (null for a
// code of no method) reads and writes them again where the bytes cannot be copied.
binder_status_t forwardCall(AIBinder* inner, const catalog::Method* method, transaction_code_t code,
                            binder_flags_t flags, const AParcel* in, AParcel* out);

}  // namespace detail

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
    const catalog::Method* method = described->method(code);
    return Faults::instance().dispatch(*described, code, out, [&] {
      ndk::SpAIBinder inner =
          withFaults(self->template ref<Impl>(), Faults::instance())->asBinder();
      const binder_flags_t flags =
          method != nullptr ? method->flags : static_cast<binder_flags_t>(FLAG_PRIVATE_VENDOR);
      return detail::forwardCall(inner.get(), method, code, flags, in, out);
    });
  }
};

// An Impl served through the fault table; `Impl` is zeldd's implementation of one interface.
template <typename Impl, typename... Args>
std::shared_ptr<Impl> makeServed(Args&&... args) {
  return ndk::SharedRefBase::make<Served<Impl>>(std::forward<Args>(args)...);
}

}  // namespace zeldd
