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

void Context::countCall(std::string_view interfaceName, std::string_view method) const {
  std::string name(interfaceName);
  name.append(".").append(method);
  std::lock_guard<std::mutex> lock(mutex_);
  ++calls_[name];
}

void Context::addDumpSection(std::string title, std::function<std::string()> describe) {
  std::lock_guard<std::mutex> lock(mutex_);
  sections_.emplace_back(std::move(title), std::move(describe));
}

std::string Context::dump() const {
  std::map<std::string, uint64_t, std::less<>> calls;
  std::vector<std::pair<std::string, std::function<std::string()>>> sections;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    calls = calls_;
    sections = sections_;
  }
  uint64_t total = 0;
  std::string counted;
  for (const auto& [name, count] : calls) {
    total += count;
    counted += "  " + name + ": " + std::to_string(count) + "\n";
  }
  std::string text = "calls: " + std::to_string(total) + "\n" + counted;
  // Each section takes its object's own lock, so none is taken here.
  for (const auto& [title, describe] : sections) text += "\n" + title + "\n" + describe();
  return text;
}

void Context::writeLogLine(std::string_view interfaceName, std::string_view method,
                           std::string_view arguments) const {
  // One write per line, so that lines of concurrent calls do not interleave.
  std::string line = "zeldd: ";
  line.append(interfaceName).append(".").append(method).append("(").append(arguments).append(")\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace zeldd
