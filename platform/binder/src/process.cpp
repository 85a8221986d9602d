// ABinderProcess_*: the binder thread pool, or polling by the process's own event loop. Loading
// the library starts no thread; the pool (its threads, which read connections and run the calls
// they read) lives in transport/thread_pool.h and starts when asked.

#include "transport/transport.h"

#include <android/binder_process.h>

void ABinderProcess_startThreadPool() { binder_transport::startThreadPool(); }

bool ABinderProcess_setThreadPoolMaxThreadCount(uint32_t numThreads) {
  return binder_transport::setThreadPoolMaxThreadCount(numThreads);
}

bool ABinderProcess_isThreadPoolStarted() { return binder_transport::isThreadPoolStarted(); }

void ABinderProcess_joinThreadPool() { binder_transport::joinThreadPool(); }

binder_status_t ABinderProcess_setupPolling(int* fd) { return binder_transport::setupPolling(fd); }

binder_status_t ABinderProcess_handlePolledCommands() {
  return binder_transport::handlePolledCommands();
}
