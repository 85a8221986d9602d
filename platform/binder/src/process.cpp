// ABinderProcess_*: the binder thread pool. This in-process version starts no thread: within one
// process every call runs on its caller's thread, so there is nothing for a pool to serve.

#include <android/binder_process.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {
std::atomic<bool> gThreadPoolStarted{false};
std::atomic<uint32_t> gMaxThreadCount{0};
}  // namespace

void ABinderProcess_startThreadPool() { gThreadPoolStarted.store(true); }

bool ABinderProcess_setThreadPoolMaxThreadCount(uint32_t numThreads) {
    gMaxThreadCount.store(numThreads);
    return true;
}

bool ABinderProcess_isThreadPoolStarted() { return gThreadPoolStarted.load(); }

void ABinderProcess_joinThreadPool() {
    // Serving never ends; the thread waits for transactions that this process cannot receive.
    static std::mutex* mutex = new std::mutex;
    static std::condition_variable* never = new std::condition_variable;
    std::unique_lock<std::mutex> lock(*mutex);
    for (;;) never->wait(lock);
}
