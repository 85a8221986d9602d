/*
 * Host stand-in for the binder NDK: the process's binder thread pool.
 *
 * Loading the library starts no thread. Incoming transactions from other processes are served by
 * the pool once the process starts it (or joins it with its own thread).
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Starts the thread pool; later calls do nothing. */
void ABinderProcess_startThreadPool(void);

/* Sets the most threads the pool may start besides the threads that join it. Call before
 * starting the pool. */
bool ABinderProcess_setThreadPoolMaxThreadCount(uint32_t numThreads);

/* True once the pool has been started. */
bool ABinderProcess_isThreadPoolStarted(void);

/* Makes the calling thread serve transactions; does not return. */
void ABinderProcess_joinThreadPool(void);

#ifdef __cplusplus
}  // extern "C"
#endif
