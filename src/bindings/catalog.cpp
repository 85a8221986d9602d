#include "bindings/catalog.h"

#include "generated/package_interfaces.h"

#include "bindings/interface.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace aidl::vendor::tavlo::hardware::zeld {

namespace bindings {

// Each interface's description is defined by its interface's source; the list
// (ZELD_EACH_INTERFACE, generated with the sources) declares each of those specialisations, then
// names it in kInterfaceDescriptions, which is what keeps it in a static link. Records need no
// list: they are found through the methods' types.
#define ZELD_DECLARE_DESCRIPTION(I) \
  template <>                       \
  const catalog::Interface& interfaceDescription<I>();
ZELD_EACH_INTERFACE(ZELD_DECLARE_DESCRIPTION)
#undef ZELD_DECLARE_DESCRIPTION

namespace {

constexpr std::string_view kPackagePrefix = "vendor.tavlo.hardware.zeld.";
constexpr std::string_view kGnssPrefix = "android.hardware.gnss.";

using Describe = const catalog::Interface& (*)();
#define ZELD_NAME_DESCRIPTION(I) interfaceDescription<I>,
const Describe kInterfaceDescriptions[] = {ZELD_EACH_INTERFACE(ZELD_NAME_DESCRIPTION)};
#undef ZELD_NAME_DESCRIPTION
#undef ZELD_EACH_INTERFACE

}  // namespace

std::string typeNameFromDescriptor(const char* descriptor) {
  std::string_view name = descriptor;
  for (std::string_view prefix : {kPackagePrefix, kGnssPrefix}) {
    if (name.substr(0, prefix.size()) == prefix) return std::string(name.substr(prefix.size()));
  }
  return std::string(name);
}

std::string statusText(const AStatus* status) {
  if (AStatus_isOk(status)) return "ok";
  const char* description = AStatus_getDescription(status);
  std::string text = description != nullptr ? description : "error";
  AStatus_deleteDescription(description);
  return text;
}

binder_status_t readBinderValue(const AParcel* parcel, catalog::Value* value) {
  ndk::SpAIBinder binder;
  binder_status_t status = AParcel_readStrongBinder(parcel, binder.getR());
  if (status != STATUS_OK) return status;
  *value = catalog::Value{};
  value->binder = std::move(binder);
  return STATUS_OK;
}

binder_status_t writeBinderValue(AParcel* parcel, const catalog::Value& value) {
  return AParcel_writeStrongBinder(parcel, value.binder.get());
}

}  // namespace bindings

namespace catalog {

Value defaultValue(const Type& type) {
  Value value;
  if (type.kind == Kind::kFixedArray)
    value.items.assign(type.fixedLength, defaultValue(*type.element));
  for (const Field& f : type.fields) value.items.push_back(defaultValue(*f.type));
  return value;
}

binder_status_t Method::writeArguments(AParcel* request, const std::vector<Value>& values) const {
  if (values.size() != arguments.size()) return STATUS_BAD_VALUE;
  for (size_t i = 0; i < arguments.size(); ++i) {
    binder_status_t status = arguments[i]->write(request, values[i]);
    if (status != STATUS_OK) return status;
  }
  return STATUS_OK;
}

binder_status_t Method::readArguments(const AParcel* request, std::vector<Value>* values) const {
  values->clear();
  for (const Type* type : arguments) {
    Value value;
    binder_status_t status = type->read(request, &value);
    if (status != STATUS_OK) return status;
    values->push_back(std::move(value));
  }
  return STATUS_OK;
}

binder_status_t Method::readReply(const AParcel* reply, ndk::ScopedAStatus* status,
                                  Value* resultValue) const {
  binder_status_t read = AParcel_readStatusHeader(reply, status->getR());
  if (read != STATUS_OK) return read;
  if (result == nullptr || !status->isOk()) return STATUS_OK;
  return result->read(reply, resultValue);
}

ndk::ScopedAStatus Method::call(AIBinder* binder, const std::vector<Value>& values,
                                Value* resultValue) const {
  ndk::ScopedAParcel request;
  binder_status_t status = AIBinder_prepareTransaction(binder, request.getR());
  if (status != STATUS_OK) return ndk::ScopedAStatus::fromStatus(status);
  status = writeArguments(request.get(), values);
  if (status != STATUS_OK) return ndk::ScopedAStatus::fromStatus(status);
  ndk::ScopedAParcel reply;
  status = AIBinder_transact(binder, code, request.getR(), reply.getR(), flags);
  if (status != STATUS_OK) return ndk::ScopedAStatus::fromStatus(status);
  if (oneway) return ndk::ScopedAStatus::ok();
  ndk::ScopedAStatus remote;
  Value value;
  status = readReply(reply.get(), &remote, &value);
  if (status != STATUS_OK) return ndk::ScopedAStatus::fromStatus(status);
  if (remote.isOk() && result != nullptr) *resultValue = std::move(value);
  return remote;
}

const Method* Interface::method(uint32_t wanted) const {
  for (const Method& m : methods) {
    if (m.code == wanted) return &m;
  }
  return nullptr;
}

const Method* Interface::method(std::string_view wanted) const {
  for (const Method& m : methods) {
    if (wanted == m.name) return &m;
  }
  return nullptr;
}

const std::vector<Interface>& interfaces() {
  static const std::vector<Interface> all = [] {
    std::vector<Interface> list;
    for (bindings::Describe describe : bindings::kInterfaceDescriptions) list.push_back(describe());
    std::sort(list.begin(), list.end(),
              [](const Interface& a, const Interface& b) { return a.name < b.name; });
    return list;
  }();
  return all;
}

const Interface* findInterface(std::string_view descriptorOrName) {
  for (const Interface& i : interfaces()) {
    if (i.descriptor == descriptorOrName || i.name == descriptorOrName) return &i;
  }
  return nullptr;
}

namespace {

void collectRecords(const Type* type, std::set<const Type*>* seen, std::vector<const Type*>* out) {
  if (type == nullptr) return;
  if (type->element != nullptr) collectRecords(type->element, seen, out);
  if (type->kind != Kind::kRecord || !seen->insert(type).second) return;
  out->push_back(type);
  for (const Field& f : type->fields) collectRecords(f.type, seen, out);
}

}  // namespace

const std::vector<const Type*>& records() {
  static const std::vector<const Type*> all = [] {
    std::set<const Type*> seen;
    std::vector<const Type*> list;
    for (const Interface& i : interfaces()) {
      for (const Method& m : i.methods) {
        for (const Type* argument : m.arguments) collectRecords(argument, &seen, &list);
        collectRecords(m.result, &seen, &list);
      }
    }
    std::sort(list.begin(), list.end(),
              [](const Type* a, const Type* b) { return a->name < b->name; });
    return list;
  }();
  return all;
}

int32_t packageVersion() { return IZeldLbs::version; }
const char* packageHash() { return bindings::kPackageHash; }

}  // namespace catalog
}  // namespace aidl::vendor::tavlo::hardware::zeld
