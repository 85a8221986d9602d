// The callbacks zeldd reports to, and how reports reach them without any client holding up
// another.
//
// A report never runs on the thread of the call that caused it: each registered callback has its
// own queue of reports, delivered in order by a thread of the client that registered it (one
// thread per client while it has reports waiting). A client is the channel its callbacks came
// on (AIBinderHost_getChannelId: a host-transport connection, or an RPC session), not its pid,
// which every inet RPC client shares with zeldd. So a frozen or slow client delays only its
// own callbacks. A callback is dropped, and the drop logged on stderr, when its client dies, when
// a two-way report takes longer than the call deadline, when a oneway report finds no room at
// the client for that long (the client stopped draining), or when its queue is full and the
// client takes none of its reports for that long. A report that finds the queue full waits for
// room on the thread that makes it, so a burst larger than a queue reaches a client that keeps
// taking reports whole, at its pace; memory stays bounded by the queues. Callbacks are bounded per
// client and in all (CallbackLimits); a registration beyond either fails with EX_ILLEGAL_STATE.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>

#include "thread_annotations.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zeldd {

using binder_base::Mutex;
using binder_base::MutexLock;

struct CallbackLimits {
  size_t perClient = 64;          // callbacks one client may hold, over all services
  size_t total = 4096;            // callbacks in all
  size_t queuedReports = 1024;    // reports waiting for one callback; more wait for room
  int32_t callDeadlineMs = 5000;  // how long one report may take before the callback is dropped
};

// Set once, before the daemon serves.
void setCallbackLimits(const CallbackLimits& limits);
const CallbackLimits& callbackLimits();

// Callbacks registered and their client processes, for tests and diagnostics.
size_t registeredCallbackCount();

namespace detail {

// One registered callback's queue; type-erased so that one dispatcher serves every set. The
// reports waiting for it are the dispatcher's, under its lock.
struct ReportQueue {
  ReportQueue(uint64_t client, pid_t pid, std::string descriptor, std::string description,
              std::function<void()> forget);
  ~ReportQueue();  // gives the registration back to the limits and lets go of what waits
  ReportQueue(const ReportQueue&) = delete;
  ReportQueue& operator=(const ReportQueue&) = delete;

  const uint64_t client;               // the channel the callback came on (0: in this process)
  const pid_t pid;                     // of the client, as the platform reports it
  const std::string descriptor;        // the callback's interface
  const std::string description;       // for the log: "IFooCallback of pid 12"
  const std::function<void()> forget;  // takes the callback out of its set
};

// The client `binder` (a callback handed to zeldd) belongs to: the channel it came on.
uint64_t clientOf(const AIBinder* binder);
// For the log: "IFooCallback of pid 12", or "... of an inet client (channel 7)" for an RPC
// client that shares zeldd's pid.
std::string describeCallback(const char* descriptor, pid_t pid, uint64_t client);
// Counts a registration of `client` against the limits; false (and logged) when one is reached.
bool admitCallback(uint64_t client, const std::string& description);
// Queues `report` for `queue`; it returns the report's transport status.
void postReport(const std::shared_ptr<ReportQueue>& queue, std::function<binder_status_t()> report);
// Stops delivering to `queue` (its client died): what waits is discarded.
void discardReports(const std::shared_ptr<ReportQueue>& queue);

}  // namespace detail

// Every callback registered with one service, each kept until its client dies or is dropped (see
// above): several clients (a monitor beside the real one) each hear every report. Registering a
// callback twice keeps it once (found in constant time); a null callback registers nothing.
// Thread-safe.
template <typename Callback>
class CallbackSet {
 public:
  using Report = std::function<ndk::ScopedAStatus(Callback&)>;

  CallbackSet()
      : state_(std::make_shared<State>()),
        recipient_(AIBinder_DeathRecipient_new(&CallbackSet::onBinderDied)) {
    AIBinder_DeathRecipient_setOnUnlinked(recipient_.get(), &CallbackSet::onUnlinked);
  }

  // EX_ILLEGAL_STATE when the client or the daemon holds as many callbacks as it may.
  ndk::ScopedAStatus add(const std::shared_ptr<Callback>& callback) {
    if (!callback) return ndk::ScopedAStatus::ok();
    ndk::SpAIBinder binder = callback->asBinder();
    const pid_t pid = AIBinder_getCallingPid();
    const uint64_t client = detail::clientOf(binder.get());
    {
      MutexLock lock(state_->mutex);
      if (state_->entries.count(binder.get()) != 0) return ndk::ScopedAStatus::ok();
      std::string description = detail::describeCallback(Callback::descriptor, pid, client);
      if (!detail::admitCallback(client, description)) {
        return ndk::ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_STATE,
                                                                "too many callbacks");
      }
      std::weak_ptr<State> weak = state_;
      const AIBinder* key = binder.get();
      auto queue = std::make_shared<detail::ReportQueue>(
          client, pid, Callback::descriptor, std::move(description), [weak, key] {
            if (std::shared_ptr<State> state = weak.lock()) forget(*state, key);
          });
      state_->entries.emplace(binder.get(), Entry{callback, std::move(queue)});
    }
    // The link's cookie belongs to the platform until it reports the link unlinked.
    if (AIBinder_isRemote(binder.get())) {
      auto link = std::make_unique<Link>(Link{state_, binder.get()});
      if (AIBinder_linkToDeath(binder.get(), recipient_.get(), link.get()) == STATUS_OK) {
        (void)link.release();
      } else {
        forget(*state_, binder.get());  // already dead
      }
    }
    return ndk::ScopedAStatus::ok();
  }

  // Queues `report` for every live callback and returns at once. `report` runs later, on the
  // callback's client thread, so it must own what it uses (capture by value).
  void forEach(Report report) const {
    auto shared = std::make_shared<const Report>(std::move(report));
    std::vector<Entry> snapshot;
    {
      MutexLock lock(state_->mutex);
      snapshot.reserve(state_->entries.size());
      for (const auto& [binder, entry] : state_->entries) snapshot.push_back(entry);
    }
    for (Entry& entry : snapshot) {
      detail::postReport(entry.queue, [callback = std::move(entry.callback), shared] {
        return (*shared)(*callback).getStatus();
      });
    }
  }

  // Queues `report` for `callback` alone, when it is registered.
  void reportTo(const std::shared_ptr<Callback>& callback, Report report) const {
    if (!callback) return;
    std::shared_ptr<detail::ReportQueue> queue;
    {
      MutexLock lock(state_->mutex);
      auto found = state_->entries.find(callback->asBinder().get());
      if (found == state_->entries.end()) return;
      queue = found->second.queue;
    }
    detail::postReport(
        queue, [callback, report = std::move(report)] { return report(*callback).getStatus(); });
  }

  size_t size() const {
    MutexLock lock(state_->mutex);
    return state_->entries.size();
  }

  // For the dump: "  callbacks: 2 (client pid 4242: 1, client pid 4250: 1)\n".
  std::string describe() const {
    std::map<pid_t, size_t> perClient;
    {
      MutexLock lock(state_->mutex);
      for (const auto& [binder, entry] : state_->entries) ++perClient[entry.queue->pid];
    }
    std::string text = "  callbacks: " + (perClient.empty() ? std::string("none") : "");
    size_t total = 0;
    std::string clients;
    for (const auto& [client, count] : perClient) {
      total += count;
      clients += (clients.empty() ? "" : ", ") + std::string("client pid ") +
                 std::to_string(client) + ": " + std::to_string(count);
    }
    if (total > 0) text += std::to_string(total) + " (" + clients + ")";
    return text + "\n";
  }

 private:
  struct Entry {
    std::shared_ptr<Callback> callback;
    std::shared_ptr<detail::ReportQueue> queue;
  };
  struct State {
    // Held while a registration is counted against the limits (detail::admitCallback).
    Mutex mutex;
    // By the callback's binder.
    std::unordered_map<const AIBinder*, Entry> entries GUARDED_BY(mutex);
  };
  // One death link: the set it belongs to (which may be gone first) and the binder it watches,
  // used only as an identity.
  struct Link {
    std::weak_ptr<State> state;
    const AIBinder* binder;
  };

  static void forget(State& state, const AIBinder* binder) {
    Entry gone;  // released after the lock: the last reference may be the proxy's
    {
      MutexLock lock(state.mutex);
      auto found = state.entries.find(binder);
      if (found == state.entries.end()) return;
      gone = std::move(found->second);
      state.entries.erase(found);
    }
    detail::discardReports(gone.queue);
  }
  static void onBinderDied(void* cookie) {
    auto* link = static_cast<Link*>(cookie);
    if (std::shared_ptr<State> state = link->state.lock()) forget(*state, link->binder);
  }
  static void onUnlinked(void* cookie) { std::unique_ptr<Link> owned(static_cast<Link*>(cookie)); }

  std::shared_ptr<State> state_;
  ndk::ScopedAIBinder_DeathRecipient recipient_;
};

}  // namespace zeldd
