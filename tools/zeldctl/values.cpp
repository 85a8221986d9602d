#include "values.h"

#include <cmath>
#include <limits>

namespace zeldctl {
namespace {

using catalog::Kind;

const char* jsonKind(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "integer";
    case Json::value_t::number_float:
      return "number with a fraction";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "array";
    case Json::value_t::object:
      return "object";
    default:
      return "other";
  }
}

struct Range {
  int64_t min, max;
};

Range rangeOf(Kind kind) {
  switch (kind) {
    case Kind::kLong:
      return {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    case Kind::kByte:
      return {-128, 255};
    case Kind::kChar:
      return {0, 0xffff};
    default:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  }
}

// Reads one UTF-8 character as a single UTF-16 code unit (a char holds only the BMP).
std::optional<int64_t> charOf(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  if (text.size() == 1 && s[0] < 0x80) return s[0];
  if (text.size() == 2 && (s[0] & 0xe0) == 0xc0) return ((s[0] & 0x1f) << 6) | (s[1] & 0x3f);
  if (text.size() == 3 && (s[0] & 0xf0) == 0xe0) {
    return ((s[0] & 0x0f) << 12) | ((s[1] & 0x3f) << 6) | (s[2] & 0x3f);
  }
  return std::nullopt;
}

class Reader {
 public:
  explicit Reader(std::string* error) : error_(error) {}

  bool read(const catalog::Type& type, const Json& json, const std::string& where,
            catalog::Value* out) {
    switch (type.kind) {
      case Kind::kInt:
      case Kind::kLong:
      case Kind::kByte:
      case Kind::kChar:
      case Kind::kEnum:
        return readInteger(type, json, where, out);
      case Kind::kFloat:
      case Kind::kDouble:
        if (!json.is_number()) return fail(where, type, json);
        out->real = json.get<double>();
        return true;
      case Kind::kBoolean:
        if (!json.is_boolean()) return fail(where, type, json);
        out->boolean = json.get<bool>();
        return true;
      case Kind::kString:
        if (!json.is_string()) return fail(where, type, json);
        out->text = json.get<std::string>();
        return true;
      case Kind::kArray:
      case Kind::kFixedArray:
        return readArray(type, json, where, out);
      case Kind::kRecord:
        return readRecord(type, json, where, out);
      case Kind::kInterface:
        // A reference from the command line can only be none; the tool has no object to offer.
        if (!json.is_null()) {
          return failWith(where, "expected null (a reference to " + type.name +
                                     " cannot be given on the command line)");
        }
        return true;
    }
    return fail(where, type, json);
  }

 private:
  bool readInteger(const catalog::Type& type, const Json& json, const std::string& where,
                   catalog::Value* out) {
    if (type.kind == Kind::kChar && json.is_string()) {
      if (std::optional<int64_t> unit = charOf(json.get<std::string>())) {
        out->integer = *unit;
        return true;
      }
      return failWith(where, "expected char (one character or a number 0..65535), got string \"" +
                                 json.get<std::string>() + "\"");
    }
    if (!json.is_number_integer()) return fail(where, type, json);
    const Range range = rangeOf(type.kind);
    if (json.is_number_unsigned() && json.get<uint64_t>() > static_cast<uint64_t>(range.max)) {
      return failWith(
          where, "expected " + expectedForm(type) + ", got " + json.dump() + " (out of range)");
    }
    const int64_t v = json.get<int64_t>();
    if (v < range.min || v > range.max) {
      return failWith(
          where, "expected " + expectedForm(type) + ", got " + json.dump() + " (out of range)");
    }
    out->integer = v;
    return true;
  }

  bool readArray(const catalog::Type& type, const Json& json, const std::string& where,
                 catalog::Value* out) {
    if (!json.is_array()) return fail(where, type, json);
    if (type.kind == Kind::kFixedArray && json.size() != type.fixedLength) {
      return failWith(where, "expected " + expectedForm(type) + ", got an array of " +
                                 std::to_string(json.size()));
    }
    out->items.clear();
    for (size_t i = 0; i < json.size(); ++i) {
      catalog::Value item = catalog::defaultValue(*type.element);
      if (!read(*type.element, json[i], where + "[" + std::to_string(i) + "]", &item)) return false;
      out->items.push_back(std::move(item));
    }
    return true;
  }

  bool readRecord(const catalog::Type& type, const Json& json, const std::string& where,
                  catalog::Value* out) {
    if (!json.is_object()) return fail(where, type, json);
    *out = catalog::defaultValue(type);
    for (const auto& [key, item] : json.items()) {
      size_t index = 0;
      while (index < type.fields.size() && type.fields[index].name != key) ++index;
      if (index == type.fields.size()) {
        std::string names;
        for (const catalog::Field& f : type.fields) names += (names.empty() ? "" : ", ") + f.name;
        return failWith(where, type.name + " has no field \"" + key + "\" (fields: " + names + ")");
      }
      const catalog::Field& f = type.fields[index];
      if (!read(*f.type, item, where + " → field " + f.name, &out->items[index])) return false;
    }
    return true;
  }

  bool fail(const std::string& where, const catalog::Type& type, const Json& json) {
    return failWith(where, "expected " + expectedForm(type) + ", got " + jsonKind(json));
  }
  bool failWith(const std::string& where, const std::string& what) {
    *error_ = where + ": " + what;
    return false;
  }

  std::string* error_;
};

Json realJson(double v) {
  if (std::isfinite(v)) return v;
  return std::isnan(v) ? "NaN" : (v > 0 ? "Infinity" : "-Infinity");
}

}  // namespace

std::string expectedForm(const catalog::Type& type) {
  switch (type.kind) {
    case Kind::kByte:
      return "byte (-128..255)";
    case Kind::kChar:
      return "char (one character or 0..65535)";
    case Kind::kEnum:
      return type.name + " (an int)";
    case Kind::kRecord:
      return type.name + " (an object)";
    case Kind::kFixedArray:
      return type.name + " (an array of " + std::to_string(type.fixedLength) + ")";
    case Kind::kArray:
      return type.name + " (an array)";
    case Kind::kInterface:
      return type.name + " (null)";
    default:
      return type.name;
  }
}

Json toJson(const catalog::Type& type, const catalog::Value& value) {
  switch (type.kind) {
    case Kind::kInt:
    case Kind::kLong:
    case Kind::kByte:
    case Kind::kChar:
    case Kind::kEnum:
      return value.integer;
    case Kind::kFloat:
    case Kind::kDouble:
      return realJson(value.real);
    case Kind::kBoolean:
      return value.boolean;
    case Kind::kString:
      return value.text;
    case Kind::kArray:
    case Kind::kFixedArray: {
      Json out = Json::array();
      for (const catalog::Value& item : value.items) out.push_back(toJson(*type.element, item));
      return out;
    }
    case Kind::kRecord: {
      Json out = Json::object();
      for (size_t i = 0; i < type.fields.size() && i < value.items.size(); ++i) {
        out[type.fields[i].name] = toJson(*type.fields[i].type, value.items[i]);
      }
      return out;
    }
    case Kind::kInterface:
      return value.binder.get() != nullptr ? Json(type.name) : Json(nullptr);
  }
  return nullptr;
}

std::optional<catalog::Value> fromJson(const catalog::Type& type, const Json& json,
                                       const std::string& where, std::string* error) {
  catalog::Value value = catalog::defaultValue(type);
  Reader reader(error);
  if (!reader.read(type, json, where, &value)) return std::nullopt;
  return value;
}

}  // namespace zeldctl
