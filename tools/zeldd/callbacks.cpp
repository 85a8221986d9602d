#include "callbacks.h"

#include "faults.h"

#include <android/binder_host.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <system_error>
#include <thread>
#include <unordered_set>

namespace zeldd {
namespace {

CallbackLimits gLimits;

using detail::ReportQueue;

// The reports of every callback, by the client that registered it (ReportQueue::client). A client's
// reports are delivered by one thread of its own, started when the first report waits and ended
// when none does, taking the client's callbacks in turn, one report each; each callback's reports
// go in order.
class Dispatcher {
 public:
  static Dispatcher& instance() {
    static Dispatcher* const dispatcher = new Dispatcher();  // outlives threads still delivering
    return *dispatcher;
  }

  bool admit(uint64_t client, const std::string& description) {
    MutexLock lock(countsMutex_);
    const auto found = perClient_.find(client);
    const size_t ofClient = found == perClient_.end() ? 0 : found->second;
    if (ofClient >= gLimits.perClient || total_ >= gLimits.total) {
      // Once per client while it stays at a limit, so that a flood of registrations is not a
      // flood of lines.
      if (refusedLogged_.insert(client).second) {
        std::fprintf(stderr, "zeldd: refused %s: %s holds as many callbacks as it may\n",
                     description.c_str(), total_ >= gLimits.total ? "the daemon" : "its client");
      }
      return false;
    }
    ++perClient_[client];
    ++total_;
    return true;
  }

  void release(uint64_t client) {
    MutexLock lock(countsMutex_);
    auto found = perClient_.find(client);
    if (found != perClient_.end() && --found->second == 0) perClient_.erase(found);
    --total_;
    refusedLogged_.erase(client);
  }

  size_t total() const {
    MutexLock lock(countsMutex_);
    return total_;
  }

  // A report that finds the queue full waits for the client to take one, so that a burst
  // larger than a queue goes at the pace of a client that keeps taking its reports. Only a
  // client that takes none within the deadline is dropped; a report thread never waits (it
  // would wait for itself, or hold up the clients it delivers to).
  void post(const std::shared_ptr<ReportQueue>& queue, std::function<binder_status_t()> report) {
    {
      MutexLock lock(mutex_);
      // Stays in place while `queue` lives (the map's nodes do not move).
      Pending& pending = pending_[queue.get()];
      if (pending.dropped) return;
      if (Faults::instance().dropsReportsTo(queue->descriptor)) return;  // an injected fault
      if (!tDeliveringReports) {
        lock.waitUntil(
            roomMade_,
            std::chrono::steady_clock::now() + std::chrono::milliseconds(gLimits.callDeadlineMs),
            [&] { return pending.dropped || pending.reports.size() < gLimits.queuedReports; });
      }
      if (pending.dropped) return;
      if (pending.reports.size() < gLimits.queuedReports) {
        pending.reports.push_back(std::move(report));
        if (!pending.scheduled) {
          pending.scheduled = true;
          Lane& lane = lanes_[queue->client];
          lane.ready.push_back(queue);
          if (!lane.running) startLane(queue->client, lane);
        }
        return;
      }
    }
    drop(queue, "its client does not take its reports");
  }

  // Stops delivering to `queue`; `why` (when given) is logged and the callback leaves its set.
  // A report that failed is logged even when its client's death came first: over RPC a report
  // that times out ends the session, whose death may be seen before the report returns.
  void drop(const std::shared_ptr<ReportQueue>& queue, const char* why) {
    std::deque<std::function<binder_status_t()>> discarded;  // released after the lock
    {
      MutexLock lock(mutex_);
      Pending& pending = pending_[queue.get()];
      if (pending.dropped && (why == nullptr || pending.whyLogged)) return;
      pending.dropped = true;
      pending.whyLogged = why != nullptr;
      discarded.swap(pending.reports);
    }
    roomMade_.notify_all();  // a report waiting for room finds the callback gone
    if (why != nullptr) {
      std::fprintf(stderr, "zeldd: dropped %s: %s\n", queue->description.c_str(), why);
      queue->forget();
    }
  }

  // `queue` is gone: its registration goes back to the limits and what waited for it is let go.
  void close(const ReportQueue& queue) {
    release(queue.client);
    Pending gone;  // released after the lock: the last reference to a callback may go with it
    {
      MutexLock lock(mutex_);
      auto found = pending_.find(&queue);
      if (found == pending_.end()) return;
      gone = std::move(found->second);
      pending_.erase(found);
    }
  }

 private:
  struct Lane {
    std::deque<std::shared_ptr<ReportQueue>> ready;  // callbacks with reports waiting, in turn
    bool running = false;
  };
  // What waits for one callback.
  struct Pending {
    std::deque<std::function<binder_status_t()>> reports;
    bool scheduled = false;  // in its client's turn
    bool dropped = false;
    bool whyLogged = false;  // dropped for a reason of its own, said on stderr
  };

  void startLane(uint64_t client, Lane& lane) REQUIRES(mutex_) {
    try {
      std::thread([this, client] { deliver(client); }).detach();
      lane.running = true;
    } catch (const std::system_error&) {
      // No thread now: the next report tries again.
    }
  }

  void deliver(uint64_t client) {
    // Every two-way report gives up at the deadline (and its callback is dropped).
    ABinderHost_setThreadCallTimeout(gLimits.callDeadlineMs);
    tDeliveringReports = true;
    for (;;) {
      // Released with no lock held: the last reference to a callback may go with them.
      std::shared_ptr<ReportQueue> queue;
      std::function<binder_status_t()> report;
      {
        MutexLock lock(mutex_);
        Lane& lane = lanes_[client];
        if (lane.ready.empty()) {
          lanes_.erase(client);
          return;
        }
        queue = std::move(lane.ready.front());
        lane.ready.pop_front();
        Pending& pending = pending_[queue.get()];
        if (pending.dropped || pending.reports.empty()) {
          pending.scheduled = false;
          continue;
        }
        report = std::move(pending.reports.front());
        pending.reports.pop_front();
      }
      roomMade_.notify_all();
      Faults::instance().waitBeforeReport();
      const char* failure = attempt(report);
      {
        MutexLock lock(mutex_);
        Pending& pending = pending_[queue.get()];
        if (failure == nullptr && !pending.dropped && !pending.reports.empty()) {
          lanes_[client].ready.push_back(queue);  // its next report after the other callbacks'
          continue;
        }
        pending.scheduled = false;
      }
      if (failure != nullptr) drop(queue, failure);
    }
  }

  // Delivers one report; null when it went, else why its callback is to be dropped. A oneway
  // report that finds no room at the client is tried again until the deadline passes.
  static const char* attempt(const std::function<binder_status_t()>& report) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(gLimits.callDeadlineMs);
    for (;;) {
      switch (report()) {
        case STATUS_OK:
          return nullptr;
        case STATUS_DEAD_OBJECT:
          return "its client is gone";
        case STATUS_TIMED_OUT:
          return "a report was not answered within the call deadline";
        case STATUS_FAILED_TRANSACTION:
          // Each try waits a few milliseconds for the client to make room.
          if (std::chrono::steady_clock::now() < deadline) continue;
          return "its client stopped taking reports";
        default:
          return nullptr;  // the client answered with an error of its own: its business
      }
    }
  }

  // Set on a client's report thread.
  static thread_local bool tDeliveringReports;

  // Not held while a report runs or a callback leaves its set; post asks Faults under it.
  Mutex mutex_;
  // Notified when a report leaves a queue for delivery and when a callback is dropped.
  std::condition_variable roomMade_;
  std::unordered_map<uint64_t, Lane> lanes_ GUARDED_BY(mutex_);
  // By queue, from its first report until the queue is gone.
  std::unordered_map<const ReportQueue*, Pending> pending_ GUARDED_BY(mutex_);
  // Taken under a callback set's lock (admit); never together with mutex_.
  mutable Mutex countsMutex_;
  std::unordered_map<uint64_t, size_t> perClient_ GUARDED_BY(countsMutex_);
  // Clients refused since they last let one go.
  std::unordered_set<uint64_t> refusedLogged_ GUARDED_BY(countsMutex_);
  size_t total_ GUARDED_BY(countsMutex_) = 0;
};

thread_local bool Dispatcher::tDeliveringReports = false;

}  // namespace

void setCallbackLimits(const CallbackLimits& limits) { gLimits = limits; }
const CallbackLimits& callbackLimits() { return gLimits; }
size_t registeredCallbackCount() { return Dispatcher::instance().total(); }

namespace detail {

ReportQueue::ReportQueue(uint64_t client, pid_t pid, std::string descriptor,
                         std::string description, std::function<void()> forget)
    : client(client),
      pid(pid),
      descriptor(std::move(descriptor)),
      description(std::move(description)),
      forget(std::move(forget)) {}

ReportQueue::~ReportQueue() { Dispatcher::instance().close(*this); }

uint64_t clientOf(const AIBinder* binder) { return AIBinderHost_getChannelId(binder); }

std::string describeCallback(const char* descriptor, pid_t pid, uint64_t client) {
  // A remote client with zeldd's own pid is an RPC client over TCP, which has no peer pid.
  if (client != 0 && pid == ::getpid()) {
    return std::string(descriptor) + " of an inet client (channel " + std::to_string(client) + ")";
  }
  return std::string(descriptor) + " of pid " + std::to_string(pid);
}

bool admitCallback(uint64_t client, const std::string& description) {
  return Dispatcher::instance().admit(client, description);
}

void postReport(const std::shared_ptr<ReportQueue>& queue,
                std::function<binder_status_t()> report) {
  Dispatcher::instance().post(queue, std::move(report));
}

void discardReports(const std::shared_ptr<ReportQueue>& queue) {
  Dispatcher::instance().drop(queue, nullptr);
}

}  // namespace detail
}  // namespace zeldd
