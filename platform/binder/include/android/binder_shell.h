/*
 * Host stand-in for the binder NDK: shell commands sent to a binder.
 */
#pragma once

#include <android/binder_ibinder.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Called for a shell command sent to a local binder, with the command's three streams. */
typedef binder_status_t (*AIBinder_handleShellCommand)(AIBinder* binder, int in, int out, int err,
                                                       const char** argv, uint32_t argc);

/* Sets the shell-command callback of the class's local binders. */
void AIBinder_Class_setHandleShellCommand(AIBinder_Class* clazz,
                                          AIBinder_handleShellCommand handleShellCommand);

#ifdef __cplusplus
}  // extern "C"
#endif
