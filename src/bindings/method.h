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

#include "bindings/codec.h"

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

template <typename Args>
struct AllHaveWireForms;
template <typename... T>
struct AllHaveWireForms<std::tuple<T...>> : std::bool_constant<(kHasWireForm<T> && ...)> {};

template <auto Member>
struct Signature {
  using Interface = typename MemberTraits<decltype(Member)>::Interface;
  using Params = typename MemberTraits<decltype(Member)>::Params;
  static constexpr bool kHasResult = ResultOf<Params>::kHasResult;
  static constexpr size_t kArgCount = std::tuple_size_v<Params> - (kHasResult ? 1 : 0);
  // The arguments as plain values, each starting at its default.
  using Args = typename DecayedPrefix<Params, std::make_index_sequence<kArgCount>>::type;
  using Result = typename ResultOf<Params>::type;
  // Whether every argument and the result can travel: each has a codec pair (codec.h).
  static constexpr bool kOnTheWire =
      AllHaveWireForms<Args>::value && (!kHasResult || kHasWireForm<Result>);
};

// Where a call's result lands: a local of the result type, or an empty stand-in when the method
// has none.
struct NoResult {};
template <auto Member>
using ResultSlot =
    std::conditional_t<Signature<Member>::kHasResult, typename Signature<Member>::Result, NoResult>;

// Calls `Member` on `object` with the arguments `args` (a Signature::Args) and, when the method
// has a result, the pointer `result`.
template <auto Member, typename Object, typename Args>
[[nodiscard]] ndk::ScopedAStatus callWith(Object& object, Args& args, ResultSlot<Member>* result) {
  return std::apply(
      [&](auto&... a) {
        if constexpr (Signature<Member>::kHasResult) {
          return (object.*Member)(a..., result);
        } else {
          return (object.*Member)(a...);
        }
      },
      args);
}

// The first N items of a tuple, as references: a call's arguments without its result pointer.
template <size_t N, typename Tuple, size_t... I>
auto leadingItems(const Tuple& items, std::index_sequence<I...>) {
  return std::forward_as_tuple(std::get<I>(items)...);
}
template <size_t N, typename Tuple>
auto leading(const Tuple& items) {
  return leadingItems<N>(items, std::make_index_sequence<N>{});
}

// ---------------------------------------------------------------------------------------------
// Entries.

template <auto Member>
struct Method {
  static constexpr auto kMember = Member;
  static constexpr bool kOnTheWire = Signature<Member>::kOnTheWire;
  transaction_code_t code;
  const char* name;
  CallKind kind;
  const char* argumentNames;  // separated by single spaces: "int1 gnssLocation2"
  int32_t sinceVersion;       // the package version that added the method
};

template <auto Member>
constexpr Method<Member> method(transaction_code_t code, const char* name, CallKind kind,
                                const char* argumentNames, int32_t sinceVersion) {
  return Method<Member>{code, name, kind, argumentNames, sinceVersion};
}

// How many names a space-separated list holds.
[[nodiscard]] constexpr size_t countNames(const char* names) {
  if (*names == '\0') return 0;
  size_t count = 1;
  for (; *names != '\0'; ++names) count += (*names == ' ');
  return count;
}

// Names a method once: `ZELD_METHOD(sendMccCode, kOneway, "int")` where `Self` is the interface
// and the string names its arguments; the code is the interface header's `TRANSACTION_sendMccCode`.
// Three mistakes stop the build here, by name: a oneway entry for a method with a result (a oneway
// call has no reply to carry it), a method with an argument or a result of a type the codec cannot
// move, and a list of names that does not name each argument once. Such an entry is passed over
// by forEachEntry and Proxy::call, so that its one error is all the build reports.
// ZELD_METHOD_SINCE(2, name, ...) names a method that package version 2 added; ZELD_METHOD one
// that the first version had.
#define ZELD_METHOD(name, kind, argumentNames) ZELD_METHOD_SINCE(1, name, kind, argumentNames)
#define ZELD_METHOD_SINCE(sinceVersion, name, kind, argumentNames)                                \
  [] {                                                                                            \
    static_assert(                                                                                \
        kind == ::aidl::vendor::tavlo::hardware::zeld::bindings::kTwoWay ||                       \
            !::aidl::vendor::tavlo::hardware::zeld::bindings::Signature<&Self::name>::kHasResult, \
        "method " #name                                                                           \
        " has a result, and a oneway call has no reply to carry it: "                             \
        "mark it kTwoWay in the method table");                                                   \
    static_assert(                                                                                \
        ::aidl::vendor::tavlo::hardware::zeld::bindings::Signature<&Self::name>::kOnTheWire,      \
        "method " #name                                                                           \
        " has an argument or result of a type with no wire form: use one that codec.h "           \
        "encodes (int, long, float, double, boolean, byte, char, String, int[], byte[], "         \
        "byte[N], an int enum, a record, a record[], an interface)");                             \
    static_assert(                                                                                \
        ::aidl::vendor::tavlo::hardware::zeld::bindings::countNames(argumentNames) ==             \
            ::aidl::vendor::tavlo::hardware::zeld::bindings::Signature<&Self::name>::kArgCount,   \
        "method " #name " needs one name for each of its arguments");                             \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::method<&Self::name>(                  \
        Self::TRANSACTION_##name, #name, kind, argumentNames, sinceVersion);                      \
  }()

// ---------------------------------------------------------------------------------------------
// Checks on a whole table, each reported as one static_assert whose condition names the method.

// Whether `Member` has an entry in the table of type `Table`.
template <auto Member, typename Table>
struct InTable;
template <auto Member, typename... M>
struct InTable<Member, std::tuple<M...>>
    : std::bool_constant<(std::is_same_v<M, Method<Member>> || ...)> {};
template <auto Member, typename Table>
inline constexpr bool methodIsInItsTable = InTable<Member, std::decay_t<Table>>::value;

// Codes must run 1..n in table order, as the interface declares its methods: the index of the
// first entry whose code is not its position, or the table's size when every code is.
template <typename... M>
constexpr size_t firstCodeOutOfOrder(const std::tuple<M...>& table) {
  size_t index = 0;
  bool inOrder = true;
  std::apply(
      [&](const auto&... m) {
        ((inOrder = inOrder && m.code == FIRST_CALL_TRANSACTION + index, index += inOrder), ...);
      },
      table);
  return index;
}

// The entry of the first code out of order, or `CodesInOrder`; its name is what a failed check
// shows.
struct CodesInOrder {};
template <const auto& Table, size_t Index = firstCodeOutOfOrder(Table),
          bool kPastEnd = (Index == std::tuple_size_v<std::decay_t<decltype(Table)>>)>
struct FirstOutOfOrder {
  using type = std::tuple_element_t<Index, std::decay_t<decltype(Table)>>;
};
template <const auto& Table, size_t Index>
struct FirstOutOfOrder<Table, Index, true> {
  using type = CodesInOrder;
};
template <typename Entry>
inline constexpr bool codeFollowsTheOneBefore = std::is_same_v<Entry, CodesInOrder>;

// Stops the build when `Entry`, the result of FirstOutOfOrder, names a method; a template, so
// that the compiler shows which.
template <typename Entry>
[[nodiscard]] constexpr bool checkCodeOrder() {
  static_assert(codeFollowsTheOneBefore<Entry>,
                "method codes must run 1..n in table order: list the methods in the order of "
                "their TRANSACTION_ codes, and leave none out before this one");
  return true;
}

// The table entry of `Member`.
template <auto Member, typename Table>
constexpr const Method<Member>& entryOf(const Table& table) {
  return std::get<Method<Member>>(table);
}

template <typename Entry, typename Visit>
void visitIfOnTheWire(const Entry& entry, Visit& visit) {
  if constexpr (Entry::kOnTheWire) visit(entry);
}

// Calls `visit(entry)` for each entry in table order, passing over an entry whose method cannot
// travel (ZELD_METHOD has already stopped the build for it).
template <typename Table, typename Visit>
void forEachEntry(const Table& table, Visit&& visit) {
  std::apply([&](const auto&... entry) { (visitIfOnTheWire(entry, visit), ...); }, table);
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
