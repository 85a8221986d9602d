// Record envelope: how every record of the package is framed in a parcel.
//
//   int32 size        bytes of the whole envelope, this size word included
//   fields...         in declaration order, each in its codec form (see codec.h)
//
// The writer reserves the size word, writes the fields, then patches the size from the parcel
// positions. The reader reads a field only while it starts inside the envelope and then moves
// to start + size whatever the fields consumed, so records of older (fewer fields) and newer
// (more fields) writers read each other: missing fields keep their values, extra tails are
// skipped. A size below 4, or one that would overflow the position, is refused.
//
// A record's source states only its field list; everything here works from that list.
#pragma once

#include "bindings/codec.h"
#include "bindings/text.h"
#include "bindings/types.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

// One field of record R: its name (for printing and tools) and its member.
template <typename R, typename T>
struct Field {
  const char* name;
  T R::*member;
};

template <typename R, typename T>
constexpr Field<R, T> field(const char* name, T R::*member) {
  return Field<R, T>{name, member};
}

// Names a field once: `ZELD_FIELD(value1)` inside a field list where `Self` is the record.
// A field whose type has no wire form (codec.h) stops the build here, by name; the list then
// holds a stand-in int field in its place, so that the one error is all the build reports.
#define ZELD_FIELD(member)                                                                    \
  [] {                                                                                        \
    using FieldType = decltype(Self::member);                                                 \
    static_assert(::aidl::vendor::tavlo::hardware::zeld::bindings::kHasWireForm<FieldType>,   \
                  "field " #member                                                            \
                  " has a type with no wire form: use one that codec.h "                      \
                  "encodes (int, long, float, double, boolean, byte, char, String, int[], "   \
                  "byte[], byte[N], an int enum, a record, a record[], an interface)");       \
    if constexpr (::aidl::vendor::tavlo::hardware::zeld::bindings::kHasWireForm<FieldType>) { \
      return ::aidl::vendor::tavlo::hardware::zeld::bindings::field(#member, &Self::member);  \
    } else {                                                                                  \
      return ::aidl::vendor::tavlo::hardware::zeld::bindings::Field<Self, int32_t>{#member,   \
                                                                                   nullptr};  \
    }                                                                                         \
  }()

// ---------------------------------------------------------------------------------------------

template <typename F>
struct FieldValue;
template <typename R, typename T>
struct FieldValue<Field<R, T>> {
  using type = T;
};

// Bytes values of these types take when every one is fixed-size, else 0 (then only the parcel
// knows).
template <typename... T>
constexpr int32_t fixedBytesOf() {
  const bool allFixed = ((kFixedWireSize<T> > 0) && ...);
  return allFixed ? (kFixedWireSize<T> + ... + 0) : 0;
}
template <typename... F>
inline constexpr int32_t kFixedFieldBytes = fixedBytesOf<typename FieldValue<F>::type...>();

// The record's members that call these two are flattened (ZELD_RECORD_MEMBERS): the field list is
// a constant there, so each field becomes its parcel call and status check in line, with no call
// per field into the generic frame and no member offsets to look up.
template <typename R, typename... F>
[[nodiscard]] binder_status_t writeRecord(AParcel* p, const R& record,
                                          const std::tuple<F...>& fields) {
  const int32_t start = AParcel_getDataPosition(p);
  binder_status_t status = AParcel_writeInt32(p, 0);
  if (status != STATUS_OK) return status;
  status = untilFailure(fields, [&](const auto& f) { return writeValue(p, record.*(f.member)); });
  if (status != STATUS_OK) return status;
  // The size is patched in place; these three calls cannot fail on a parcel just written.
  constexpr int32_t kFixedBytes = kFixedFieldBytes<F...>;
  const int32_t end = kFixedBytes > 0 ? start + 4 + kFixedBytes : AParcel_getDataPosition(p);
  AParcel_setDataPosition(p, start);
  AParcel_writeInt32(p, end - start);
  AParcel_setDataPosition(p, end);
  return STATUS_OK;
}

template <typename R, typename... F>
[[nodiscard]] binder_status_t readRecord(const AParcel* p, R& record,
                                         const std::tuple<F...>& fields) {
  const int32_t start = AParcel_getDataPosition(p);
  int32_t size = 0;
  binder_status_t status = AParcel_readInt32(p, &size);
  if (status != STATUS_OK) return status;
  if (size < 4) return STATUS_BAD_VALUE;
  if (start > std::numeric_limits<int32_t>::max() - size) return STATUS_BAD_VALUE;

  // A field that starts at or past the envelope's end is not there: it keeps its value, and so
  // does every field after it, since reading nothing leaves the position where it was. The
  // position is followed here rather than asked for: a fixed-size value that was read moved it
  // by its wire size, so only a variable-size one needs the parcel's answer.
  const int32_t end = start + size;
  int32_t position = start + 4;
  status = untilFailure(fields, [&](const auto& f) -> binder_status_t {
    if (position >= end) return STATUS_OK;
    auto* target = &(record.*(f.member));
    const binder_status_t read = readValue(p, target);
    constexpr int32_t kWireSize = kFixedWireSize<std::remove_pointer_t<decltype(target)>>;
    position = kWireSize > 0 ? position + kWireSize : AParcel_getDataPosition(p);
    return read;
  });
  if (status != STATUS_OK) return status;
  // Whatever the fields consumed, the read ends at the envelope's end.
  if (position != end) AParcel_setDataPosition(p, end);
  return STATUS_OK;
}

template <typename R, typename... F>
[[nodiscard]] bool recordEquals(const R& a, const R& b, const std::tuple<F...>& fields) {
  return std::apply([&](const auto&... f) { return ((a.*(f.member) == b.*(f.member)) && ...); },
                    fields);
}

// Field by field in declaration order, the first unequal field deciding, as std::tie compares.
template <typename R, typename... F>
[[nodiscard]] bool recordLess(const R& a, const R& b, const std::tuple<F...>& fields) {
  int order = 0;  // -1 a < b, 1 a > b, 0 equal so far
  auto compare = [&](const auto& f) {
    if (a.*(f.member) < b.*(f.member))
      order = -1;
    else if (b.*(f.member) < a.*(f.member))
      order = 1;
    return order == 0;
  };
  std::apply([&](const auto&... f) { (void)(compare(f) && ...); }, fields);
  return order < 0;
}

// "Name{field1: value, field2: value}", the form users of generated records know.
template <typename R, typename... F>
[[nodiscard]] std::string recordToString(const char* name, const R& record,
                                         const std::tuple<F...>& fields) {
  std::string out = name;
  out += '{';
  bool first = true;
  std::apply(
      [&](const auto&... f) {
        ((out += first ? "" : ", ", first = false, out += f.name, out += ": ",
          out += toText(record.*(f.member))),
         ...);
      },
      fields);
  out += '}';
  return out;
}

// The short name of a type from its descriptor: the part after the last '.'.
const char* shortName(const char* descriptor);

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings

// Defines the members every record shares from its descriptor and field list `FIELDS`.
// (Member definitions cannot come from a template; this macro only forwards to the ones above.)
#define ZELD_RECORD_MEMBERS(TYPE, DESCRIPTOR, FIELDS)                                           \
  const char* TYPE::descriptor = DESCRIPTOR;                                                    \
  [[gnu::flatten]] binder_status_t TYPE::writeToParcel(AParcel* parcel) const {                 \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::writeRecord(parcel, *this, FIELDS); \
  }                                                                                             \
  [[gnu::flatten]] binder_status_t TYPE::readFromParcel(const AParcel* parcel) {                \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::readRecord(parcel, *this, FIELDS);  \
  }                                                                                             \
  bool TYPE::operator==(const TYPE& other) const {                                              \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::recordEquals(*this, other, FIELDS); \
  }                                                                                             \
  bool TYPE::operator<(const TYPE& other) const {                                               \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::recordLess(*this, other, FIELDS);   \
  }                                                                                             \
  std::string TYPE::toString() const {                                                          \
    return ::aidl::vendor::tavlo::hardware::zeld::bindings::recordToString(                     \
        ::aidl::vendor::tavlo::hardware::zeld::bindings::shortName(descriptor), *this, FIELDS); \
  }                                                                                             \
  ZELD_RECORD_DESCRIPTION(TYPE, FIELDS, false)
