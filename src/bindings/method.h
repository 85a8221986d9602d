// Method tables: one entry per method of an interface, in transaction-code order.
//
//   constexpr auto kMethods = std::make_tuple(
//       ZELD_METHOD(cleanUpCorvane, kOneway),
//       ZELD_METHOD(getCellBatchingInterface, kTwoWay), ...);
//
// The entry's type carries the member pointer, so argument and result types are read off the
// method's signature: every parameter is an argument, except a trailing pointer, which is the
// result. The proxy, the stub dispatch and the tools' catalog all work from the same table.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_stability.h>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

enum class CallKind { kTwoWay, kOneway };
inline constexpr CallKind kTwoWay = CallKind::kTwoWay;
inline constexpr CallKind kOneway = CallKind::kOneway;

// The flag words on the wire: vendor-private, plus oneway where it applies.
constexpr binder_flags_t flagsFor(CallKind kind) {
  constexpr binder_flags_t kVendor = FLAG_PRIVATE_VENDOR;
  return kind == kOneway ? (kVendor | static_cast<binder_flags_t>(FLAG_ONEWAY)) : kVendor;
}

// Codes of the two meta methods every interface answers.
inline constexpr transaction_code_t kGetInterfaceVersionCode = LAST_CALL_TRANSACTION;
inline constexpr transaction_code_t kGetInterfaceHashCode = LAST_CALL_TRANSACTION - 1;

// ---------------------------------------------------------------------------------------------
// Signatures.

template <typename M>
struct MemberTraits;
template <typename I, typename... P>
struct MemberTraits<ndk::ScopedAStatus (I::*)(P...)> {
  using Interface = I;
  using Params = std::tuple<P...>;
};

template <typename Params, typename Indices>
struct DecayedPrefix;
template <typename Params, size_t... I>
struct DecayedPrefix<Params, std::index_sequence<I...>> {
  using type = std::tuple<std::decay_t<std::tuple_element_t<I, Params>>...>;
};

template <typename Params, size_t N = std::tuple_size_v<Params>>
struct ResultOf {
  using Last = std::tuple_element_t<N - 1, Params>;
  static constexpr bool kHasResult = std::is_pointer_v<Last>;
  using type = std::conditional_t<kHasResult, std::remove_pointer_t<Last>, void>;
};
template <typename Params>
struct ResultOf<Params, 0> {
  static constexpr bool kHasResult = false;
  using type = void;
};

template <auto Member>
struct Signature {
  using Interface = typename MemberTraits<decltype(Member)>::Interface;
  using Params = typename MemberTraits<decltype(Member)>::Params;
  static constexpr bool kHasResult = ResultOf<Params>::kHasResult;
  static constexpr size_t kArgCount = std::tuple_size_v<Params> - (kHasResult ? 1 : 0);
  // The arguments as plain values, each starting at its default.
  using Args = typename DecayedPrefix<Params, std::make_index_sequence<kArgCount>>::type;
  using Result = typename ResultOf<Params>::type;
};

// ---------------------------------------------------------------------------------------------
// Entries.

template <auto Member>
struct Method {
  static constexpr auto kMember = Member;
  transaction_code_t code;
  const char* name;
  CallKind kind;
};

template <auto Member>
constexpr Method<Member> method(transaction_code_t code, const char* name, CallKind kind) {
  return Method<Member>{code, name, kind};
}

// Names a method once: `ZELD_METHOD(sendMccCode, kOneway)` where `Self` is the interface; the
// code is the interface header's `TRANSACTION_sendMccCode`.
#define ZELD_METHOD(name, kind)                                                                  \
  ::aidl::vendor::tavlo::hardware::zeld::bindings::method<&Self::name>(Self::TRANSACTION_##name, \
                                                                       #name, kind)

// Codes must run 1..n in table order, as the interface declares its methods.
template <typename... M>
constexpr bool codesAreSequential(const std::tuple<M...>& table) {
  bool ok = true;
  transaction_code_t expected = FIRST_CALL_TRANSACTION;
  std::apply([&](const auto&... m) { ((ok = ok && m.code == expected++), ...); }, table);
  return ok;
}

// The table entry of `Member`; a member that is not in the table does not compile.
template <auto Member, typename Table>
constexpr const Method<Member>& entryOf(const Table& table) {
  return std::get<Method<Member>>(table);
}

// Calls `visit(entry)` for the entry with `code`; false when no entry has it.
template <typename Table, typename Visit>
bool visitEntry(const Table& table, transaction_code_t code, Visit&& visit) {
  bool found = false;
  std::apply(
      [&](const auto&... m) { (void)((m.code == code ? (visit(m), found = true) : false) || ...); },
      table);
  return found;
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
