// What every command shares: names looked up in the catalog, and the daemon's objects reached.
#include "commands.h"

#include <android/binder_host.h>
#include <android/binder_manager.h>

#include <iostream>

namespace zeldctl {

const catalog::Interface& interfaceNamed(const std::string& name) {
  const catalog::Interface* i = catalog::findInterface(name);
  if (i == nullptr) fail(kExitUsage, "unknown interface \"" + name + "\" (see `zeldctl list`)");
  return *i;
}

const catalog::Method& methodNamed(const catalog::Interface& i, const std::string& name) {
  const catalog::Method* m = i.method(std::string_view(name));
  if (m == nullptr) {
    char* end = nullptr;
    const unsigned long code = std::strtoul(name.c_str(), &end, 10);
    if (end != name.c_str() && *end == '\0') m = i.method(static_cast<uint32_t>(code));
  }
  if (m == nullptr) {
    fail(kExitUsage,
         i.name + " has no method \"" + name + "\" (see `zeldctl list " + i.name + "`)");
  }
  return *m;
}

void printJson(const Json& json) { std::cout << json.dump() << std::endl; }

// ---------------------------------------------------------------------------------------------
// Reaching the daemon

std::string noDaemon(const std::string& name) {
  const std::string dir = ABinderHost_socketDirectory();
  return "no daemon publishes " + name + " in " +
         (dir.empty() ? "BINDER_HOST_DIR, which is not an absolute path" : dir) + ": " +
         ABinderHost_lastServiceError() +
         " (is zeldd running with the same BINDER_HOST_DIR? BINDER_HOST_LOG=1 shows the "
         "transport's diagnostics)";
}

ndk::SpAIBinder rootBinder(const Options& options) {
  const std::string name =
      std::string(interfaceNamed(kRootName).descriptor) + "/" + options.instance;
  ndk::SpAIBinder binder(options.wait ? AServiceManager_waitForService(name.c_str())
                                      : AServiceManager_checkService(name.c_str()));
  if (binder.get() == nullptr) fail(kExitNoDaemon, noDaemon(name));
  if (!interfaceNamed(kRootName).associate(binder.get())) {
    fail(kExitNoDaemon, name + " is not an " + kRootName);
  }
  return binder;
}

// The root method that hands out references to `target`.
const catalog::Method* getterOf(const catalog::Interface& target) {
  for (const catalog::Method& m : interfaceNamed(kRootName).methods) {
    if (m.arguments.empty() && m.result == target.type) return &m;
  }
  return nullptr;
}

// The daemon's object of `target`: the root itself, or what its getter answers.
ndk::SpAIBinder objectOf(const catalog::Interface& target, const ndk::SpAIBinder& root,
                         std::string* problem) {
  if (target.name == kRootName) return root;
  const catalog::Method* getter = getterOf(target);
  if (getter == nullptr) {
    *problem = target.name + " is not handed out by " + kRootName + "; only the root and its " +
               "feature interfaces can be called";
    return {};
  }
  catalog::Value result;
  ndk::ScopedAStatus status = getter->call(root.get(), {}, &result);
  if (!status.isOk()) {
    *problem = std::string(kRootName) + "." + getter->name + " failed: " + status.getDescription();
    return {};
  }
  if (result.binder.get() == nullptr || !target.associate(result.binder.get())) {
    *problem = std::string(kRootName) + "." + getter->name + " answered no " + target.name;
    return {};
  }
  return result.binder;
}

}  // namespace zeldctl
