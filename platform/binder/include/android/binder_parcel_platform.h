/*
 * Host stand-in for the binder NDK: parcel calls the platform's own code uses.
 */
#pragma once

#include <stdbool.h>

#include <android/binder_parcel.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Asks for the parcel's bytes to be zeroed before they are freed (passwords, keys). */
void AParcel_markSensitive(const AParcel* parcel);

/* Whether the parcel may carry file descriptors. On the host every parcel may. */
bool AParcel_getAllowFds(const AParcel* parcel);

#ifdef __cplusplus
}  // extern "C"
#endif
