// The object behind every proxy of proxy_test.cpp: one class with a call that adds one to an
// int32, a call that answers a new object of the class marked with the stability level it is
// given (ABINDER_HOST_STABILITY_*), and a dump callback that writes "dump" and its arguments into
// the descriptor it is given. The in-process peer serves it in the test itself, proxy_test_peer in
// a child process.
#pragma once

#include <android/binder_host.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>
#include <unistd.h>

#include <string>

namespace proxy_test {

inline constexpr char kDescriptor[] = "test.proxy.IAddOne";
inline constexpr transaction_code_t kAddOne = FIRST_CALL_TRANSACTION;
inline constexpr transaction_code_t kNewMarked = FIRST_CALL_TRANSACTION + 1;

inline const AIBinder_Class* objectClass();
// A new object (one strong reference for the caller).
inline AIBinder* newObject() { return AIBinder_new(objectClass(), nullptr); }

// kNewMarked: a new object marked `stability`.
inline binder_status_t answerMarked(int32_t stability, AParcel* out) {
  AIBinder* object = newObject();
  switch (stability) {
    case ABINDER_HOST_STABILITY_VENDOR:
      AIBinder_markVendorStability(object);
      break;
    case ABINDER_HOST_STABILITY_SYSTEM:
      AIBinder_markSystemStability(object);
      break;
    case ABINDER_HOST_STABILITY_VINTF:
      AIBinder_markVintfStability(object);
      break;
    default:
      AIBinder_decStrong(object);
      return STATUS_BAD_VALUE;
  }
  const binder_status_t status = AParcel_writeStrongBinder(out, object);
  AIBinder_decStrong(object);
  return status;
}

// What the dump callback writes for `args`.
inline std::string dumpText(const char** args, uint32_t numArgs) {
  std::string text = "dump";
  for (uint32_t i = 0; i < numArgs; ++i) text += std::string(" ") + args[i];
  return text + "\n";
}

inline const AIBinder_Class* objectClass() {
  static AIBinder_Class* const clazz = [] {
    AIBinder_Class* defined = AIBinder_Class_define(
        kDescriptor, [](void* args) { return args; }, [](void*) {},
        [](AIBinder*, transaction_code_t code, const AParcel* in, AParcel* out) -> binder_status_t {
          int32_t value = 0;
          if (code != kAddOne && code != kNewMarked) return STATUS_UNKNOWN_TRANSACTION;
          if (binder_status_t status = AParcel_readInt32(in, &value); status != STATUS_OK) {
            return status;
          }
          if (code == kNewMarked) return answerMarked(value, out);
          return AParcel_writeInt32(out, value + 1);
        });
    AIBinder_Class_setOnDump(
        defined, [](AIBinder*, int fd, const char** args, uint32_t numArgs) -> binder_status_t {
          const std::string text = dumpText(args, numArgs);
          return ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())
                     ? STATUS_OK
                     : STATUS_UNKNOWN_ERROR;
        });
    return defined;
  }();
  return clazz;
}

}  // namespace proxy_test
