// The catalog of the package's interfaces, for tools: every interface with its methods (code,
// name, kind, argument and result types), every record reached from them with its fields, and a
// dynamic value model through which a tool encodes a request from values and decodes requests
// and replies into named, typed values. It is built from the same method tables and field lists
// that drive the proxies, stubs and records, and it reads and writes every value with the same
// codec they use, so it cannot disagree with them.
//
// Type names are the interface language's: "int", "long", "String", "int[]", "byte[6]",
// "NlpLocation", "IGeofenceInterface.Point", "GnssLocation[]", "IZeldLbsCallback".
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::catalog {

// ---------------------------------------------------------------------------------------------
// Types and values.

enum class Kind {
  kInt,         // int32
  kLong,        // int64
  kFloat,       //
  kDouble,      //
  kBoolean,     //
  kByte,        // int8 (array elements 0..255 too)
  kChar,        // one UTF-16 code unit
  kString,      // UTF-8 in values
  kEnum,        // int-backed enumeration, any int32 passes
  kArray,       // variable length: `element`
  kFixedArray,  // `fixedLength` elements of `element`
  kRecord,      // `fields` in declaration order
  kInterface,   // a reference: one binder, null allowed
};

struct Type;

struct Field {
  std::string name;  // "value1", "point"
  const Type* type;
};

struct Value;

// One type of the package. Types live as long as the library; compare them by address.
struct Type {
  Kind kind;
  std::string name;           // as in the interface language
  std::string descriptor;     // records and interfaces; empty otherwise
  const Type* element;        // arrays; null otherwise
  size_t fixedLength;         // fixed arrays; 0 otherwise
  std::vector<Field> fields;  // records; empty otherwise
  bool opaque;                // a record whose envelope is not this package's (GnssLocation)

  // Read or write one value in its wire form at the parcel's position, with the codec the
  // proxies and stubs use (a record with its non-null marker). Numbers in arrays are read and
  // written only with the whole array. write() refuses a value that does not fit the type
  // (out of range, wrong element count for a fixed array, wrong field count) with
  // STATUS_BAD_VALUE before writing anything of it.
  binder_status_t (*read)(const AParcel* parcel, Value* value);
  binder_status_t (*write)(AParcel* parcel, const Value& value);

  using Reader = binder_status_t (*)(const AParcel* parcel, Value* value);
  using Writer = binder_status_t (*)(AParcel* parcel, const Value& value);

  // One named constructor per shape of type; the fields a shape does not use stay empty.
  // A number, boolean, char, String or enumeration.
  [[nodiscard]] static Type plain(Kind kind, std::string name, Reader read, Writer write) {
    return Type{kind, std::move(name), "", nullptr, 0, {}, false, read, write};
  }
  // "T[]".
  [[nodiscard]] static Type array(const Type& element, Reader read, Writer write) {
    return Type{Kind::kArray, element.name + "[]", "", &element, 0, {}, false, read, write};
  }
  // "T[N]".
  [[nodiscard]] static Type fixedArray(const Type& element, size_t length, Reader read,
                                       Writer write) {
    return Type{Kind::kFixedArray,
                element.name + "[" + std::to_string(length) + "]",
                "",
                &element,
                length,
                {},
                false,
                read,
                write};
  }
  // A record without its fields yet, which its description adds in order.
  [[nodiscard]] static Type record(std::string name, std::string descriptor, bool opaque,
                                   Reader read, Writer write) {
    return Type{Kind::kRecord, std::move(name), std::move(descriptor), nullptr, 0, {}, opaque, read,
                write};
  }
  // A reference to the interface with this name and descriptor.
  [[nodiscard]] static Type interface(std::string name, std::string descriptor, Reader read,
                                      Writer write) {
    return Type{Kind::kInterface,
                std::move(name),
                std::move(descriptor),
                nullptr,
                0,
                {},
                false,
                read,
                write};
  }
};

// A value of a Type; which members are meaningful follows the type's kind.
struct Value {
  int64_t integer = 0;       // int, long, byte, char, enum
  double real = 0.0;         // float, double
  bool boolean = false;      // boolean
  std::string text;          // String
  std::vector<Value> items;  // array elements; record fields in declaration order
  ndk::SpAIBinder binder;    // interface reference; null allowed
};

// The value every field, argument and result starts at: zero, false, empty, a zero-filled fixed
// array, a record of defaults, a null reference.
[[nodiscard]] Value defaultValue(const Type& type);

// ---------------------------------------------------------------------------------------------
// Methods and interfaces.

struct Method {
  uint32_t code;
  const char* name;
  bool oneway;
  int32_t sinceVersion;  // the package version that added the method: 1, or 2 for additions
  std::vector<std::string> argumentTypes;
  std::vector<std::string> argumentNames;  // "int1", "gnssLocation2": as the interface declares
  std::string resultType;                  // empty for a method without a result

  std::vector<const Type*> arguments;
  const Type* result;    // null for a method without a result
  binder_flags_t flags;  // the flag word the proxy sends

  // Reads the arguments from a request positioned just after its interface token, one text per
  // argument. Fails with the first failing read's code, as the stub would.
  binder_status_t (*decodeArguments)(const AParcel* request, std::vector<std::string>* values);
  // Reads a two-way reply from its start: `status` gets the status header's description ("ok"
  // or the error), `result` the result's text when the status is ok and the method has one.
  binder_status_t (*decodeReply)(const AParcel* reply, std::string* status, std::string* result);
  // Calls the method through the interface's own proxy class on `binder` (a binder of another
  // process), every argument at its default: the status the proxy returned, as a code.
  binder_status_t (*callThroughProxy)(AIBinder* binder);

  // Writes the arguments (one value per argument) after the interface token, as the proxy does.
  [[nodiscard]] binder_status_t writeArguments(AParcel* request,
                                               const std::vector<Value>& values) const;
  // Reads the arguments of a request positioned after its interface token, as the stub does.
  // On a failure `values` holds the arguments read before the failing one.
  [[nodiscard]] binder_status_t readArguments(const AParcel* request,
                                              std::vector<Value>* values) const;
  // Reads a two-way reply from its start: the status header into `status`, then, when it is ok
  // and the method has a result, the result into `result`.
  [[nodiscard]] binder_status_t readReply(const AParcel* reply, ndk::ScopedAStatus* status,
                                          Value* result) const;
  // One call on `binder` (already associated with the interface, see Interface::associate):
  // the request with `values`, the transaction with the method's flags, and for a two-way
  // method the reply. Returns the call's status as a proxy would; `result` is set only when the
  // status is ok and the method has a result.
  [[nodiscard]] ndk::ScopedAStatus call(AIBinder* binder, const std::vector<Value>& values,
                                        Value* result) const;
};

struct Interface {
  std::string descriptor;       // "vendor.tavlo.hardware.zeld.IZeldLbs"
  std::string name;             // "IZeldLbs"
  std::vector<Method> methods;  // in code order
  const Type* type;             // the reference type of this interface

  // Ties a binder to this interface's class, as fromBinder does, so that transactions on it
  // carry this interface's token; false when the binder is null or of another interface.
  bool (*associate)(AIBinder* binder);

  // The method with `code`, or null.
  [[nodiscard]] const Method* method(uint32_t code) const;
  // The method called `name`, or null.
  [[nodiscard]] const Method* method(std::string_view name) const;
};

// Every interface of the package, ordered by name.
[[nodiscard]] const std::vector<Interface>& interfaces();

// The interface with this descriptor or name, or null.
[[nodiscard]] const Interface* findInterface(std::string_view descriptorOrName);

// Every record type that the methods carry, directly or inside other records and arrays,
// ordered by name.
[[nodiscard]] const std::vector<const Type*>& records();

// The package's version and hash, as every interface answers them.
[[nodiscard]] int32_t packageVersion();
[[nodiscard]] const char* packageHash();

}  // namespace aidl::vendor::tavlo::hardware::zeld::catalog
