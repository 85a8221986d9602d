#include "bindings/catalog.h"

#include <algorithm>
#include <mutex>
#include <string_view>

namespace aidl::vendor::tavlo::hardware::zeld {

namespace bindings {
namespace {

struct Registration {
  const char* descriptor;
  std::vector<catalog::Method> (*describe)();
};

// Filled while the library loads, in whatever order its sources initialise.
std::vector<Registration>& registrations() {
  static std::vector<Registration> all;
  return all;
}

constexpr std::string_view kPackagePrefix = "vendor.tavlo.hardware.zeld.";
constexpr std::string_view kGnssPrefix = "android.hardware.gnss.";

}  // namespace

std::string typeNameFromDescriptor(const char* descriptor) {
  std::string_view name = descriptor;
  for (std::string_view prefix : {kPackagePrefix, kGnssPrefix}) {
    if (name.substr(0, prefix.size()) == prefix) return std::string(name.substr(prefix.size()));
  }
  return std::string(name);
}

std::string statusText(const AStatus* status) {
  if (AStatus_isOk(status)) return "ok";
  const char* description = AStatus_getDescription(status);
  std::string text = description != nullptr ? description : "error";
  AStatus_deleteDescription(description);
  return text;
}

bool registerInterface(const char* descriptor, std::vector<catalog::Method> (*describe)()) {
  registrations().push_back({descriptor, describe});
  return true;
}

}  // namespace bindings

namespace catalog {

const Method* Interface::method(uint32_t code) const {
  for (const Method& m : methods) {
    if (m.code == code) return &m;
  }
  return nullptr;
}

const Method* Interface::method(std::string_view wanted) const {
  for (const Method& m : methods) {
    if (wanted == m.name) return &m;
  }
  return nullptr;
}

const std::vector<Interface>& interfaces() {
  // Built on first use, after every source has registered.
  static const std::vector<Interface> all = [] {
    std::vector<Interface> list;
    for (const bindings::Registration& r : bindings::registrations()) {
      list.push_back({r.descriptor, bindings::typeNameFromDescriptor(r.descriptor), r.describe()});
    }
    std::sort(list.begin(), list.end(),
              [](const Interface& a, const Interface& b) { return a.name < b.name; });
    return list;
  }();
  return all;
}

const Interface* findInterface(std::string_view descriptorOrName) {
  for (const Interface& i : interfaces()) {
    if (i.descriptor == descriptorOrName || i.name == descriptorOrName) return &i;
  }
  return nullptr;
}

}  // namespace catalog
}  // namespace aidl::vendor::tavlo::hardware::zeld
