// zeldctl's commands, one file each, and what they share: the global options, the failure that
// ends a command, and reaching the daemon's objects.
#pragma once

#include "trace_file.h"
#include "values.h"
#include "wire.h"

#include <android/binder_ibinder.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zeldctl {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoDaemon = 3;

inline constexpr char kRootName[] = "IZeldLbs";

struct Options {
  bool json = false;
  std::string instance = "default";
  bool wait = false;
  std::string service;  // --service: a published instance to reach instead of the root's objects
  std::string rpc;      // --rpc: the RPC binder server whose root to reach instead
  // Threads of ours the daemon may call on over --rpc outside our own calls: callbacks and
  // death notices need at least one.
  size_t rpcIncomingThreads = 0;
  // File descriptors travel over --rpc (a unix: endpoint only): a dump is written into one.
  bool rpcFileDescriptors = false;
  // --call-timeout: a two-way call not answered within this long fails (STATUS_TIMED_OUT); 0
  // waits forever, as a device's client of a frozen daemon does.
  int32_t callTimeoutMs = 10000;
};

// An error that ends the command with an exit status and a message on stderr.
struct Failure {
  int exitCode;
  std::string message;
};

[[noreturn]] inline void fail(int exitCode, const std::string& message) {
  throw Failure{exitCode, message};
}

// Set by SIGINT and SIGTERM: a command that runs until interrupted stops.
inline std::atomic<bool> gStop{false};
inline void onSignal(int) { gStop = true; }

// " (did you mean addGeofences?)" when one of `names` is close to `given` (case aside, or a
// letter or two off); else empty.
std::string didYouMean(const std::string& given, const std::vector<std::string>& names);

const catalog::Interface& interfaceNamed(const std::string& name);
const catalog::Method& methodNamed(const catalog::Interface& i, const std::string& name);
void printJson(const Json& json);

// "no daemon publishes NAME in DIR: why", right after a lookup of NAME found nothing.
std::string noDaemon(const std::string& name);
// The root of --rpc's server, reached once per run, and the interface its descriptor names; a
// Failure with kExitNoDaemon when no session can be set up or the root is none of the package's.
struct RpcRoot {
  const catalog::Interface* interface;
  ndk::SpAIBinder binder;
};
const RpcRoot& rpcRoot(const Options& options);
// The daemon's IZeldLbs root (published, or --rpc's), or a Failure with kExitNoDaemon.
ndk::SpAIBinder rootBinder(const Options& options);
// The one interface a command reaches when it reaches a single object rather than the root and
// what its getters hand out: --service's, or --rpc's root when it is a feature interface; null
// otherwise. A Failure with kExitUsage for a --service name of none of the package's interfaces.
const catalog::Interface* singleInterface(const Options& options);
// How messages name that single object: the instance name, or "the RPC root at unix:/x".
std::string singleName(const Options& options);
// The root method that hands out references to `target`; null when none does.
const catalog::Method* getterOf(const catalog::Interface& target);
// The daemon's object of `target`: the root itself, or what its getter answers; null with
// *problem set when there is none.
ndk::SpAIBinder objectOf(const catalog::Interface& target, const ndk::SpAIBinder& root,
                         std::string* problem);

// The full instance name --service means: "vendor.tavlo.hardware.zeld.IGnssEEData/default" for
// "IGnssEEData", "IGnssEEData/default" or the full name itself.
std::string serviceName(const Options& options);
// The interface a published instance name serves (the part before its first '/'); null when it
// is none of the package's.
const catalog::Interface* interfaceOfService(const std::string& name);
// The object a command reaches for `target`: the single object (which must serve `target`, else
// a Failure with kExitUsage), else the root's object of `target`. A Failure with kExitNoDaemon
// when there is none.
ndk::SpAIBinder objectFor(const catalog::Interface& target, const Options& options);

// What zeldd reads the numbers of `m` as: [{"where": "argument 3", "values": {"1":
// "kGeofenceEntered", ...}}] per place (tools/readings/zeldd_readings.h).
Json meaningsOf(const catalog::Interface& i, const catalog::Method& m);
// The names zeldd gives the numbers of one call's arguments (as argumentsJson shows them):
// [{"where": "argument 3", "value": 1, "name": "kGeofenceEntered"}].
Json readingsOfCall(const catalog::Interface& i, const catalog::Method& m, const Json& arguments);

// With `explain`, what zeldd reads the numbers as, from tools/readings/zeldd_readings.h.
int runList(const Options& options, const std::string& only, bool explain);
int runServices(const Options& options);
int runInfo(const Options& options, const std::vector<std::string>& only);
int runDump(const Options& options, const std::vector<std::string>& arguments);
// The text `object`'s dump writes with `arguments`, and the dump's status.
binder_status_t dumpOf(const ndk::SpAIBinder& object, const std::vector<std::string>& arguments,
                       std::string* text);
// zeldd's faults at run time: `words` as `fault list`, `fault clear` or `fault KIND VALUE` take
// them (tools/zeldd/faults.h).
int runFault(const Options& options, const std::vector<std::string>& words);
int runCall(const Options& options, const std::string& target,
            const std::vector<std::string>& texts);
int runMonitor(const Options& options, std::vector<std::string> names, int count, double timeout);
int runDecode(const Options& options, const std::string& interfaceName, const std::string& code,
              const std::string& direction, const std::string& hex);
// zeldctl trace's filters: calls from or to this pid (0: any), of this interface (name or
// descriptor; empty: any).
struct TraceFilter {
  int64_t pid = 0;
  std::string interface;
};
int runTrace(const Options& options, const TraceFilter& filter, const std::string& path,
             bool follow);

}  // namespace zeldctl
