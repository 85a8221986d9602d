// zeldctl trace: a wire trace, each call beside its reply, decoded.
#include "commands.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <thread>

namespace zeldctl {

namespace {

// A call and, for a two-way call, its reply, as the process that made the call recorded them.
struct Exchange {
  TraceLine call;
  std::optional<TraceLine> reply;
};

}  // namespace

// Every call is shown once: both processes record it when both trace, and the caller's record
// (with its reply and the time the caller waited) is the one kept. A call received from a
// process that does not trace is shown from the receiver's record. The caller writes its record
// before it sends, so when the receiver's record is read the caller has already been seen.
int runTrace(const Options& options, const TraceFilter& filter, const std::string& path,
             bool follow) {
  // A directory opens as a stream that reads nothing, which would pass for an empty trace.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    fail(kExitUsage, path + " is a directory, not a trace file (BINDER_HOST_TRACE names a file)");
  }
  std::ifstream in(path);
  if (!in) fail(kExitUsage, "cannot open " + path);
  std::set<int64_t> tracing;  // the processes that wrote to the trace
  std::map<std::pair<int64_t, uint64_t>, TraceLine> pending;  // (pid, call) -> call
  std::vector<Exchange> done;  // without --follow: printed at the end, in time order
  auto wanted = [&](const TraceLine& call) {
    if (filter.pid != 0 && call.pid != filter.pid && call.peer != filter.pid) return false;
    if (filter.interface.empty()) return true;
    const catalog::Interface* i = catalog::findInterface(call.descriptor);
    return call.descriptor == filter.interface || (i != nullptr && i->name == filter.interface);
  };
  auto print = [&](const TraceLine& call, const TraceLine* reply) {
    if (options.json) {
      Json pair{{"time_ns", call.timeNs},
                {"from", call.out ? call.pid : call.peer},
                {"to", call.out ? call.peer : call.pid},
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
  auto emit = [&](const TraceLine& call, const TraceLine* reply) {
    if (!wanted(call)) return;
    if (follow) return print(call, reply);
    done.push_back({call, reply != nullptr ? std::optional<TraceLine>(*reply) : std::nullopt});
  };
  std::string partial;
  size_t lineNumber = 0;
  size_t unreadable = 0;  // lines that are no trace record: the file is not (all) a trace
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
        ++unreadable;
        continue;
      }
      tracing.insert(record->pid);
      // The receiver's copy of a call whose caller traces too: the caller's is shown (and the
      // receiver's reply, finding no call pending, is dropped with it).
      if (record->call && !record->out && tracing.count(record->peer) != 0) continue;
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
  std::stable_sort(done.begin(), done.end(), [](const Exchange& a, const Exchange& b) {
    return a.call.timeNs < b.call.timeNs;
  });
  for (const Exchange& exchange : done) {
    print(exchange.call, exchange.reply ? &*exchange.reply : nullptr);
  }
  return unreadable == 0 ? 0 : kExitFailed;
}

}  // namespace zeldctl
