// zeldctl: a command-line client of the zeld daemon, driven by the library's catalog.
//
//   zeldctl list [INTERFACE]          interfaces, methods and records
//   zeldctl info                      the daemon's interfaces: version, hash, answering
//   zeldctl call I.METHOD [ARGS...]   one call, arguments and result as JSON
//   zeldctl monitor [INTERFACE...]    registers callbacks and prints every callback
//   zeldctl decode I CODE request|reply [HEX|-]
//   zeldctl trace FILE [--follow]     a wire trace ($BINDER_HOST_TRACE), decoded
//   zeldctl dump-api                  the package's API as stable text
//
// Exit status: 0 success, 1 the call or decode failed, 2 bad usage or arguments, 3 no daemon.
#include "api_dump.h"
#include "trace_file.h"
#include "values.h"
#include "wire.h"

#include <android/binder_ibinder.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>
#include <android/binder_stability.h>

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

namespace zeldctl {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDaemon = 3;

const char kRootName[] = "IZeldLbs";

struct Options {
  bool json = false;
  std::string instance = "default";
  bool wait = false;
};

// An error that ends the command with an exit status and a message on stderr.
struct Failure {
  int exitCode;
  std::string message;
};

[[noreturn]] void fail(int exitCode, const std::string& message) {
  throw Failure{exitCode, message};
}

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

ndk::SpAIBinder rootBinder(const Options& options) {
  const std::string name =
      std::string(interfaceNamed(kRootName).descriptor) + "/" + options.instance;
  ndk::SpAIBinder binder(options.wait ? AServiceManager_waitForService(name.c_str())
                                      : AServiceManager_checkService(name.c_str()));
  if (binder.get() == nullptr) {
    fail(kExitNoDaemon, "no daemon publishes " + name + " (is zeldd running? BINDER_HOST_DIR?)");
  }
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

// ---------------------------------------------------------------------------------------------
// list

Json methodJson(const catalog::Method& m) {
  return Json{{"code", m.code},
              {"name", m.name},
              {"kind", m.oneway ? "oneway" : "two-way"},
              {"arguments", m.argumentTypes},
              {"result", m.result != nullptr ? Json(m.resultType) : Json(nullptr)}};
}

Json recordJson(const catalog::Type& r) {
  Json fields = Json::array();
  for (const catalog::Field& f : r.fields)
    fields.push_back({{"name", f.name}, {"type", f.type->name}});
  return Json{{"name", r.name}, {"descriptor", r.descriptor}, {"fields", fields}};
}

void collectRecords(const catalog::Type* type, std::vector<const catalog::Type*>* out) {
  if (type == nullptr) return;
  collectRecords(type->element, out);
  if (type->kind != catalog::Kind::kRecord) return;
  for (const catalog::Type* seen : *out) {
    if (seen == type) return;
  }
  out->push_back(type);
  for (const catalog::Field& f : type->fields) collectRecords(f.type, out);
}

int runList(const Options& options, const std::string& only) {
  std::vector<const catalog::Interface*> chosen;
  if (!only.empty()) {
    chosen.push_back(&interfaceNamed(only));
  } else {
    for (const catalog::Interface& i : catalog::interfaces()) chosen.push_back(&i);
  }
  std::vector<const catalog::Type*> records;
  for (const catalog::Interface* i : chosen) {
    for (const catalog::Method& m : i->methods) {
      for (const catalog::Type* a : m.arguments) collectRecords(a, &records);
      collectRecords(m.result, &records);
    }
  }
  if (options.json) {
    Json interfaces = Json::array();
    for (const catalog::Interface* i : chosen) {
      Json methods = Json::array();
      for (const catalog::Method& m : i->methods) methods.push_back(methodJson(m));
      interfaces.push_back(
          {{"name", i->name}, {"descriptor", i->descriptor}, {"methods", methods}});
    }
    Json recordList = Json::array();
    for (const catalog::Type* r : records) recordList.push_back(recordJson(*r));
    printJson({{"interfaces", interfaces}, {"records", recordList}});
    return 0;
  }
  for (const catalog::Interface* i : chosen) {
    std::cout << i->name << "  (" << i->descriptor << ", " << i->methods.size() << " methods)\n";
    for (const catalog::Method& m : i->methods) {
      std::cout << "  " << m.code << "\t" << (m.oneway ? "oneway " : "two-way") << "  " << m.name
                << "(";
      for (size_t a = 0; a < m.argumentTypes.size(); ++a) {
        std::cout << (a ? ", " : "") << m.argumentTypes[a];
      }
      std::cout << ")" << (m.result != nullptr ? " -> " + m.resultType : "") << "\n";
    }
  }
  if (!records.empty()) std::cout << "\nrecords:\n";
  for (const catalog::Type* r : records) {
    std::cout << "  " << r->name << " {";
    for (size_t f = 0; f < r->fields.size(); ++f) {
      std::cout << (f ? ", " : " ") << r->fields[f].type->name << " " << r->fields[f].name;
    }
    std::cout << " }\n";
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// info

// Asks an object its version and hash with the two meta transactions.
bool askIdentity(AIBinder* binder, int32_t* version, std::string* hash) {
  auto ask = [&](transaction_code_t code, ndk::ScopedAParcel* reply) {
    ndk::ScopedAParcel request;
    if (AIBinder_prepareTransaction(binder, request.getR()) != STATUS_OK) return false;
    if (AIBinder_transact(binder, code, request.getR(), reply->getR(), FLAG_PRIVATE_VENDOR) !=
        STATUS_OK) {
      return false;
    }
    ndk::ScopedAStatus status;
    return AParcel_readStatusHeader(reply->get(), status.getR()) == STATUS_OK && status.isOk();
  };
  ndk::ScopedAParcel versionReply, hashReply;
  if (!ask(LAST_CALL_TRANSACTION, &versionReply) ||
      AParcel_readInt32(versionReply.get(), version) != STATUS_OK) {
    return false;
  }
  return ask(LAST_CALL_TRANSACTION - 1, &hashReply) &&
         readString(hashReply.get(), hash) == STATUS_OK;
}

int runInfo(const Options& options) {
  const ndk::SpAIBinder root = rootBinder(options);
  std::vector<const catalog::Interface*> served{&interfaceNamed(kRootName)};
  for (const catalog::Interface& i : catalog::interfaces()) {
    if (getterOf(i) != nullptr) served.push_back(&i);
  }
  Json rows = Json::array();
  bool allAnswer = true;
  for (const catalog::Interface* i : served) {
    std::string problem;
    const ndk::SpAIBinder object = objectOf(*i, root, &problem);
    int32_t version = 0;
    std::string hash;
    const bool answers = object.get() != nullptr && askIdentity(object.get(), &version, &hash);
    allAnswer = allAnswer && answers;
    Json row{{"interface", i->name}, {"answers", answers}};
    if (answers) {
      row["version"] = version;
      row["hash"] = hash;
    } else {
      row["problem"] = problem.empty() ? "no answer to the version query" : problem;
    }
    rows.push_back(row);
  }
  if (options.json) {
    printJson({{"package", "vendor.tavlo.hardware.zeld"},
               {"version", catalog::packageVersion()},
               {"hash", catalog::packageHash()},
               {"interfaces", rows}});
  } else {
    std::cout << "package vendor.tavlo.hardware.zeld, library version " << catalog::packageVersion()
              << ", hash " << catalog::packageHash() << "\n";
    for (const Json& row : rows) {
      std::printf("  %-32s %s\n", row["interface"].get<std::string>().c_str(),
                  row["answers"].get<bool>()
                      ? ("version " + std::to_string(row["version"].get<int>()) + "  " +
                         row["hash"].get<std::string>())
                            .c_str()
                      : ("not answering: " + row["problem"].get<std::string>()).c_str());
    }
  }
  return allAnswer ? 0 : kExitFailed;
}

// ---------------------------------------------------------------------------------------------
// call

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
    } catch (const Json::parse_error& e) {
      fail(kExitUsage,
           where + ": not JSON (" + e.what() + "); expected " + expectedForm(*m.arguments[i]) +
               (m.arguments[i]->kind == catalog::Kind::kString ? ", quoted: '\"text\"'" : ""));
    }
    std::string error;
    std::optional<catalog::Value> value = fromJson(*m.arguments[i], json, where, &error);
    if (!value) fail(kExitUsage, error);
    values.push_back(std::move(*value));
  }
  return values;
}

int runCall(const Options& options, const std::string& target,
            const std::vector<std::string>& texts) {
  const size_t dot = target.find('.');
  if (dot == std::string::npos)
    fail(kExitUsage, "expected INTERFACE.METHOD, got \"" + target + "\"");
  const catalog::Interface& interface = interfaceNamed(target.substr(0, dot));
  const catalog::Method& method = methodNamed(interface, target.substr(dot + 1));
  const std::vector<catalog::Value> values = argumentsFrom(method, texts);

  const ndk::SpAIBinder root = rootBinder(options);
  std::string problem;
  const ndk::SpAIBinder object = objectOf(interface, root, &problem);
  if (object.get() == nullptr) fail(kExitNoDaemon, problem);
  catalog::Value result;
  ndk::ScopedAStatus status = method.call(object.get(), values, &result);
  const std::string statusText = status.isOk() ? "ok" : status.getDescription();
  Json out{{"status", statusText}};
  if (status.isOk() && method.result != nullptr) out["result"] = toJson(*method.result, result);
  if (options.json) {
    printJson(out);
  } else {
    std::cout << "status: " << statusText << "\n";
    if (out.contains("result")) std::cout << "result: " << out["result"].dump(2) << "\n";
  }
  return status.isOk() ? 0 : kExitFailed;
}

// ---------------------------------------------------------------------------------------------
// monitor

std::atomic<bool> gStop{false};
void onSignal(int) { gStop = true; }

struct Monitor {
  const catalog::Interface* callback;
  std::mutex* printing;
  std::atomic<int>* seen;
};

void* monitorCreate(void* args) { return args; }
void monitorDestroy(void*) {}

std::string isoNow() {
  const auto now = std::chrono::system_clock::now();
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const time_t seconds = static_cast<time_t>(micros / 1000000);
  tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02dT%02d:%02d:%02d.%06lldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long long>(micros % 1000000));
  return buffer;
}

// Every callback the daemon makes: decoded through the catalog and printed as one JSON line;
// a two-way callback is answered ok (with its result type's default).
binder_status_t monitorTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                                AParcel* out) {
  const Monitor& monitor = *static_cast<const Monitor*>(AIBinder_getUserData(binder));
  const catalog::Method* method = monitor.callback->method(static_cast<uint32_t>(code));
  Json line{{"time", isoNow()}, {"interface", monitor.callback->name}};
  if (method == nullptr) {
    line["code"] = code;
  } else {
    line["method"] = method->name;
    Decoded decoded = decodeRequest(*method, in);
    line["arguments"] = argumentsJson(*method, decoded.values);
    if (!decoded.ok) {
      line["error"] = {{"where", decoded.where}, {"offset", decoded.offset}, {"why", decoded.why}};
    }
  }
  {
    std::lock_guard<std::mutex> lock(*monitor.printing);
    std::cout << line.dump() << std::endl;
  }
  ++*monitor.seen;
  if (method == nullptr) return STATUS_UNKNOWN_TRANSACTION;
  if (method->oneway) return STATUS_OK;
  ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  binder_status_t status = AParcel_writeStatusHeader(out, ok.get());
  if (status == STATUS_OK && method->result != nullptr) {
    status = method->result->write(out, catalog::defaultValue(*method->result));
  }
  return status;
}

// The method of `feature` that takes a callback reference, and the callback's interface.
const catalog::Method* registrationOf(const catalog::Interface& feature, size_t* slot,
                                      const catalog::Interface** callback) {
  for (const catalog::Method& m : feature.methods) {
    for (size_t a = 0; a < m.arguments.size(); ++a) {
      if (m.arguments[a]->kind != catalog::Kind::kInterface) continue;
      *slot = a;
      *callback = catalog::findInterface(m.arguments[a]->descriptor);
      if (*callback != nullptr) return &m;
    }
  }
  return nullptr;
}

int runMonitor(const Options& options, std::vector<std::string> names, int count, double timeout) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  const ndk::SpAIBinder root = rootBinder(options);
  const bool all = names.empty();
  if (all) {
    names.push_back(kRootName);
    for (const catalog::Interface& i : catalog::interfaces()) {
      if (getterOf(i) != nullptr) names.push_back(i.name);
    }
  }
  ABinderProcess_setThreadPoolMaxThreadCount(2);
  ABinderProcess_startThreadPool();

  std::mutex printing;
  std::atomic<int> seen{0};
  std::vector<std::unique_ptr<Monitor>> monitors;
  std::vector<ndk::SpAIBinder> callbacks;  // kept alive for the daemon
  int registered = 0;
  for (const std::string& name : names) {
    const catalog::Interface& feature = interfaceNamed(name);
    size_t slot = 0;
    const catalog::Interface* callback = nullptr;
    const catalog::Method* registration = registrationOf(feature, &slot, &callback);
    if (registration == nullptr) {
      if (!all) fail(kExitUsage, feature.name + " has no method that registers a callback");
      continue;
    }
    std::string problem;
    const ndk::SpAIBinder object = objectOf(feature, root, &problem);
    if (object.get() == nullptr) {
      std::cerr << "zeldctl monitor: " << problem << "\n";
      continue;
    }
    // One class per callback interface, under the callback's descriptor, so that the daemon
    // sees an ordinary callback object.
    AIBinder_Class* clazz = AIBinder_Class_define(callback->descriptor.c_str(), monitorCreate,
                                                  monitorDestroy, monitorTransact);
    monitors.push_back(std::make_unique<Monitor>(Monitor{callback, &printing, &seen}));
    ndk::SpAIBinder binder(AIBinder_new(clazz, monitors.back().get()));
    std::vector<catalog::Value> values;
    for (const catalog::Type* type : registration->arguments)
      values.push_back(catalog::defaultValue(*type));
    values[slot].binder = binder;
    catalog::Value ignored;
    ndk::ScopedAStatus status = registration->call(object.get(), values, &ignored);
    if (!status.isOk()) {
      std::cerr << "zeldctl monitor: " << feature.name << "." << registration->name
                << " failed: " << status.getDescription() << "\n";
      continue;
    }
    callbacks.push_back(binder);
    ++registered;
    std::lock_guard<std::mutex> lock(printing);
    std::cerr << "monitoring " << callback->name << " through " << feature.name << "."
              << registration->name << std::endl;
  }
  if (registered == 0) fail(kExitFailed, "no callback could be registered");
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int64_t>(timeout * 1000));
  while (!gStop && (count <= 0 || seen < count) &&
         (timeout <= 0 || std::chrono::steady_clock::now() < deadline)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::cout.flush();
  // Leave without tearing down the pool, which may be inside a callback right now.
  std::_Exit(count > 0 && seen < count ? kExitFailed : 0);
}

// ---------------------------------------------------------------------------------------------
// decode

std::string readAll(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int runDecode(const Options& options, const std::string& interfaceName, const std::string& code,
              const std::string& direction, const std::string& hex) {
  const catalog::Interface& interface = interfaceNamed(interfaceName);
  const catalog::Method& method = methodNamed(interface, code);
  if (direction != "request" && direction != "reply") {
    fail(kExitUsage, "expected request or reply, got \"" + direction + "\"");
  }
  if (direction == "reply" && method.oneway) {
    fail(kExitUsage, std::string(method.name) + " is oneway: it has no reply");
  }
  const std::string text = hex.empty() || hex == "-" ? readAll(std::cin) : hex;
  std::string error;
  std::optional<Bytes> bytes = parseHex(text, &error);
  if (!bytes) fail(kExitUsage, "bytes: " + error);
  ndk::ScopedAParcel parcel = parcelOf(*bytes);
  const Decoded decoded = direction == "request" ? decodeRequest(method, parcel.get())
                                                 : decodeReply(method, parcel.get());
  Json out{{"interface", interface.name}, {"method", method.name}};
  if (decoded.hasStatus) out["status"] = decoded.status;
  if (direction == "request") {
    out["arguments"] = argumentsJson(method, decoded.values);
  } else if (method.result != nullptr && !decoded.values.empty()) {
    out["result"] = valueJson(*method.result, decoded.values[0]);
  }
  if (!decoded.ok) {
    out["error"] = {{"where", decoded.where}, {"offset", decoded.offset}, {"why", decoded.why}};
  } else if (!decoded.why.empty()) {
    out["note"] = decoded.why;
  }
  if (options.json) {
    printJson(out);
  } else {
    std::cout << interface.name << "." << method.name << " " << direction << "\n";
    if (decoded.hasStatus) std::cout << "  status: " << decoded.status << "\n";
    if (direction == "request") {
      for (size_t i = 0; i < decoded.values.size(); ++i) {
        std::cout << "  argument " << i + 1 << " (" << method.argumentTypes[i]
                  << "): " << out["arguments"][i].dump() << "\n";
      }
    } else if (out.contains("result")) {
      std::cout << "  result (" << method.resultType << "): " << out["result"].dump() << "\n";
    }
    if (!decoded.ok) {
      std::cout << "  does not decode: " << decoded.where << ", at byte " << decoded.offset << ": "
                << decoded.why << "\n";
    } else if (!decoded.why.empty()) {
      std::cout << "  note: " << decoded.why << "\n";
    }
  }
  return decoded.ok ? 0 : kExitFailed;
}

// ---------------------------------------------------------------------------------------------
// trace

int runTrace(const Options& options, const std::string& path, bool follow) {
  std::ifstream in(path);
  if (!in) fail(kExitUsage, "cannot open " + path);
  std::map<std::pair<int64_t, uint64_t>, TraceLine> pending;  // (pid, call) -> call
  auto emit = [&](const TraceLine& call, const TraceLine* reply) {
    if (options.json) {
      Json pair{{"time_ns", call.timeNs},
                {"pid", call.pid},
                {"peer", call.peer},
                {"direction", call.out ? "out" : "in"},
                {"call", decodeTraceLine(call)}};
      if (reply != nullptr) {
        pair["reply"] = decodeTraceLine(*reply);
        pair["elapsed_ns"] = reply->timeNs - call.timeNs;
      }
      printJson(pair);
    } else {
      std::cout << formatPair(call, reply) << std::endl;
    }
  };
  std::string partial;
  size_t lineNumber = 0;
  for (;;) {
    std::string line;
    while (std::getline(in, line)) {
      if (in.eof()) {  // no newline yet: a record still being written
        partial += line;
        break;
      }
      line = partial + line;
      partial.clear();
      ++lineNumber;
      std::string error;
      std::optional<TraceLine> record = parseTraceLine(line, &error);
      if (!record) {
        std::cerr << path << ":" << lineNumber << ": " << error << "\n";
        continue;
      }
      const auto key = std::make_pair(record->pid, record->number);
      if (record->call) {
        if ((record->flags & FLAG_ONEWAY) != 0) {
          emit(*record, nullptr);
        } else {
          pending[key] = std::move(*record);
        }
      } else if (auto call = pending.find(key); call != pending.end()) {
        emit(call->second, &*record);
        pending.erase(call);
      }
    }
    if (!follow || gStop) break;
    in.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  for (const auto& [key, call] : pending) emit(call, nullptr);
  return 0;
}

}  // namespace
}  // namespace zeldctl

int main(int argc, char** argv) {
  using namespace zeldctl;
  CLI::App app{
      "zeldctl: list, call and watch the zeld daemon's interfaces, decode their parcels and "
      "read wire traces ($BINDER_HOST_TRACE)."};
  app.require_subcommand(1);
  Options options;
  app.add_flag("--json", options.json, "Print JSON for scripts instead of text for people");
  app.add_option("--instance", options.instance, "Instance name of the root service")
      ->capture_default_str();
  app.add_flag("--wait", options.wait, "Wait for the daemon to publish its root service");

  std::string listInterface;
  CLI::App* list = app.add_subcommand("list",
                                      "Every interface and method with code, kind and "
                                      "types, and the records they carry");
  list->add_option("INTERFACE", listInterface, "Only this interface");

  CLI::App* info = app.add_subcommand(
      "info", "The daemon's root and feature interfaces: version, hash, whether each answers");

  std::string callTarget;
  CLI::App* call = app.add_subcommand(
      "call",
      "Call INTERFACE.METHOD with JSON arguments: records as objects keyed by field, "
      "arrays as arrays, strings quoted");
  call->add_option("INTERFACE.METHOD", callTarget)->required();
  // The JSON arguments are taken as they are: no list splitting of "[...]", and "-5" is a value.
  call->allow_extras(true);
  call->footer(
      "ARGS: one JSON value per argument, e.g. zeldctl call IZeldLbs.sendVetraExtraInfo "
      "4 '[1,2]'");

  std::vector<std::string> monitorNames;
  int monitorCount = 0;
  double monitorTimeout = 0;
  CLI::App* monitor = app.add_subcommand(
      "monitor", "Register callbacks and print every callback as one JSON line, until interrupted");
  monitor->add_option("INTERFACE", monitorNames, "Root or feature interfaces (default: all)");
  monitor->add_option("--count", monitorCount, "Stop after this many callbacks");
  monitor->add_option("--timeout", monitorTimeout, "Stop after this many seconds");

  std::string decodeInterface, decodeCode, decodeDirection;
  std::vector<std::string> decodeHex;
  CLI::App* decode = app.add_subcommand(
      "decode",
      "Decode a request (bytes after the interface token) or a reply (from the status "
      "header) into named, typed values");
  decode->add_option("INTERFACE", decodeInterface)->required();
  decode->add_option("CODE", decodeCode, "Transaction code or method name")->required();
  decode->add_option("DIRECTION", decodeDirection, "request or reply")->required();
  decode->add_option("HEX", decodeHex, "The bytes in hex; - or nothing reads stdin");

  std::string tracePath;
  bool traceFollow = false;
  CLI::App* trace = app.add_subcommand(
      "trace",
      "Print a wire trace written with BINDER_HOST_TRACE=FILE, each call beside its reply");
  trace->add_option("FILE", tracePath)->required();
  trace->add_flag("--follow,-f", traceFollow, "Keep reading as processes append");

  CLI::App* dump = app.add_subcommand("dump-api", "The package's API as stable text (api/...)");

  CLI11_PARSE(app, argc, argv);
  try {
    if (*list) return runList(options, listInterface);
    if (*info) return runInfo(options);
    if (*call) return runCall(options, callTarget, call->remaining());
    if (*monitor) return runMonitor(options, monitorNames, monitorCount, monitorTimeout);
    if (*decode) {
      std::string hex;
      for (const std::string& part : decodeHex) hex += part;
      return runDecode(options, decodeInterface, decodeCode, decodeDirection, hex);
    }
    if (*trace) {
      std::signal(SIGINT, onSignal);
      return runTrace(options, tracePath, traceFollow);
    }
    if (*dump) {
      std::cout << apiDump();
      return 0;
    }
  } catch (const Failure& failure) {
    std::cerr << "zeldctl: " << failure.message << "\n";
    return failure.exitCode;
  }
  return kExitUsage;
}
