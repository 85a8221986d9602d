#include <zeld/testing/fuzz_service.h>

#include "local_services.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

namespace {

// Bounds that keep one input's run short and its memory small.
constexpr size_t kMaxTargets = 64;       // binders fuzzed in turn
constexpr size_t kMaxArrayLength = 8;    // elements of a generated array
constexpr size_t kMaxStringLength = 64;  // bytes of a generated string

struct Target {
  ndk::SpAIBinder binder;
  const catalog::Interface* interface;
};

// The interface of the package whose class `binder` takes, or null. A local object of a class of
// its own with one of the package's descriptors (a service that sees each transaction before the
// stub, as zeldd's do) takes no other class; its own class writes the same interface token, so it
// is called through it.
const catalog::Interface* interfaceOf(AIBinder* binder) {
  for (const catalog::Interface& interface : catalog::interfaces()) {
    if (interface.associate(binder)) return &interface;
  }
  const AIBinder_Class* own = AIBinder_isRemote(binder) ? nullptr : AIBinder_getClass(binder);
  return own == nullptr ? nullptr : catalog::findInterface(AIBinder_Class_getDescriptor(own));
}

class Fuzzer {
 public:
  explicit Fuzzer(FuzzedDataProvider& provider) : provider_(provider) {}

  void add(ndk::SpAIBinder binder) {
    if (binder.get() == nullptr || targets_.size() >= kMaxTargets) return;
    for (const Target& known : targets_) {
      if (known.binder.get() == binder.get()) return;
    }
    const catalog::Interface* interface = interfaceOf(binder.get());
    if (interface != nullptr) targets_.push_back({std::move(binder), interface});
  }

  void run() {
    for (size_t calls = 0;
         calls < kMaxFuzzedCalls && !targets_.empty() && provider_.remaining_bytes() > 0; ++calls) {
      const Target& target =
          targets_[provider_.ConsumeIntegralInRange<size_t>(0, targets_.size() - 1)];
      callOnce(target.binder, *target.interface);
    }
  }

 private:
  void callOnce(const ndk::SpAIBinder& binder, const catalog::Interface& interface) {
    const uint8_t shape = provider_.ConsumeIntegral<uint8_t>();
    if (shape < 8 || interface.methods.empty()) {
      sendRaw(binder.get(), provider_.ConsumeIntegral<uint32_t>(), 0, interface.methods.size());
      return;
    }
    const catalog::Method& method = interface.methods[provider_.ConsumeIntegralInRange<size_t>(
        0, interface.methods.size() - 1)];
    std::vector<catalog::Value> values;
    for (const catalog::Type* type : method.arguments) values.push_back(valueOf(*type));
    if (shape < 32) {
      // Cut short after some arguments, then stray words.
      sendRaw(binder.get(), method.code, method.flags,
              provider_.ConsumeIntegralInRange<size_t>(0, values.size()), &method, &values);
      return;
    }
    catalog::Value result;
    if (method.call(binder.get(), values, &result).isOk() && method.result != nullptr) {
      collectBinders(*method.result, result);
    }
  }

  // A transaction of `code` with the first `kept` arguments of `method` (if any), then a few
  // words from the input; its reply is not read.
  void sendRaw(AIBinder* binder, uint32_t code, binder_flags_t flags, size_t kept,
               const catalog::Method* method = nullptr,
               const std::vector<catalog::Value>* values = nullptr) {
    ndk::ScopedAParcel request;
    if (AIBinder_prepareTransaction(binder, request.getR()) != STATUS_OK) return;
    for (size_t i = 0; method != nullptr && i < kept && i < values->size(); ++i) {
      if (method->arguments[i]->write(request.get(), (*values)[i]) != STATUS_OK) return;
    }
    const size_t words = provider_.ConsumeIntegralInRange<size_t>(0, 4);
    for (size_t i = 0; i < words; ++i) {
      if (AParcel_writeInt32(request.get(), provider_.ConsumeIntegral<int32_t>()) != STATUS_OK)
        return;
    }
    ndk::ScopedAParcel reply;
    (void)AIBinder_transact(binder, code, request.getR(), reply.getR(),
                            flags != 0 ? flags : FLAG_PRIVATE_VENDOR);  // any outcome will do
  }

  catalog::Value valueOf(const catalog::Type& type) {
    catalog::Value value;
    switch (type.kind) {
      case catalog::Kind::kInt:
      case catalog::Kind::kEnum:
        value.integer = provider_.ConsumeIntegral<int32_t>();
        break;
      case catalog::Kind::kLong:
        value.integer = provider_.ConsumeIntegral<int64_t>();
        break;
      case catalog::Kind::kByte:
        value.integer = provider_.ConsumeIntegralInRange<int64_t>(-128, 127);
        break;
      case catalog::Kind::kChar:
        value.integer = provider_.ConsumeIntegral<uint16_t>();
        break;
      case catalog::Kind::kFloat:
        value.real = provider_.ConsumeFloatingPoint<float>();
        break;
      case catalog::Kind::kDouble:
        value.real = provider_.ConsumeFloatingPoint<double>();
        break;
      case catalog::Kind::kBoolean:
        value.boolean = provider_.ConsumeBool();
        break;
      case catalog::Kind::kString:
        value.text = provider_.ConsumeRandomLengthString(kMaxStringLength);
        break;
      case catalog::Kind::kArray: {
        const size_t length = provider_.ConsumeIntegralInRange<size_t>(0, kMaxArrayLength);
        for (size_t i = 0; i < length; ++i) value.items.push_back(valueOf(*type.element));
        break;
      }
      case catalog::Kind::kFixedArray:
        for (size_t i = 0; i < type.fixedLength; ++i) value.items.push_back(valueOf(*type.element));
        break;
      case catalog::Kind::kRecord:
        for (const catalog::Field& field : type.fields) value.items.push_back(valueOf(*field.type));
        break;
      case catalog::Kind::kInterface:
        value.binder = referenceOf(type);
        break;
    }
    return value;
  }

  // Null, a new local object of the interface, or a binder already reached (of any interface).
  ndk::SpAIBinder referenceOf(const catalog::Type& type) {
    switch (provider_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        return ndk::SpAIBinder();
      case 1:
        if (!targets_.empty()) {
          return targets_[provider_.ConsumeIntegralInRange<size_t>(0, targets_.size() - 1)].binder;
        }
        return ndk::SpAIBinder();
      default: {
        std::shared_ptr<ndk::ICInterface> local =
            fuzzing::makeLocalService(type.descriptor.c_str());
        return local ? local->asBinder() : ndk::SpAIBinder();
      }
    }
  }

  void collectBinders(const catalog::Type& type, const catalog::Value& value) {
    if (type.kind == catalog::Kind::kInterface) add(value.binder);
    if (type.element != nullptr) {
      for (const catalog::Value& item : value.items) collectBinders(*type.element, item);
    }
    for (size_t i = 0; i < type.fields.size() && i < value.items.size(); ++i) {
      collectBinders(*type.fields[i].type, value.items[i]);
    }
  }

  FuzzedDataProvider& provider_;
  std::vector<Target> targets_;
};

}  // namespace

void fuzzService(AIBinder* service, FuzzedDataProvider& provider) {
  Fuzzer fuzzer(provider);
  AIBinder_incStrong(service);
  fuzzer.add(ndk::SpAIBinder(service));
  fuzzer.run();
}

}  // namespace aidl::vendor::tavlo::hardware::zeld
