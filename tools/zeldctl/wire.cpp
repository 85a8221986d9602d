#include "wire.h"

#include <android/binder_status.h>

#include <cctype>

namespace zeldctl {
namespace {

using catalog::Kind;

constexpr int32_t kBinderSlotSize = 28;  // binder_parcel.h: a strong binder's slot

int32_t position(const AParcel* p) { return AParcel_getDataPosition(p); }
int32_t left(const AParcel* p) { return AParcel_getDataSize(p) - AParcel_getDataPosition(p); }

// Walks a value whose read failed, field by field, to the first read that fails; every read
// goes through the catalog type's own read, so the walk agrees with the codec.
class FailureFinder {
 public:
  explicit FailureFinder(const AParcel* p) : p_(p) {}

  // True when it found the failing read (and filled `out`).
  bool find(const catalog::Type& type, const std::string& where, Decoded* out) {
    if (type.kind == Kind::kRecord && !type.opaque) return findInRecord(type, where, out);
    if (type.kind == Kind::kArray && type.element->kind == Kind::kRecord) {
      return findInRecordArray(type, where, out);
    }
    const int32_t at = position(p_);
    catalog::Value ignored;
    const binder_status_t status = type.read(p_, &ignored);
    if (status == STATUS_OK) return false;
    if (type.kind == Kind::kArray || type.kind == Kind::kFixedArray) {
      AParcel_setDataPosition(p_, at);
      int32_t count = 0;
      if (AParcel_readInt32(p_, &count) == STATUS_OK) {
        const int64_t width = type.element->kind == Kind::kByte ? 1 : 4;
        const std::string counted = type.name + ": count " + std::to_string(count);
        if (count < 0) return report(out, where, at, counted + " (null array)");
        if (type.kind == Kind::kFixedArray && count != static_cast<int32_t>(type.fixedLength)) {
          return report(out, where, at, counted + ", expected " + std::to_string(type.fixedLength));
        }
        if (int64_t{count} * width > left(p_)) {
          return report(out, where, at,
                        counted + " needs " + std::to_string(count * width) + " bytes, " +
                            std::to_string(left(p_)) + " left");
        }
      }
    }
    return report(out, where, at, type.name + ": " + reason(status));
  }

 private:
  bool readInt(const std::string& where, const char* what, Decoded* out, int32_t* v) {
    const int32_t at = position(p_);
    if (AParcel_readInt32(p_, v) == STATUS_OK) return true;
    report(out, where, at,
           std::string(what) + ": needs 4 bytes, " + std::to_string(left(p_)) + " left");
    return false;
  }

  bool findInRecord(const catalog::Type& type, const std::string& where, Decoded* out) {
    int32_t marker = 0;
    const int32_t markerAt = position(p_);
    if (!readInt(where, (type.name + " non-null marker").c_str(), out, &marker)) return true;
    if (marker == 0) return report(out, where, markerAt, type.name + ": null (marker 0)");
    const int32_t start = position(p_);
    int32_t size = 0;
    if (!readInt(where, (type.name + " size").c_str(), out, &size)) return true;
    if (size < 4) {
      return report(out, where, start,
                    type.name + ": size " + std::to_string(size) + " is below 4");
    }
    for (const catalog::Field& f : type.fields) {
      if (position(p_) - start >= size) break;
      if (find(*f.type, where + " → field " + f.name, out)) return true;
    }
    if (int64_t{start} + size > AParcel_getDataSize(p_)) {
      return report(
          out, where, start,
          type.name + ": size " + std::to_string(size) + " runs past the end of the data");
    }
    AParcel_setDataPosition(p_, start + size);
    return false;
  }

  bool findInRecordArray(const catalog::Type& type, const std::string& where, Decoded* out) {
    int32_t count = 0;
    const int32_t at = position(p_);
    if (!readInt(where, (type.name + " count").c_str(), out, &count)) return true;
    if (count < 0) return report(out, where, at, type.name + ": null array (count -1)");
    if (int64_t{count} * 4 > left(p_)) {
      return report(out, where, at,
                    type.name + ": count " + std::to_string(count) + " cannot fit in the " +
                        std::to_string(left(p_)) + " bytes left");
    }
    for (int32_t i = 0; i < count; ++i) {
      if (find(*type.element, where + "[" + std::to_string(i) + "]", out)) return true;
    }
    return false;
  }

  std::string reason(binder_status_t status) {
    std::string text = statusName(status);
    text += ", " + std::to_string(left(p_)) + " bytes left";
    return text;
  }

  static bool report(Decoded* out, const std::string& where, int32_t at, const std::string& why) {
    out->ok = false;
    out->where = where;
    out->offset = at;
    out->why = why;
    return true;
  }

  const AParcel* p_;
};

// Reads one top-level value from raw bytes: a reference as its slot, anything else by its type.
binder_status_t readRaw(const AParcel* p, const catalog::Type& type, catalog::Value* value) {
  if (type.kind != Kind::kInterface) return type.read(p, value);
  if (left(p) < kBinderSlotSize) return STATUS_NOT_ENOUGH_DATA;
  AParcel_setDataPosition(p, position(p) + kBinderSlotSize);
  *value = catalog::Value{};
  value->text = "binder";
  return STATUS_OK;
}

bool decodeValue(const AParcel* p, const catalog::Type& type, const std::string& where,
                 Decoded* out) {
  const int32_t at = position(p);
  catalog::Value value;
  const binder_status_t status = readRaw(p, type, &value);
  if (status == STATUS_OK) {
    out->values.push_back(std::move(value));
    return true;
  }
  AParcel_setDataPosition(p, at);
  FailureFinder finder(p);
  if (!finder.find(type, where, out)) {
    out->ok = false;
    out->where = where;
    out->offset = at;
    out->why = type.name + ": " + statusName(status);
  }
  return false;
}

}  // namespace

std::string statusName(binder_status_t status) {
  const char* name = nullptr;
  switch (status) {
    case STATUS_OK:
      name = "OK";
      break;
    case STATUS_NOT_ENOUGH_DATA:
      name = "NOT_ENOUGH_DATA";
      break;
    case STATUS_BAD_VALUE:
      name = "BAD_VALUE";
      break;
    case STATUS_UNEXPECTED_NULL:
      name = "UNEXPECTED_NULL";
      break;
    case STATUS_BAD_TYPE:
      name = "BAD_TYPE";
      break;
    case STATUS_NO_MEMORY:
      name = "NO_MEMORY";
      break;
    case STATUS_DEAD_OBJECT:
      name = "DEAD_OBJECT";
      break;
    case STATUS_FAILED_TRANSACTION:
      name = "FAILED_TRANSACTION";
      break;
    case STATUS_UNKNOWN_TRANSACTION:
      name = "UNKNOWN_TRANSACTION";
      break;
    case STATUS_INVALID_OPERATION:
      name = "INVALID_OPERATION";
      break;
    case STATUS_PERMISSION_DENIED:
      name = "PERMISSION_DENIED";
      break;
    default:
      break;
  }
  std::string text = name != nullptr ? name : "status";
  return text + " (" + std::to_string(status) + ")";
}

std::optional<Bytes> parseHex(const std::string& text, std::string* error) {
  Bytes out;
  int high = -1;
  size_t i = 0;
  if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) i = 2;
  for (; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isspace(c) || c == ':') continue;
    if (!std::isxdigit(c)) {
      *error = "not a hex digit at character " + std::to_string(i + 1) + ": '" +
               std::string(1, static_cast<char>(c)) + "'";
      return std::nullopt;
    }
    const int digit = std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  if (high >= 0) {
    *error = "odd number of hex digits";
    return std::nullopt;
  }
  return out;
}

std::string hexOf(const uint8_t* data, size_t size) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += kHex[data[i] >> 4];
    out += kHex[data[i] & 15];
  }
  return out;
}

ndk::ScopedAParcel parcelOf(const Bytes& bytes) {
  ndk::ScopedAParcel parcel(AParcel_create());
  AParcel_unmarshal(parcel.get(), bytes.data(), bytes.size());
  AParcel_setDataPosition(parcel.get(), 0);
  return parcel;
}

binder_status_t readString(const AParcel* parcel, std::string* text) {
  auto allocate = [](void* data, int32_t length, char** buffer) {
    if (length <= 0) return false;
    auto* s = static_cast<std::string*>(data);
    s->resize(static_cast<size_t>(length) - 1);
    *buffer = s->data();
    return true;
  };
  return AParcel_readString(parcel, text, allocate);
}

std::optional<std::string> readInterfaceToken(const AParcel* parcel) {
  int32_t words[3];
  for (int32_t& w : words) {
    if (AParcel_readInt32(parcel, &w) != STATUS_OK) return std::nullopt;
  }
  std::string descriptor;
  if (readString(parcel, &descriptor) != STATUS_OK) return std::nullopt;
  return descriptor;
}

Decoded decodeRequest(const catalog::Method& method, const AParcel* parcel) {
  Decoded out;
  for (size_t i = 0; i < method.arguments.size(); ++i) {
    if (!decodeValue(parcel, *method.arguments[i], "argument " + std::to_string(i + 1), &out)) {
      return out;
    }
  }
  if (left(parcel) > 0) {
    out.why = std::to_string(left(parcel)) + " bytes after the last argument";
  }
  return out;
}

Decoded decodeReply(const catalog::Method& method, const AParcel* parcel) {
  Decoded out;
  ndk::ScopedAStatus status;
  const int32_t at = position(parcel);
  if (binder_status_t read = AParcel_readStatusHeader(parcel, status.getR()); read != STATUS_OK) {
    out.ok = false;
    out.where = "status header";
    out.offset = at;
    out.why = statusName(read) + ", " + std::to_string(left(parcel)) + " bytes left";
    return out;
  }
  out.hasStatus = true;
  out.statusOk = status.isOk();
  out.status = status.isOk() ? "ok" : status.getDescription();
  if (!status.isOk() || method.result == nullptr) return out;
  decodeValue(parcel, *method.result, "result", &out);
  return out;
}

Json valueJson(const catalog::Type& type, const catalog::Value& value) {
  // The bytes hold only the slot; the argument's type says what it refers to.
  if (type.kind == Kind::kInterface && value.text == "binder") return "binder " + type.descriptor;
  return toJson(type, value);
}

Json argumentsJson(const catalog::Method& method, const std::vector<catalog::Value>& values) {
  Json out = Json::array();
  for (size_t i = 0; i < values.size() && i < method.arguments.size(); ++i) {
    out.push_back(valueJson(*method.arguments[i], values[i]));
  }
  return out;
}

}  // namespace zeldctl
