// zeldd's readings (tools/readings/zeldd_readings.h) looked up for a method, and applied to the
// values of one of its calls.
#include "commands.h"

#include "zeldd_readings.h"

#include <cstdlib>

namespace zeldctl {

// Gives one {"where", "values"} entry per matching reading, or an empty array when the method has
// none. The numbers become strings because JSON object keys must be strings.
Json meaningsOf(const catalog::Interface& i, const catalog::Method& m) {
  const std::string name = i.name + "." + m.name;
  Json places = Json::array();
  for (const zeldd::Reading& reading : zeldd::readings()) {
    if (reading.method != name) continue;
    Json values = Json::object();
    for (const zeldd::Meaning& meaning : reading.meanings) {
      values[std::to_string(meaning.value)] = meaning.name;
    }
    places.push_back({{"where", reading.where}, {"values", values}});
  }
  return places;
}

namespace {

// The values at `where` ("argument 3", "argument 1[].value2", "argument 1.value1") of a call's
// arguments; none when the place is not there.
std::vector<Json> valuesAt(const std::string& where, const Json& arguments) {
  static constexpr std::string_view kArgument = "argument ";
  if (where.compare(0, kArgument.size(), kArgument) != 0) return {};
  char* rest = nullptr;
  // Places count arguments from 1, the array from 0. Text without digits parses as 0 and becomes
  // -1, which the range check below rejects.
  const long index = std::strtol(where.c_str() + kArgument.size(), &rest, 10) - 1;
  if (index < 0 || static_cast<size_t>(index) >= arguments.size()) return {};
  std::string path = rest;
  std::vector<Json> values{arguments[static_cast<size_t>(index)]};
  // Flattens one level of array: "argument 1[].value2" on [[{"value2":4},{"value2":5}]] first
  // yields the two objects, then 4 and 5. A value that is not an array is dropped.
  if (path.compare(0, 2, "[]") == 0) {
    std::vector<Json> items;
    for (const Json& value : values) {
      if (value.is_array()) items.insert(items.end(), value.begin(), value.end());
    }
    values = items;
    path = path.substr(2);
  }
  if (!path.empty() && path[0] == '.') {
    // The rest of the path is taken as a single key, so only one level of field is followed;
    // objects without it are skipped.
    const std::string field = path.substr(1);
    std::vector<Json> fields;
    for (const Json& value : values) {
      if (value.is_object() && value.contains(field)) fields.push_back(value[field]);
    }
    values = fields;
  } else if (!path.empty() && path[0] != ' ') {
    // A suffix that starts with a space is ignored and the values stand; any other unrecognised
    // suffix yields nothing.
    return {};
  }
  return values;
}

}  // namespace

Json readingsOfCall(const catalog::Interface& i, const catalog::Method& m, const Json& arguments) {
  Json named = Json::array();
  for (const zeldd::Reading& reading : zeldd::readings()) {
    if (reading.method != i.name + "." + m.name) continue;
    for (const Json& value : valuesAt(reading.where, arguments)) {
      // Meanings are keyed by integer, so strings, floats, nulls and objects found at the place
      // are passed over. An integer without a meaning adds no entry either.
      if (!value.is_number_integer()) continue;
      for (const zeldd::Meaning& meaning : reading.meanings) {
        if (value.get<int64_t>() == meaning.value) {
          named.push_back(
              {{"where", reading.where}, {"value", meaning.value}, {"name", meaning.name}});
        }
      }
    }
  }
  return named;
}

}  // namespace zeldctl
