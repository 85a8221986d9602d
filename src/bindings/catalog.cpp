#include "bindings/catalog.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include "bindings/interface.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace aidl::vendor::tavlo::hardware::zeld {

namespace bindings {
namespace {

constexpr std::string_view kPackagePrefix = "vendor.tavlo.hardware.zeld.";
constexpr std::string_view kGnssPrefix = "android.hardware.gnss.";

// The package's interfaces, one call each: each description is defined by its interface's source,
// so naming it here is what keeps it in a static link. Records need no list: they are found
// through the methods' types.
using Describe = const catalog::Interface& (*)();
const Describe kInterfaceDescriptions[] = {
    interfaceDescription<ICellBatchingCallback>,
    interfaceDescription<ICellBatchingInterface>,
    interfaceDescription<ICellFenceCallback>,
    interfaceDescription<ICellFenceInterface>,
    interfaceDescription<IDiagnosticCallback>,
    interfaceDescription<IDiagnosticInterface>,
    interfaceDescription<IFlpLocationBatchingCallback>,
    interfaceDescription<IFlpLocationBatchingInterface>,
    interfaceDescription<IGeofenceCallback>,
    interfaceDescription<IGeofenceInterface>,
    interfaceDescription<IGnssBatchingInterface>,
    interfaceDescription<IGnssEEData>,
    interfaceDescription<IGnssEEDataCallback>,
    interfaceDescription<IInterferenceWeakCallback>,
    interfaceDescription<IInterferenceWeakInterface>,
    interfaceDescription<IMMCallback>,
    interfaceDescription<IMMInterface>,
    interfaceDescription<IOfflineDbCallback>,
    interfaceDescription<IOfflineDbInterface>,
    interfaceDescription<IPDRCallback>,
    interfaceDescription<IPDRInterface>,
    interfaceDescription<IRemoteVehicleCallback>,
    interfaceDescription<IRemoteVehicleInterface>,
    interfaceDescription<ISDMCallback>,
    interfaceDescription<ISDMInterface>,
    interfaceDescription<IWififenceCallback>,
    interfaceDescription<IWififenceInterface>,
    interfaceDescription<IZeldGeofenceCallback>,
    interfaceDescription<IZeldGeofenceInterface>,
    interfaceDescription<IZeldGnssCallback>,
    interfaceDescription<IZeldGnssInterface>,
    interfaceDescription<IZeldLbs>,
    interfaceDescription<IZeldLbsCallback>,
};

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
