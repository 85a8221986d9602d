// zeldd: a sample zeld location daemon. Publishes IZeldLbs under
// "vendor.tavlo.hardware.zeld.IZeldLbs/<instance>", serves every feature interface from small
// in-memory state, optionally serves the same root over RPC binder (--rpc-listen), and runs
// until SIGINT or SIGTERM.
#include "rpc_endpoint.h"
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <android/binder_host.h>
#include <android/binder_manager.h>
#include <android/binder_process.h>

#include <CLI/CLI.hpp>

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;

int main(int argc, char** argv) {
  CLI::App app{"zeldd: a sample zeld location daemon for developing and testing clients"};
  bool verbose = false;
  uint32_t threads = 4;
  std::string instance = "default";
  app.add_flag("-v,--verbose", verbose, "log one line per call on stderr");
  app.add_option("--threads", threads, "binder threads serving calls")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  app.add_option("--instance", instance, "instance name the root is published under")
      ->capture_default_str();
  zeldd::CallbackLimits limits;
  app.add_option("--max-callbacks-per-client", limits.perClient,
                 "callbacks one client process may register, over all services")
      ->check(CLI::Range(1, 1 << 20))
      ->capture_default_str();
  app.add_option("--max-callbacks", limits.total, "callbacks registered in all")
      ->check(CLI::Range(1, 1 << 24))
      ->capture_default_str();
  app.add_option("--callback-queue", limits.queuedReports,
                 "reports waiting for one callback; a report beyond waits for room")
      ->check(CLI::Range(1, 1 << 20))
      ->capture_default_str();
  app.add_option("--callback-deadline-ms", limits.callDeadlineMs,
                 "how long one report to a callback may take before the callback is dropped")
      ->check(CLI::Range(1, 3600 * 1000))
      ->capture_default_str();
  // Fault injection (faults.h): each option is one rule, as `zeldctl fault KIND VALUE` adds at
  // run time.
  std::vector<std::pair<std::string, std::string>> faultRules;
  auto faultOption = [&](const char* flag, const char* kind, const char* help) {
    app.add_option_function<std::vector<std::string>>(
           flag,
           [&faultRules, kind](const std::vector<std::string>& values) {
             for (const std::string& value : values) faultRules.emplace_back(kind, value);
           },
           help)
        ->group("Fault injection")
        ->take_all();
  };
  faultOption("--as-version", "as-version",
              "answer as version V of the package: getInterfaceVersion says V and methods added "
              "after it answer STATUS_UNKNOWN_TRANSACTION");
  faultOption("--fail", "fail",
              "METHOD=STATUS: METHOD answers STATUS (EX_ILLEGAL_STATE, service:CODE, "
              "STATUS_UNKNOWN_TRANSACTION, ...) without running; repeatable");
  faultOption("--delay", "delay", "METHOD=MS: METHOD waits MS milliseconds first; repeatable");
  faultOption("--drop-callbacks", "drop-callbacks",
              "no report reaches callbacks of this interface (IGeofenceCallback), or any (all)");
  faultOption("--delay-callbacks", "delay-callbacks", "each report waits MS milliseconds first");
  faultOption("--exit-after", "exit-after",
              "serve N calls, then end at the next one without answering, as a crash would");
  std::string rpcListen;
  CLI::Option* listen = app.add_option(
      "--rpc-listen", rpcListen,
      "also serve the root over RPC binder at unix:PATH or inet:ADDRESS:PORT (port 0: "
      "any free port; the one taken is printed)");
  rpc_endpoint::ListenSettings rpcSettings;
  app.add_flag("--rpc-allow-remote", rpcSettings.allowRemote,
               "allow --rpc-listen on an address other than loopback: RPC binder has no "
               "authentication, so anyone who reaches it can call every method")
      ->needs(listen);
  std::string rpcSocketMode = "0600";
  app.add_option("--rpc-socket-mode", rpcSocketMode,
                 "file mode of the unix: socket, in octal: who may connect")
      ->check([](const std::string& text) -> std::string {
        char* end = nullptr;
        const unsigned long mode = std::strtoul(text.c_str(), &end, 8);
        return !text.empty() && *end == '\0' && mode <= 0777 ? "" : "an octal mode, 0 to 0777";
      })
      ->capture_default_str()
      ->needs(listen);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // --help is a success; every mistake on the command line is bad usage (2), whatever CLI11's
    // own code for it.
    const int printed = app.exit(error);
    return printed == 0 ? 0 : 2;
  }
  zeldd::setCallbackLimits(limits);
  for (const auto& [kind, value] : faultRules) {
    std::string problem;
    if (!zeldd::Faults::instance().add(kind, value, &problem)) {
      std::fprintf(stderr, "zeldd: --%s %s: %s\n", kind.c_str(), value.c_str(), problem.c_str());
      return 2;
    }
  }
  std::optional<rpc_endpoint::Endpoint> rpcEndpoint;
  if (!rpcListen.empty()) {
    std::string error;
    rpcEndpoint = rpc_endpoint::parseEndpoint(rpcListen, &error);
    if (!rpcEndpoint) {
      std::fprintf(stderr, "zeldd: --rpc-listen: %s\n", error.c_str());
      return 2;
    }
    rpcSettings.socketMode = static_cast<mode_t>(std::strtoul(rpcSocketMode.c_str(), nullptr, 8));
  }

  // Blocked before any thread starts, so that only the main thread's sigwait receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  if (verbose) zeldd::logServedCalls();
  auto context = std::make_shared<zeldd::Context>();
  context->addDumpSection("faults", [] {
    std::string lines;
    std::string rules = zeldd::Faults::instance().describe();
    for (size_t start = 0; start < rules.size();) {
      const size_t end = rules.find('\n', start);
      lines += "  " + rules.substr(start, end - start + 1);
      start = end + 1;
    }
    return lines;
  });
  std::shared_ptr<zeld::IZeldLbs> root = zeldd::makeLbs(context);

  // Bound before any thread starts: binding a Unix socket sets the process's umask for a moment.
  rpc_endpoint::Server rpcServer;
  if (rpcEndpoint) {
    std::string error;
    rpcServer =
        rpc_endpoint::Server::listen(root->asBinder().get(), *rpcEndpoint, rpcSettings, &error);
    if (!rpcServer.serving()) {
      std::fprintf(stderr, "zeldd: cannot serve RPC binder at %s: %s\n",
                   rpcEndpoint->text().c_str(), error.c_str());
      return 1;
    }
  }

  ABinderProcess_setThreadPoolMaxThreadCount(threads);
  ABinderProcess_startThreadPool();
  const std::string name = std::string(zeld::IZeldLbs::descriptor) + "/" + instance;
  const binder_exception_t published =
      AServiceManager_addService(root->asBinder().get(), name.c_str());
  if (published != EX_NONE) {
    std::fprintf(stderr, "zeldd: cannot publish %s: %s\n", name.c_str(),
                 ABinderHost_lastServiceError());
    return 1;
  }
  std::fprintf(stderr, "zeldd: serving %s\n", name.c_str());
  if (rpcServer.serving()) {
    std::fprintf(stderr, "zeldd: rpc listening on %s\n", rpcServer.bound().text().c_str());
  }

  int received = 0;
  sigwait(&stopSignals, &received);
  std::fprintf(stderr, "zeldd: %s, stopping\n", strsignal(received));
  rpcServer.removeSocketFile();
  // quick_exit removes the published socket files as exit would, but destroys no static object:
  // pool threads may still be answering a call with them (an interface's hash, its services).
  std::quick_exit(0);
}
