// zeldctl trace: a wire trace, each call beside its reply, decoded.
#include "commands.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

namespace zeldctl {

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
  return unreadable == 0 ? 0 : kExitFailed;
}

}  // namespace zeldctl
