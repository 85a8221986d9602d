#include "faults.h"

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zeldd {
namespace {

// Opens every answer to a fault command, so that zeldctl tells it from a daemon that took the
// command for dump arguments and answered its dump.
constexpr char kFaultAnswerHeader[] = "zeldd faults:\n";

// The meta method a version query travels as; the other codes of a served interface are its
// methods'.
constexpr transaction_code_t kGetInterfaceVersion = LAST_CALL_TRANSACTION;

struct NamedCode {
  const char* name;
  int32_t code;
};

constexpr NamedCode kExceptions[] = {
    {"EX_SECURITY", EX_SECURITY},
    {"EX_BAD_PARCELABLE", EX_BAD_PARCELABLE},
    {"EX_ILLEGAL_ARGUMENT", EX_ILLEGAL_ARGUMENT},
    {"EX_NULL_POINTER", EX_NULL_POINTER},
    {"EX_ILLEGAL_STATE", EX_ILLEGAL_STATE},
    {"EX_NETWORK_MAIN_THREAD", EX_NETWORK_MAIN_THREAD},
    {"EX_UNSUPPORTED_OPERATION", EX_UNSUPPORTED_OPERATION},
    {"EX_PARCELABLE", EX_PARCELABLE},
    {"EX_TRANSACTION_FAILED", EX_TRANSACTION_FAILED},
};

constexpr NamedCode kTransportCodes[] = {
    {"STATUS_UNKNOWN_ERROR", STATUS_UNKNOWN_ERROR},
    {"STATUS_NO_MEMORY", STATUS_NO_MEMORY},
    {"STATUS_INVALID_OPERATION", STATUS_INVALID_OPERATION},
    {"STATUS_BAD_VALUE", STATUS_BAD_VALUE},
    {"STATUS_BAD_TYPE", STATUS_BAD_TYPE},
    {"STATUS_NAME_NOT_FOUND", STATUS_NAME_NOT_FOUND},
    {"STATUS_PERMISSION_DENIED", STATUS_PERMISSION_DENIED},
    {"STATUS_NO_INIT", STATUS_NO_INIT},
    {"STATUS_ALREADY_EXISTS", STATUS_ALREADY_EXISTS},
    {"STATUS_FAILED_TRANSACTION", STATUS_FAILED_TRANSACTION},
    {"STATUS_BAD_INDEX", STATUS_BAD_INDEX},
    {"STATUS_NOT_ENOUGH_DATA", STATUS_NOT_ENOUGH_DATA},
    {"STATUS_WOULD_BLOCK", STATUS_WOULD_BLOCK},
    {"STATUS_TIMED_OUT", STATUS_TIMED_OUT},
    {"STATUS_UNKNOWN_TRANSACTION", STATUS_UNKNOWN_TRANSACTION},
    {"STATUS_FDS_NOT_ALLOWED", STATUS_FDS_NOT_ALLOWED},
    {"STATUS_UNEXPECTED_NULL", STATUS_UNEXPECTED_NULL},
};

template <size_t N>
const NamedCode* findCode(const NamedCode (&table)[N], const std::string& name) {
  for (const NamedCode& entry : table) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

template <typename Number>
bool parseNumber(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && stop == end && !text.empty();
}

bool isCallbackInterface(const catalog::Interface& i) {
  return i.name.size() > 8 && i.name.compare(i.name.size() - 8, 8, "Callback") == 0;
}

// "Interface.method", or a method name only one served interface has, as "Interface.method".
bool resolveMethod(const std::string& given, std::string* key, std::string* problem) {
  const size_t dot = given.find('.');
  if (dot != std::string::npos) {
    const catalog::Interface* i = catalog::findInterface(given.substr(0, dot));
    if (i == nullptr || isCallbackInterface(*i)) {
      *problem = "zeldd serves no interface " + given.substr(0, dot);
      return false;
    }
    if (i->method(std::string_view(given).substr(dot + 1)) == nullptr) {
      *problem = i->name + " has no method " + given.substr(dot + 1);
      return false;
    }
    *key = i->name + given.substr(dot);
    return true;
  }
  std::vector<std::string> found;
  for (const catalog::Interface& i : catalog::interfaces()) {
    if (!isCallbackInterface(i) && i.method(given) != nullptr)
      found.push_back(i.name + "." + given);
  }
  if (found.size() == 1) {
    *key = found.front();
    return true;
  }
  if (found.empty()) {
    *problem = "no interface zeldd serves has a method " + given;
  } else {
    *problem = given + " is a method of several interfaces; name one:";
    for (const std::string& name : found) *problem += " " + name;
  }
  return false;
}

// "METHOD=VALUE" split at its '='.
bool splitAssignment(const std::string& text, std::string* method, std::string* value,
                     std::string* problem) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
    *problem = "expected METHOD=VALUE, got \"" + text + "\"";
    return false;
  }
  *method = text.substr(0, equals);
  *value = text.substr(equals + 1);
  return true;
}

}  // namespace

Faults& Faults::instance() {
  static Faults* const faults = new Faults();  // pool threads may consult it during exit
  return *faults;
}

bool Faults::add(const std::string& kind, const std::string& value, std::string* problem) {
  if (kind == "as-version") {
    int32_t version = 0;
    if (!parseNumber(value, &version) || version < 1 || version > catalog::packageVersion()) {
      *problem = "as-version takes a version of the package, 1 to " +
                 std::to_string(catalog::packageVersion());
      return false;
    }
    binder_base::MutexLock lock(mutex_);
    asVersion_ = version == catalog::packageVersion() ? 0 : version;
    return true;
  }
  if (kind == "fail" || kind == "delay") {
    std::string given, setting, key;
    if (!splitAssignment(value, &given, &setting, problem)) return false;
    if (!resolveMethod(given, &key, problem)) return false;
    MethodFault parsed;
    if (kind == "delay") {
      if (!parseNumber(setting, &parsed.delayMs) || parsed.delayMs < 0) {
        *problem = "a delay is a number of milliseconds, got \"" + setting + "\"";
        return false;
      }
    } else if (setting.rfind("service:", 0) == 0) {
      if (!parseNumber(setting.substr(8), &parsed.serviceSpecific)) {
        *problem = "service:CODE takes an int32 code, got \"" + setting + "\"";
        return false;
      }
      parsed.exception = EX_SERVICE_SPECIFIC;
    } else if (const NamedCode* exception = findCode(kExceptions, setting)) {
      parsed.exception = exception->code;
    } else if (const NamedCode* transport = findCode(kTransportCodes, setting)) {
      parsed.transportCode = true;
      parsed.status = transport->code;
    } else {
      *problem = "unknown status \"" + setting +
                 "\": an EX_ exception, service:CODE or a STATUS_ transport code";
      return false;
    }
    binder_base::MutexLock lock(mutex_);
    MethodFault& fault = methods_[key];
    if (kind == "delay") {
      fault.delayMs = parsed.delayMs;
    } else {
      parsed.delayMs = fault.delayMs;
      parsed.fails = true;
      parsed.statusText = setting;
      fault = parsed;
    }
    return true;
  }
  if (kind == "drop-callbacks") {
    const catalog::Interface* i = catalog::findInterface(value);
    if (value != "all" && (i == nullptr || !isCallbackInterface(*i))) {
      *problem = "drop-callbacks takes a callback interface (IGeofenceCallback) or all";
      return false;
    }
    binder_base::MutexLock lock(mutex_);
    droppedCallbacks_.insert(value == "all" ? value : i->name);
    return true;
  }
  if (kind == "delay-callbacks" || kind == "exit-after") {
    int64_t number = 0;
    if (!parseNumber(value, &number) || number < 0) {
      *problem = kind + " takes a number, got \"" + value + "\"";
      return false;
    }
    binder_base::MutexLock lock(mutex_);
    (kind == "exit-after" ? callsLeft_ : callbackDelayMs_) = number;
    return true;
  }
  *problem = "unknown fault \"" + kind +
             "\": as-version, fail, delay, drop-callbacks, delay-callbacks or exit-after";
  return false;
}

void Faults::clear() {
  {
    binder_base::MutexLock lock(mutex_);
    asVersion_ = 0;
    methods_.clear();
    droppedCallbacks_.clear();
    callbackDelayMs_ = 0;
    callsLeft_ = -1;
    ++clearCount_;
  }
  cleared_.notify_all();
}

std::string Faults::describe() const {
  binder_base::MutexLock lock(mutex_);
  std::string text;
  if (asVersion_ != 0) text += "as-version " + std::to_string(asVersion_) + "\n";
  for (const auto& [method, fault] : methods_) {
    if (fault.fails) text += "fail " + method + "=" + fault.statusText + "\n";
    if (fault.delayMs > 0) text += "delay " + method + "=" + std::to_string(fault.delayMs) + "\n";
  }
  for (const std::string& name : droppedCallbacks_) text += "drop-callbacks " + name + "\n";
  if (callbackDelayMs_ > 0) text += "delay-callbacks " + std::to_string(callbackDelayMs_) + "\n";
  if (callsLeft_ >= 0) text += "exit-after " + std::to_string(callsLeft_) + "\n";
  return text.empty() ? "none\n" : text;
}

binder_status_t Faults::runCommand(const std::vector<std::string>& words, uid_t caller,
                                   std::string* text) {
  if (words.size() == 1 && words[0] == "list") {
    *text = kFaultAnswerHeader + describe();
    return STATUS_OK;
  }
  if (caller != ::getuid() && caller != 0) {
    *text = "refused: only uid " + std::to_string(::getuid()) +
            " (zeldd's own) or root may change its faults\n";
    return STATUS_PERMISSION_DENIED;
  }
  if (words.size() == 1 && words[0] == "clear") {
    clear();
    *text = kFaultAnswerHeader + describe();
    return STATUS_OK;
  }
  if (words.size() != 2) {
    *text = "usage: fault list | fault clear | fault KIND VALUE\n";
    return STATUS_BAD_VALUE;
  }
  std::string problem;
  if (!add(words[0], words[1], &problem)) {
    *text = problem + "\n";
    return STATUS_BAD_VALUE;
  }
  *text = kFaultAnswerHeader + describe();
  return STATUS_OK;
}

void Faults::delay(int64_t ms) {
  binder_base::MutexLock lock(mutex_);
  const uint64_t seen = clearCount_;
  lock.waitFor(cleared_, std::chrono::milliseconds(ms),
               [&]() REQUIRES(mutex_) { return clearCount_ != seen; });
}

std::optional<ndk::ScopedAStatus> Faults::before(const char* descriptor, transaction_code_t code) {
  const catalog::Interface* served = catalog::findInterface(descriptor);
  const catalog::Method* method = served != nullptr ? served->method(code) : nullptr;
  if (method == nullptr) return std::nullopt;
  int32_t asVersion = 0;
  MethodFault fault;
  {
    binder_base::MutexLock lock(mutex_);
    asVersion = asVersion_;
    auto found = methods_.find(served->name + "." + method->name);
    if (found != methods_.end()) fault = found->second;
  }
  if (asVersion != 0 && method->sinceVersion > asVersion) {
    return ndk::ScopedAStatus::fromStatus(STATUS_UNKNOWN_TRANSACTION);
  }
  if (fault.delayMs > 0) delay(fault.delayMs);
  if (!fault.fails) return std::nullopt;
  if (method->oneway) return ndk::ScopedAStatus::ok();  // dropped: no reply could carry the status
  // A transport code is the transaction's result: the stub writes no reply for it.
  if (fault.transportCode) return ndk::ScopedAStatus::fromStatus(fault.status);
  const char* message = "injected by zeldd";
  return fault.exception == EX_SERVICE_SPECIFIC
             ? ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(fault.serviceSpecific,
                                                                       message)
             : ndk::ScopedAStatus::fromExceptionCodeWithMessage(fault.exception, message);
}

binder_status_t Faults::dispatch(const catalog::Interface& served, transaction_code_t code,
                                 AParcel* out, const std::function<binder_status_t()>& serve) {
  int32_t asVersion = 0;
  {
    binder_base::MutexLock lock(mutex_);
    if (callsLeft_ == 0) {
      const catalog::Method* method = served.method(code);
      // Written before the end, in one piece, so that the log says why the daemon died.
      std::fprintf(stderr, "zeldd: ending at a call of %s%s%s, as exit-after asked\n",
                   served.name.c_str(), method != nullptr ? "." : "",
                   method != nullptr ? method->name : "");
      std::_Exit(1);
    }
    if (callsLeft_ > 0) --callsLeft_;
    asVersion = asVersion_;
  }
  if (asVersion != 0 && code == kGetInterfaceVersion) {
    ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
    binder_status_t status = AParcel_writeStatusHeader(out, ok.get());
    return status != STATUS_OK ? status : AParcel_writeInt32(out, asVersion);
  }
  return serve();
}

bool Faults::dropsReportsTo(const std::string& descriptor) const {
  const catalog::Interface* i = catalog::findInterface(descriptor);
  binder_base::MutexLock lock(mutex_);
  return droppedCallbacks_.count("all") != 0 ||
         (i != nullptr && droppedCallbacks_.count(i->name) != 0);
}

void Faults::waitBeforeReport() {
  int64_t ms = 0;
  {
    binder_base::MutexLock lock(mutex_);
    ms = callbackDelayMs_;
  }
  if (ms > 0) delay(ms);
}

}  // namespace zeldd
