/*
 * Host stand-in for the binder NDK: the process's binder thread pool.
 *
 * Loading the library starts no thread. Incoming transactions from other processes are served by
 * the pool once the process starts it (or joins it with its own thread), or by the process's own
 * event loop once it sets up polling.
 */
#pragma once

#include <android/binder_status.h>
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

/* For a process that serves binder on its own event loop instead of a thread pool: sets *fd to
 * a descriptor that becomes readable when the process has binder work. The descriptor belongs
 * to the process: the caller polls it and never closes it. STATUS_OK on success. */
binder_status_t ABinderProcess_setupPolling(int* fd);

/* Handles the binder work that is pending (after setupPolling's descriptor polled readable) on
 * the calling thread, then returns. STATUS_OK on success. */
binder_status_t ABinderProcess_handlePolledCommands(void);

#ifdef __cplusplus
}  // extern "C"
#endif
