// zeldctl fault: zeldd's injected faults at run time. zeldd takes them as arguments of its root's
// dump (the first one "fault"), which the host transport carries to another process; it answers
// the faults in force (after a line of its own), or why it refused.
#include "commands.h"

#include <iostream>

namespace zeldctl {

int runFault(const Options& options, const std::vector<std::string>& words) {
  std::vector<std::string> arguments{"fault"};
  arguments.insert(arguments.end(), words.begin(), words.end());
  std::string text;
  const binder_status_t status = dumpOf(rootBinder(options), arguments, &text);
  if (status != STATUS_OK) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const int exitCode = status == STATUS_BAD_VALUE ? kExitUsage : kExitFailed;
    fail(exitCode, text.empty() ? "the daemon refused: " + statusName(status) : text);
  }
  // zeldd opens its answer with this line; another daemon answers its plain dump.
  const std::string header = "zeldd faults:\n";
  if (text.compare(0, header.size(), header) != 0) {
    fail(kExitFailed, "the daemon takes no fault commands (it answered its dump): is it zeldd?");
  }
  text.erase(0, header.size());
  if (options.json) {
    printJson({{"faults", text}});
  } else {
    std::cout << text;
  }
  return 0;
}

}  // namespace zeldctl
