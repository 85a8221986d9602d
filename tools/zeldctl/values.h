// Between catalog values and JSON, for zeldctl: records as objects keyed by field name (in
// declaration order), arrays as arrays, numbers, booleans and strings as themselves, interface
// references as the interface's name or null.
#pragma once

#include <zeld/catalog.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zeldctl {

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;
using Json = nlohmann::ordered_json;

Json toJson(const catalog::Type& type, const catalog::Value& value);

// The value of `type` that `json` gives; a record field missing from an object takes its
// default. On a mismatch, nullopt and `error` says where (`where` is the caller's name for the
// value, e.g. "argument 2") and what was expected: "argument 2 → field points[1] → value2:
// expected double, got string".
std::optional<catalog::Value> fromJson(const catalog::Type& type, const Json& json,
                                       const std::string& where, std::string* error);

// "int", "String", "WlanScanInfo", "GnssLocation[]": the type as the interface language names it,
// with what a JSON value of it looks like for the user ("record", "array of 6").
std::string expectedForm(const catalog::Type& type);

}  // namespace zeldctl
