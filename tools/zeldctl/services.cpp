// zeldctl services: what the socket directory publishes, as `service list` shows a device's.
#include "commands.h"

#include <android/binder_host.h>

#include <cstdio>
#include <iostream>

namespace zeldctl {

int runServices(const Options& options) {
  Json rows = Json::array();
  // The library takes a plain function pointer, so the lambda captures nothing and gets `rows`
  // through the context pointer.
  const int32_t count = ABinderHost_forEachPublishedService(
      &rows, [](const ABinderHostPublishedService* service, void* context) {
        const std::string name = service->instance;
        const catalog::Interface* ours = interfaceOfService(name);
        // "interface" is null for a name whose part before the slash is not a full descriptor from
        // the catalog; the text listing below turns that into a remark.
        Json row{{"name", name},
                 {"descriptor", name.substr(0, name.find('/'))},
                 {"interface", ours != nullptr ? Json(ours->name) : Json(nullptr)},
                 {"state", service->serving ? "serving" : "stale"},
                 {"pid", service->pid}};
        static_cast<Json*>(context)->push_back(row);
      });
  const std::string dir = ABinderHost_socketDirectory();
  // A negative count is a failure to list, unlike zero, which is an empty directory and exits with
  // 0.
  if (count < 0) fail(kExitNoDaemon, ABinderHost_lastServiceError());
  // Comes before the empty check, so JSON output has the same shape with "services" as an empty
  // array.
  if (options.json) {
    printJson({{"directory", dir}, {"services", rows}});
    return 0;
  }
  if (rows.empty()) {
    std::cout << "nothing is published in " << dir << "\n";
    return 0;
  }
  std::cout << "published in " << dir << ":\n";
  for (const Json& row : rows) {
    // A pid that is not positive is shown as "?" here, while the JSON output keeps the number.
    const std::string pid = row["pid"].get<int>() > 0 ? std::to_string(row["pid"].get<int>()) : "?";
    std::printf("  %-60s %-8s pid %s%s\n", row["name"].get<std::string>().c_str(),
                row["state"].get<std::string>().c_str(), pid.c_str(),
                row["interface"].is_null() ? "  (not one of the package's interfaces)" : "");
  }
  std::cout << "(reach one with --service NAME, e.g. zeldctl --service "
            << rows[0]["name"].get<std::string>() << " info)\n";
  return 0;
}

}  // namespace zeldctl
