#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <zeld/transaction_log.h>

#include <cstdio>

namespace zeldd {

void Context::addLocationListener(LocationListener listener) {
  MutexLock lock(mutex_);
  listeners_.push_back(std::move(listener));
}

void Context::publishLocation(const GnssLocation& location) const {
  std::vector<LocationListener> listeners;
  {
    MutexLock lock(mutex_);
    listeners = listeners_;
  }
  for (const LocationListener& listener : listeners) listener(location);
}

void Context::addCommand(int32_t command, std::function<void()> handler) {
  MutexLock lock(mutex_);
  commands_.emplace_back(command, std::move(handler));
}

bool Context::runCommand(int32_t command) const {
  std::function<void()> handler;
  {
    MutexLock lock(mutex_);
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
  MutexLock lock(mutex_);
  ++calls_[name];
}

void Context::addDumpSection(std::string title, std::function<std::string()> describe) {
  MutexLock lock(mutex_);
  sections_.emplace_back(std::move(title), std::move(describe));
}

std::string Context::dump() const {
  std::map<std::string, uint64_t, std::less<>> calls;
  std::vector<std::pair<std::string, std::function<std::string()>>> sections;
  {
    MutexLock lock(mutex_);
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

namespace {

// One write per line, so that lines of concurrent calls do not interleave.
void writeLogLine(const zeld::TransactionLog& log) {
  std::string line = "zeldd: ";
  line.append(log.interfaceName).append(".").append(log.methodName).append("(");
  for (size_t i = 0; i < log.arguments.size(); ++i) {
    if (i > 0) line.append(", ");
    line.append(log.arguments[i].second);
  }
  line.append(") -> ").append(log.status);
  if (!log.result.empty()) line.append(": ").append(log.result);
  char details[64];
  std::snprintf(details, sizeof(details), " (pid %d, %.3f ms)\n", static_cast<int>(log.callingPid),
                log.durationMs);
  line.append(details);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

void logServedCalls() {
  zeld::BnZeldLbs::logFunc = writeLogLine;
  zeld::BnZeldGeofenceInterface::logFunc = writeLogLine;
  zeld::BnGeofenceInterface::logFunc = writeLogLine;
  zeld::BnCellFenceInterface::logFunc = writeLogLine;
  zeld::BnWififenceInterface::logFunc = writeLogLine;
  zeld::BnGnssBatchingInterface::logFunc = writeLogLine;
  zeld::BnFlpLocationBatchingInterface::logFunc = writeLogLine;
  zeld::BnCellBatchingInterface::logFunc = writeLogLine;
  zeld::BnZeldGnssInterface::logFunc = writeLogLine;
  zeld::BnGnssEEData::logFunc = writeLogLine;
  zeld::BnInterferenceWeakInterface::logFunc = writeLogLine;
  zeld::BnRemoteVehicleInterface::logFunc = writeLogLine;
  zeld::BnPDRInterface::logFunc = writeLogLine;
  zeld::BnMMInterface::logFunc = writeLogLine;
  zeld::BnSDMInterface::logFunc = writeLogLine;
  zeld::BnOfflineDbInterface::logFunc = writeLogLine;
  zeld::BnDiagnosticInterface::logFunc = writeLogLine;
}

}  // namespace zeldd
