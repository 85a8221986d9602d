/*
 * Extras of the host binder stand-in for tools and tests. A device has none of these: code that
 * must also build against the real NDK (the interface library) never includes this header.
 */
#pragma once

#include <android/binder_ibinder.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Stability levels as carried in a binder's parcel slot. */
enum {
  ABINDER_HOST_STABILITY_UNDECLARED = 0,
  ABINDER_HOST_STABILITY_VENDOR = 0x03,
  ABINDER_HOST_STABILITY_SYSTEM = 0x0c,
  ABINDER_HOST_STABILITY_VINTF = 0x3f,
};

/* The stability level of a binder (see binder_stability.h); UNDECLARED for null. */
int32_t AIBinderHost_getStability(const AIBinder* binder);

/* The number of binder objects held in a parcel's object table. */
int32_t AParcelHost_getObjectCount(const AParcel* parcel);

/* The number of file descriptors a parcel holds. */
int32_t AParcelHost_getFileDescriptorCount(const AParcel* parcel);

/* The most file descriptors one transaction may carry. */
enum { ABINDER_HOST_MAX_FDS_PER_TRANSACTION = 253 };

#ifdef __cplusplus
}  // extern "C"
#endif
