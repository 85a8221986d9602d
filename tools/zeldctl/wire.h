// Raw parcel bytes for zeldctl: hex input, the interface token, and decoding a request or a reply
// into values with the catalog, saying exactly where and why bytes do not decode.
#pragma once

#include "values.h"

#include <android/binder_auto_utils.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeldctl {

using Bytes = std::vector<uint8_t>;

// Hex digits, with any whitespace, ':' or a leading "0x" ignored.
std::optional<Bytes> parseHex(const std::string& text, std::string* error);
std::string hexOf(const uint8_t* data, size_t size);

// A parcel holding `bytes` (no binder objects), positioned at 0.
ndk::ScopedAParcel parcelOf(const Bytes& bytes);

// Reads one string in the parcel's form into UTF-8.
binder_status_t readString(const AParcel* parcel, std::string* text);

// Reads the interface token that starts every request (strict-mode word, work-source word,
// partition header, descriptor) and leaves the parcel after it; nullopt if it is not one.
std::optional<std::string> readInterfaceToken(const AParcel* parcel);

struct Decoded {
  bool ok = true;
  // request: the arguments read (all of them when ok); reply: the result, if any
  std::vector<catalog::Value> values;
  // reply only
  bool hasStatus = false;
  std::string status;  // "ok" or the error's description
  bool statusOk = false;
  // the first failing read, when !ok
  std::string where;  // "argument 2 → field points[1] → value2"
  int32_t offset = 0;
  std::string why;
};

// Decodes the arguments of `method` from the parcel's position. Interface references in raw
// bytes are their 28-byte slots (the object itself is not in the bytes): shown as "binder" and
// the descriptor of the argument's interface.
Decoded decodeRequest(const catalog::Method& method, const AParcel* parcel);
// Decodes a two-way reply from the parcel's position: status header, then the result.
Decoded decodeReply(const catalog::Method& method, const AParcel* parcel);

// JSON for the values of a decoded request or reply: {"name": value} per argument (arg1..), or
// the result; binders from raw bytes print as "binder <descriptor>".
Json argumentsJson(const catalog::Method& method, const std::vector<catalog::Value>& values);

// toJson, except that a reference read from raw bytes (no object) prints as "binder
// vendor.tavlo.hardware.zeld.IZeldGeofenceCallback", its type's descriptor.
Json valueJson(const catalog::Type& type, const catalog::Value& value);

// "NOT_ENOUGH_DATA (-61)", named as the platform's status descriptions name it
std::string statusName(binder_status_t status);

}  // namespace zeldctl
