// zeldctl: a command-line client of the zeld daemon, driven by the library's catalog.
//
//   zeldctl list [INTERFACE]          interfaces, methods and records
//   zeldctl services                  what the socket directory publishes
//   zeldctl info [INTERFACE...]       the daemon's interfaces: version, hash, answering
//   zeldctl call I.METHOD [ARGS...]   one call, arguments and result as JSON
//   zeldctl monitor [INTERFACE...]    registers callbacks and prints every callback
//   zeldctl dump [ARGS...]            the daemon's state, as its dump writes it
//   zeldctl decode I CODE request|reply [HEX|-]   a captured parcel, decoded
//   zeldctl trace FILE [--follow]     a wire trace ($BINDER_HOST_TRACE), decoded
//   zeldctl fault list|clear|KIND VALUE  zeldd's injected faults at run time
//   zeldctl dump-api                  the package's API as stable text
//
// The global options (--json, --instance, --service, --rpc, --wait, --call-timeout) may come
// before or after the command. --rpc unix:PATH|inet:HOST:PORT reaches the root of an RPC binder
// server instead of the socket directory's. Exit status: 0 success, 1 the call or decode failed, 2
// bad usage or arguments, 3 no daemon.
#include "api_dump.h"
#include "commands.h"

#include <android/binder_host.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The command line with the global options moved before the command, so that
// `zeldctl call --json I.M 1` means what `zeldctl --json call I.M 1` does. No JSON argument can
// be taken for one: "--json" is not JSON, and a string argument is quoted.
// `*commandAt` is where the command's words start.
std::vector<std::string> globalOptionsFirst(int argc, char** argv, size_t* commandAt) {
  static const std::vector<std::string> kFlags{"--json", "--wait"};
  static const std::vector<std::string> kValued{"--instance", "--service", "--rpc",
                                                "--call-timeout"};
  std::vector<std::string> globals, rest;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--") {  // everything after it is the command's
      rest.insert(rest.end(), argv + i, argv + argc);
      break;
    }
    const std::string option = word.substr(0, word.find('='));
    if (std::find(kFlags.begin(), kFlags.end(), word) != kFlags.end()) {
      globals.push_back(word);
    } else if (std::find(kValued.begin(), kValued.end(), option) != kValued.end()) {
      globals.push_back(word);
      if (option == word && i + 1 < argc) globals.push_back(argv[++i]);
    } else {
      rest.push_back(word);
    }
  }
  *commandAt = globals.size();
  globals.insert(globals.end(), rest.begin(), rest.end());
  return globals;
}

// Takes the words after a "--" that follows call's target out of `words`, whose command starts at
// `commandAt`: they are the method's
// arguments whatever they look like. (CLI11 hands what follows a "--" back to zeldctl's own
// options once the command's positionals are filled.) "call -- I.M ..." loses its "--" only:
// an argument that looks like an option needs none (negative numbers are values already).
std::vector<std::string> callArgumentsAfterMark(std::vector<std::string>* words, size_t commandAt) {
  if (commandAt >= words->size() || (*words)[commandAt] != "call") return {};
  const auto call = words->begin() + static_cast<std::ptrdiff_t>(commandAt);
  const auto mark = std::find(call, words->end(), "--");
  if (mark == words->end()) return {};
  if (mark == call + 1) {
    words->erase(mark);
    return {};
  }
  std::vector<std::string> arguments(mark + 1, words->end());
  words->erase(mark, words->end());
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zeldctl;
  CLI::App app{
      "zeldctl: list, call and watch the zeld daemon's interfaces, decode their parcels and "
      "read wire traces ($BINDER_HOST_TRACE)."};
  app.require_subcommand(1);
  app.footer(
      "The options above may come before or after the command. Exit status: 0 success, 1 the "
      "call returned an error status or the bytes do not decode, 2 bad usage or arguments, 3 no "
      "daemon.");
  Options options;
  app.add_flag("--json", options.json, "Print JSON for scripts instead of text for people");
  app.add_option("--instance", options.instance, "Instance name of the root service")
      ->capture_default_str();
  app.add_flag("--wait", options.wait,
               "Wait for the daemon to publish its root service (or the --service instance, or "
               "for --rpc's server to answer)");
  app.add_option("--service", options.service,
                 "Reach this published instance instead of the root's objects: a full name, "
                 "INTERFACE/INSTANCE or INTERFACE (see zeldctl services); for info, call, "
                 "monitor and dump");
  app.add_option("--rpc", options.rpc,
                 "Reach the root of an RPC binder server instead of the socket directory's: "
                 "unix:PATH or inet:HOST:PORT (e.g. an adb-forwarded device service); the root "
                 "may be IZeldLbs or a single feature interface; for info, call, monitor and "
                 "dump")
      ->excludes("--service");
  app.add_option("--call-timeout", options.callTimeoutMs,
                 "Give up a call the daemon does not answer within this many milliseconds (0: "
                 "wait forever); lookups give up after 5 s of their own")
      ->check(CLI::Range(0, INT32_MAX))
      ->capture_default_str();

  std::string listInterface;
  CLI::App* list = app.add_subcommand("list",
                                      "Every interface and method with code, kind and "
                                      "types, and the records they carry");
  list->add_option("INTERFACE", listInterface, "Only this interface");
  bool listExplain = false;
  list->add_flag("--explain", listExplain,
                 "Show what zeldd reads the numbers as (transitions, outcomes, commands)");

  CLI::App* services = app.add_subcommand(
      "services",
      "The instances published in the socket directory: name, interface, serving or stale, "
      "the publisher's pid");

  std::vector<std::string> infoNames;
  CLI::App* info = app.add_subcommand(
      "info", "The daemon's root and feature interfaces: version, hash, whether each answers");
  info->add_option("INTERFACE", infoNames, "Only these interfaces");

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
      "4 '[1,2]'; after -- every word is an argument");
  std::vector<std::string> callArguments;

  std::vector<std::string> monitorNames;
  int monitorCount = 0;
  double monitorTimeout = 0;
  CLI::App* monitor = app.add_subcommand(
      "monitor", "Register callbacks and print every callback as one JSON line, until interrupted");
  monitor->add_option("INTERFACE", monitorNames, "Root or feature interfaces (default: all)");
  monitor->add_option("--count", monitorCount, "Stop after this many callbacks");
  monitor->add_option("--timeout", monitorTimeout, "Stop after this many seconds");
  monitor->footer(
      "Registers through each interface's method that takes its callback type; lines go to "
      "stdout, one \"monitoring ...\" line per registration to stderr. Exits 1 when the daemon "
      "dies, or with --count when fewer callbacks came.");

  std::vector<std::string> dumpArguments;
  CLI::App* dump = app.add_subcommand(
      "dump", "The daemon's state as its dump writes it (the root's, or --service's)");
  dump->add_option("ARGS", dumpArguments, "Arguments handed to the dump");

  std::vector<std::string> faultWords;
  CLI::App* fault = app.add_subcommand(
      "fault", "zeldd's injected faults at run time: list, clear, or add one (KIND VALUE)");
  fault->add_option("WORDS", faultWords, "list | clear | KIND VALUE")->required();
  fault->footer(
      "KIND VALUE: as-version V, fail METHOD=STATUS, delay METHOD=MS, drop-callbacks NAME|all, "
      "delay-callbacks MS, exit-after N (see docs/tools.md). Only zeldd's own uid or root may "
      "change them.");

  std::string decodeInterface, decodeCode, decodeDirection;
  std::vector<std::string> decodeHex;
  CLI::App* decode = app.add_subcommand(
      "decode",
      "Decode a request (as the wire trace records it, or only the bytes after the interface "
      "token) or a reply (from the status header) into named, typed values");
  decode->add_option("INTERFACE", decodeInterface)->required();
  decode->add_option("CODE", decodeCode, "Transaction code or method name")->required();
  decode->add_option("DIRECTION", decodeDirection, "request or reply")->required();
  decode->add_option("HEX", decodeHex, "The bytes in hex; - or nothing reads stdin");

  std::string tracePath;
  bool traceFollow = false;
  CLI::App* trace = app.add_subcommand(
      "trace",
      "Print a wire trace written with BINDER_HOST_TRACE=FILE: each call once, beside its reply, "
      "in time order");
  trace->add_option("FILE", tracePath)->required();
  trace->add_flag("--follow,-f", traceFollow,
                  "Keep reading as processes append (calls shown as they end, not sorted)");
  TraceFilter traceFilter;
  trace->add_option("--pid", traceFilter.pid, "Only calls from or to this process");
  trace->add_option("--interface", traceFilter.interface,
                    "Only calls to this interface (name or descriptor)");

  CLI::App* dumpApi = app.add_subcommand("dump-api", "The package's API as stable text (api/...)");

  try {
    size_t commandAt = 0;
    std::vector<std::string> words = globalOptionsFirst(argc, argv, &commandAt);
    callArguments = callArgumentsAfterMark(&words, commandAt);
    std::reverse(words.begin(), words.end());  // as CLI11 takes them
    app.parse(words);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    // CLI11's own codes are not ours: every mistake on the command line is bad usage.
    if (argc == 1) {
      std::cerr << app.help();
    } else if (app.get_subcommands().empty() && !app.remaining().empty()) {
      std::vector<std::string> commands;
      for (const CLI::App* command : app.get_subcommands({}))
        commands.push_back(command->get_name());
      std::cerr << "zeldctl: unknown command \"" << app.remaining().front() << "\""
                << didYouMean(app.remaining().front(), commands) << " (see zeldctl --help)\n";
    } else {
      (void)app.exit(error);
    }
    return kExitUsage;
  }
  ABinderHost_setThreadCallTimeout(options.callTimeoutMs);
  try {
    // What a command needs of an --rpc session: the daemon calls a monitor back (and tells it of
    // its death) outside its calls, and a dump, fault's too, is written into a file of ours.
    if (*monitor) options.rpcIncomingThreads = 2;
    if (*dump || *fault) options.rpcFileDescriptors = true;
    if (*list) return runList(options, listInterface, listExplain);
    if (*services) return runServices(options);
    if (*info) return runInfo(options, infoNames);
    if (*call) {
      std::vector<std::string> arguments = call->remaining();
      arguments.insert(arguments.end(), callArguments.begin(), callArguments.end());
      return runCall(options, callTarget, arguments);
    }
    if (*monitor) return runMonitor(options, monitorNames, monitorCount, monitorTimeout);
    if (*decode) {
      std::string hex;
      for (const std::string& part : decodeHex) hex += part;
      return runDecode(options, decodeInterface, decodeCode, decodeDirection, hex);
    }
    if (*trace) {
      std::signal(SIGINT, onSignal);
      return runTrace(options, traceFilter, tracePath, traceFollow);
    }
    if (*dump) return runDump(options, dumpArguments);
    if (*fault) return runFault(options, faultWords);
    if (*dumpApi) {
      std::cout << apiDump();
      return 0;
    }
  } catch (const Failure& failure) {
    std::cerr << "zeldctl: " << failure.message << "\n";
    return failure.exitCode;
  }
  return kExitUsage;
}
