#include "zeldd.h"

#include <cstdio>

namespace zeldd {

void Context::addLocationListener(LocationListener listener) {
  std::lock_guard<std::mutex> lock(mutex_);
  listeners_.push_back(std::move(listener));
}

void Context::publishLocation(const GnssLocation& location) const {
  std::vector<LocationListener> listeners;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners = listeners_;
  }
  for (const LocationListener& listener : listeners) listener(location);
}

void Context::addCommand(int32_t command, std::function<void()> handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.emplace_back(command, std::move(handler));
}

bool Context::runCommand(int32_t command) const {
  std::function<void()> handler;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& [known, run] : commands_) {
      if (known == command) handler = run;
    }
  }
  if (handler) handler();
  return static_cast<bool>(handler);
}

void Context::writeLogLine(std::string_view interfaceName, std::string_view method,
                           std::string_view arguments) const {
  // One write per line, so that lines of concurrent calls do not interleave.
  std::string line = "zeldd: ";
  line.append(interfaceName).append(".").append(method).append("(").append(arguments).append(")\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace zeldd
