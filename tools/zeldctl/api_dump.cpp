/*
 * Renders the catalog's tables as one string: a header with version and hash, then interfaces,
 * enumerations and records. Interfaces and records keep the catalog's order, while enumerations
 * come out sorted by name, because they are first gathered into a map from method arguments,
 * results and record fields. The text is meant for comparison, so a change in spacing or order
 * counts as a change of format.
 */
#include "api_dump.h"

#include <zeld/catalog.h>

#include <map>

namespace zeldctl {

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;

namespace {

constexpr const char kPackage[] = "vendor.tavlo.hardware.zeld";

// Every enumeration that a method or a record field carries, by name: the catalog knows them only
// as the types of what they are used in.
void collectEnums(const catalog::Type* type, std::map<std::string, const catalog::Type*>* out) {
  // Ends the walk down the element types, and also takes the null result of a method that returns
  // nothing.
  if (type == nullptr) return;
  // Keyed by name, so an enumeration used in several places is printed once.
  if (type->kind == catalog::Kind::kEnum) (*out)[type->name] = type;
  collectEnums(type->element, out);
}

std::map<std::string, const catalog::Type*> enums() {
  std::map<std::string, const catalog::Type*> found;
  for (const catalog::Interface& i : catalog::interfaces()) {
    for (const catalog::Method& m : i.methods) {
      for (const catalog::Type* argument : m.arguments) collectEnums(argument, &found);
      collectEnums(m.result, &found);
    }
  }
  for (const catalog::Type* r : catalog::records()) {
    for (const catalog::Field& f : r->fields) collectEnums(f.type, &found);
  }
  return found;
}

}  // namespace

std::string apiDump() {
  std::string out = "// " + std::string(kPackage) + " version " +
                    std::to_string(catalog::packageVersion()) + ", hash " + catalog::packageHash() +
                    "\n// The package, described once: scripts/generate.py writes the bindings "
                    "from it, and\n// `zeldctl dump-api` prints it back from the built tables "
                    "(test zeld_api_dump).\n";
  for (const catalog::Interface& i : catalog::interfaces()) {
    out += "\ninterface " + i.descriptor + " {\n";
    for (const catalog::Method& m : i.methods) {
      out += "  " + std::to_string(m.code) + (m.oneway ? " oneway " : " ") + m.name + "(";
      for (size_t a = 0; a < m.argumentTypes.size(); ++a) {
        out += (a == 0 ? "" : ", ") + m.argumentTypes[a];
        // Names may be fewer than types; an argument without one is printed as its type alone.
        if (a < m.argumentNames.size()) out += " " + m.argumentNames[a];
      }
      out += ")";
      if (m.result != nullptr) out += " -> " + m.resultType;
      // Methods of version 1 carry no mark; one added in version 2 ends in " since 2".
      if (m.sinceVersion > 1) out += " since " + std::to_string(m.sinceVersion);
      out += "\n";
    }
    out += "}\n";
  }
  // Enumerations are carried as an int32 and name no enumerators.
  for (const auto& [name, type] : enums()) {
    out += "\nenum " + std::string(kPackage) + "." + name + " : int {\n}\n";
  }
  for (const catalog::Type* r : catalog::records()) {
    out += "\nrecord " + r->descriptor + (r->opaque ? " (platform)" : "") + " {\n";
    for (const catalog::Field& f : r->fields) out += "  " + f.type->name + " " + f.name + ";\n";
    out += "}\n";
  }
  return out;
}

}  // namespace zeldctl
