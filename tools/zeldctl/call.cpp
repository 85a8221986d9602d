// zeldctl call: one call with JSON arguments, its status and result.
#include "commands.h"

#include <iostream>

namespace zeldctl {
namespace {

// Turns each text into the value its parameter's type asks for. It returns only when all of them
// convert; the first that does not ends the command through fail, which throws.
std::vector<catalog::Value> argumentsFrom(const catalog::Method& m,
                                          const std::vector<std::string>& texts) {
  if (texts.size() != m.arguments.size()) {
    std::string types;
    for (const std::string& t : m.argumentTypes) types += (types.empty() ? "" : ", ") + t;
    fail(kExitUsage, std::string(m.name) + " takes " + std::to_string(m.arguments.size()) +
                         " argument(s) (" + types + "), got " + std::to_string(texts.size()));
  }
  std::vector<catalog::Value> values;
  for (size_t i = 0; i < texts.size(); ++i) {
    const std::string where = "argument " + std::to_string(i + 1);
    Json json;
    try {
      json = Json::parse(texts[i]);
    } catch (const Json::exception& e) {  // also a number out of range (1e400)
      fail(kExitUsage,
           where + ": not JSON (" + e.what() + "); expected " + expectedForm(*m.arguments[i]) +
               (m.arguments[i]->kind == catalog::Kind::kString ? ", quoted: '\"text\"'" : ""));
    }
    std::string error;
    std::optional<catalog::Value> value;
    try {
      // Conversion can fail in two ways: a Json exception, caught below, or an empty value with
      // `error` filled in. Both end as a usage error.
      value = fromJson(*m.arguments[i], json, where, &error);
    } catch (const Json::exception& e) {
      fail(kExitUsage, where + ": " + e.what());
    }
    if (!value) fail(kExitUsage, error);
    values.push_back(std::move(*value));
  }
  return values;
}

}  // namespace

int runCall(const Options& options, const std::string& target,
            const std::vector<std::string>& texts) {
  const size_t dot = target.find('.');
  // With a single object (--service, or a feature root over --rpc), the method alone names a
  // method of its interface.
  const catalog::Interface* served = singleInterface(options);
  // Past this check `served` is not null whenever the dot is absent, which the dereference below
  // relies on.
  if (dot == std::string::npos && served == nullptr) {
    fail(kExitUsage, "expected INTERFACE.METHOD, got \"" + target + "\"");
  }
  // Split at the first dot: IZeldLbs.NAME has it at 8, giving the interface from 0 to 7 and the
  // method from 9. A full descriptor would be cut after its first part, so the short name is
  // needed.
  const catalog::Interface& interface =
      dot == std::string::npos ? *served : interfaceNamed(target.substr(0, dot));
  const catalog::Method& method =
      methodNamed(interface, dot == std::string::npos ? target : target.substr(dot + 1));
  // Converted before the object is fetched, so a mistyped argument is reported without making the
  // call.
  const std::vector<catalog::Value> values = argumentsFrom(method, texts);
  if (served == nullptr && interface.name != kRootName && getterOf(interface) == nullptr) {
    fail(kExitUsage, interface.name + " is not handed out by " + kRootName +
                         "; only the root and its feature interfaces can be called (or any "
                         "published instance, with --service)");
  }

  const ndk::SpAIBinder object = objectFor(interface, options);
  catalog::Value result;
  ndk::ScopedAStatus status = method.call(object.get(), values, &result);
  // A oneway call that went out only says it was sent: the daemon answers nothing.
  const std::string statusText = !status.isOk()  ? status.getDescription()
                                 : method.oneway ? "sent"
                                                 : "ok";
  Json out{{"status", statusText}};
  // `result` is read only after a call that succeeded and for a method that has one; otherwise the
  // key is absent, which the plain output below tests for.
  if (status.isOk() && method.result != nullptr) out["result"] = toJson(*method.result, result);
  if (options.json) {
    printJson(out);
  } else {
    std::cout << "status: " << statusText
              << (method.oneway && status.isOk() ? " (oneway: no reply)" : "") << "\n";
    if (out.contains("result")) std::cout << "result: " << out["result"].dump(2) << "\n";
  }
  // The hint goes to stderr, which keeps the JSON on stdout parseable.
  if (status.getStatus() == STATUS_TIMED_OUT) {
    std::cerr << "zeldctl: no answer within " << options.callTimeoutMs
              << " ms (--call-timeout MS sets the wait, 0 waits forever)\n";
  }
  // A call that was made and failed exits with 1, apart from 2 for wrong usage and 3 for no
  // daemon.
  return status.isOk() ? 0 : kExitFailed;
}

}  // namespace zeldctl
