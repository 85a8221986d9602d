// Faults zeldd injects so that client authors can exercise their error paths: answering as an
// older version of the package, failing or delaying chosen methods, dropping or delaying
// callbacks, and dying after a number of calls.
//
// Every rule is one line of text, the same from the command line (--fail M=S) and at run time
// (`zeldctl fault fail M=S`, which reaches the table through the root's dump):
//
//   as-version V          getInterfaceVersion answers V on every interface, and every method the
//                         package added after V answers STATUS_UNKNOWN_TRANSACTION
//   fail METHOD=STATUS    METHOD answers STATUS without running: an exception (EX_ILLEGAL_STATE),
//                         service:CODE (a service-specific error), or a transport code
//                         (STATUS_UNKNOWN_TRANSACTION, STATUS_BAD_VALUE, ...); a oneway METHOD is
//                         dropped unserved, since it has no reply to carry a status
//   delay METHOD=MS       METHOD waits MS milliseconds before it is served (on its own thread:
//                         other calls go on); `fault clear` ends every wait at once
//   drop-callbacks NAME   no report reaches callbacks of interface NAME (or any, for `all`)
//   delay-callbacks MS    each report waits MS milliseconds before it is sent
//   exit-after N          N more calls are served; the next one ends the daemon at once, without
//                         an answer, as a crash would
//
// METHOD is Interface.method or a method name that only one interface has. The table is asked
// in two places (served.h): a method's faults by the generated fault delegator each served
// object is called through (generated/fault_delegators.h, through FaultHook below), with the
// method's transaction code, so that they need no list of methods here; and the version answer
// and the count of exit-after by the binder zeldd serves each object on, which sees every
// transaction, the meta ones that the library's stub answers itself too.
#pragma once

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include "thread_annotations.h"

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zeldd {

namespace catalog = ::aidl::vendor::tavlo::hardware::zeld::catalog;

// What a fault delegator asks before it forwards a method of interface `descriptor`: a status
// to answer instead of serving the call, or nothing to serve it (after any wait the hook chose).
class FaultHook {
 public:
  virtual std::optional<ndk::ScopedAStatus> before(const char* descriptor,
                                                   transaction_code_t code) = 0;

 protected:
  ~FaultHook() = default;
};

class Faults final : public FaultHook {
 public:
  static Faults& instance();

  // Adds one rule (`kind` and its value, as above); false with `problem` set when it means
  // nothing.
  bool add(const std::string& kind, const std::string& value, std::string* problem);
  // Forgets every rule and wakes every delayed call and report.
  void clear();
  // One line per rule in force, "none\n" when there is none.
  std::string describe() const;

  // The run-time command `zeldctl fault ...` sends as dump arguments: "list", "clear" or
  // "<kind> <value>", from a caller of uid `caller`. The answer goes to `text`: the line
  // "zeldd faults:", then the rules in force; STATUS_BAD_VALUE
  // for a command that means nothing, STATUS_PERMISSION_DENIED for a change asked by a caller
  // other than the daemon's own uid or root (any caller may list).
  binder_status_t runCommand(const std::vector<std::string>& words, uid_t caller,
                             std::string* text);

  // The method faults: as-version's unknown methods, then fail and delay.
  std::optional<ndk::ScopedAStatus> before(const char* descriptor,
                                           transaction_code_t code) override;

  // Every transaction to a served object of interface `served`, before its method's faults:
  // ends the daemon when exit-after says so, answers the version query under as-version, and
  // else runs `serve` (which dispatches it as usual).
  binder_status_t dispatch(const catalog::Interface& served, transaction_code_t code, AParcel* out,
                           const std::function<binder_status_t()>& serve);

  // For the callback queues: whether reports to callbacks of `descriptor` are dropped, and the
  // wait before each report is sent (returns at once without a delay rule or when cleared).
  bool dropsReportsTo(const std::string& descriptor) const;
  void waitBeforeReport();

 private:
  struct MethodFault {
    bool fails = false;
    bool transportCode = false;  // `status` is returned to the platform, no reply written
    binder_status_t status = STATUS_OK;
    binder_exception_t exception = EX_NONE;
    int32_t serviceSpecific = 0;
    std::string statusText;  // as given, for the list
    int64_t delayMs = 0;
  };

  // Waits `ms` unless cleared first.
  void delay(int64_t ms);

  mutable binder_base::Mutex mutex_;
  std::condition_variable cleared_;
  uint64_t clearCount_ GUARDED_BY(mutex_) = 0;  // a wait that sees it change ends
  int32_t asVersion_ GUARDED_BY(mutex_) = 0;    // 0: the package's own
  std::map<std::string, MethodFault> methods_ GUARDED_BY(mutex_);  // by "Interface.method"
  std::set<std::string> droppedCallbacks_ GUARDED_BY(mutex_);      // interface names, or "all"
  int64_t callbackDelayMs_ GUARDED_BY(mutex_) = 0;
  int64_t callsLeft_ GUARDED_BY(mutex_) = -1;  // before the daemon exits; -1: no limit
};

}  // namespace zeldd
