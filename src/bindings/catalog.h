// Builds catalog entries (zeld/catalog.h) from an interface's method table.
#pragma once

#include "bindings/method.h"
#include "bindings/stub.h"
#include "bindings/text.h"
#include "bindings/types.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

template <typename Tuple, size_t... I>
[[nodiscard]] std::vector<const catalog::Type*> argumentTypes(std::index_sequence<I...>) {
  return {&typeOf<std::tuple_element_t<I, Tuple>>()...};
}

template <typename Tuple, size_t... I>
void appendTexts(const Tuple& values, std::vector<std::string>* out, std::index_sequence<I...>) {
  (out->push_back(toText(std::get<I>(values))), ...);
}

template <auto Member>
[[nodiscard]] binder_status_t decodeArgumentsText(const AParcel* request,
                                                  std::vector<std::string>* values) {
  using Sig = Signature<Member>;
  typename Sig::Args args{};
  binder_status_t status = decodeArguments<Member>(request, &args);
  if (status != STATUS_OK) return status;
  values->clear();
  appendTexts(args, values, std::make_index_sequence<Sig::kArgCount>{});
  return STATUS_OK;
}

[[nodiscard]] std::string statusText(const AStatus* status);

template <auto Member>
[[nodiscard]] binder_status_t decodeReplyText(const AParcel* reply, std::string* statusOut,
                                              std::string* resultOut) {
  using Sig = Signature<Member>;
  ndk::ScopedAStatus remote;
  binder_status_t status = AParcel_readStatusHeader(reply, remote.getR());
  if (status != STATUS_OK) return status;
  *statusOut = statusText(remote.get());
  resultOut->clear();
  if constexpr (Sig::kHasResult) {
    if (!remote.isOk()) return STATUS_OK;
    typename Sig::Result result{};
    status = readValue(reply, &result);
    if (status != STATUS_OK) return status;
    *resultOut = toText(result);
  }
  return STATUS_OK;
}

template <auto Member>
[[nodiscard]] binder_status_t callThroughProxyWithDefaults(AIBinder* binder) {
  using Sig = Signature<Member>;
  AIBinder_incStrong(binder);
  const std::shared_ptr<typename Sig::Interface> proxy =
      Sig::Interface::fromBinder(ndk::SpAIBinder(binder));
  if (!proxy) return STATUS_BAD_TYPE;
  typename Sig::Args args{};
  ResultSlot<Member> result{};
  return callWith<Member>(*proxy, args, &result).getStatus();
}

template <typename Entry>
[[nodiscard]] catalog::Method describeMethod(const Entry& entry) {
  using Sig = Signature<Entry::kMember>;
  catalog::Method m{};
  m.code = entry.code;
  m.name = entry.name;
  m.oneway = entry.kind == kOneway;
  m.sinceVersion = entry.sinceVersion;
  m.arguments = argumentTypes<typename Sig::Args>(std::make_index_sequence<Sig::kArgCount>{});
  for (const catalog::Type* type : m.arguments) m.argumentTypes.push_back(type->name);
  m.argumentNames = splitNames(entry.argumentNames);
  m.result = nullptr;
  if constexpr (Sig::kHasResult) {
    m.result = &typeOf<typename Sig::Result>();
    m.resultType = m.result->name;
  }
  m.flags = flagsFor(entry.kind);
  m.decodeArguments = decodeArgumentsText<Entry::kMember>;
  m.decodeReply = decodeReplyText<Entry::kMember>;
  m.callThroughProxy = callThroughProxyWithDefaults<Entry::kMember>;
  return m;
}

template <typename Table>
[[nodiscard]] std::vector<catalog::Method> describeMethods(const Table& table) {
  std::vector<catalog::Method> methods;
  forEachEntry(table, [&](const auto& entry) { methods.push_back(describeMethod(entry)); });
  return methods;
}

// Defined once per interface in the interface's generated source; catalog.cpp
// declares each specialisation and calls it, so a static link keeps every interface's
// description.
template <typename I>
const catalog::Interface& interfaceDescription();

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
