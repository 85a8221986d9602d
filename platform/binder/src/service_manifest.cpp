// The manifest of declared instances (AServiceManager_isDeclared, forEachDeclaredInstance): the
// file named by BINDER_HOST_MANIFEST, a text file with one "<interface>/<instance>" per line
// (blank lines and lines starting with '#' are skipped, surrounding white space ignored). It is
// read at each question, so that it may change while processes run. A missing or unreadable file
// declares nothing; with no manifest set, an instance is declared while it is published.

#include "binder_internal.h"
#include "host_log.h"
#include "service_registry.h"
#include "transport/transport.h"

#include <android/binder_manager.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using binder_host::services::isValidInstanceName;
using binder_host::services::registry;

namespace {

// The declared "<interface>/<instance>" names, or nullopt when no manifest is set.
[[nodiscard]] std::optional<std::vector<std::string>> declaredInstances() {
  const char* path = std::getenv("BINDER_HOST_MANIFEST");
  if (path == nullptr || path[0] == '\0') return std::nullopt;
  std::vector<std::string> declared;
  std::ifstream manifest(path);
  if (!manifest) {
    binder_host::hostLog("manifest %s cannot be read: nothing is declared", path);
    return declared;
  }
  static constexpr const char* kSpace = " \t\r";
  for (std::string line; std::getline(manifest, line);) {
    const size_t begin = line.find_first_not_of(kSpace);
    if (begin == std::string::npos || line[begin] == '#') continue;
    declared.push_back(line.substr(begin, line.find_last_not_of(kSpace) + 1 - begin));
  }
  return declared;
}

}  // namespace

bool AServiceManager_isDeclared(const char* instance) {
  if (instance == nullptr) return false;
  const std::optional<std::vector<std::string>> declared = declaredInstances();
  if (!declared) {
    return isValidInstanceName(instance) &&
           (registry().find(instance) || binder_transport::isServedElsewhere(instance));
  }
  return std::find(declared->begin(), declared->end(), instance) != declared->end();
}

void AServiceManager_forEachDeclaredInstance(const char* interface, void* context,
                                             void (*callback)(const char*, void*)) {
  if (interface == nullptr || callback == nullptr) return;
  const std::optional<std::vector<std::string>> declared = declaredInstances();
  if (!declared) return;
  const std::string prefix = std::string(interface) + "/";
  for (const std::string& name : *declared) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      callback(name.c_str() + prefix.size(), context);
    }
  }
}

bool AServiceManager_isUpdatableViaApex(const char*) { return false; }

void AServiceManager_getUpdatableApexName(const char*, void*, void (*)(const char*, void*)) {}
