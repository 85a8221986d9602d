// The object behind every proxy of proxy_test.cpp: one class with a call that adds one to an
// int32 and a dump callback that writes "dump" and its arguments into the descriptor it is given.
// The in-process peer serves it in the test itself, proxy_test_peer in a child process.
#pragma once

#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <unistd.h>

#include <string>

namespace proxy_test {

inline constexpr char kDescriptor[] = "test.proxy.IAddOne";
inline constexpr transaction_code_t kAddOne = FIRST_CALL_TRANSACTION;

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
          if (code != kAddOne) return STATUS_UNKNOWN_TRANSACTION;
          if (binder_status_t status = AParcel_readInt32(in, &value); status != STATUS_OK) {
            return status;
          }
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

// A new object (one strong reference for the caller).
inline AIBinder* newObject() { return AIBinder_new(objectClass(), nullptr); }

}  // namespace proxy_test
