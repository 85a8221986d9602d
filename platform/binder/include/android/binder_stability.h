/*
 * Host stand-in for the binder NDK: stability of binders across partitions.
 *
 * A binder carries the partitions it may be used across. Binders created here start with the
 * local (vendor) stability; an interface that is stable across the system/vendor boundary marks
 * each binder it creates with AIBinder_markVintfStability before handing it out. The host
 * stand-in records the level and carries it in the binder's parcel slot. As on a device, a
 * binder's level is declared once: marking it again at another level aborts the process (the
 * forceDowngrade calls are the way to lower it, on a local binder only: given a proxy they abort).
 * A proxy's level is the one its object's process declared: marking it at another aborts too.
 */
#pragma once

#include <android/binder_ibinder.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A private addition to the transaction flags: marks a call made by vendor-partition code. */
enum {
  FLAG_PRIVATE_VENDOR = 0x10000000,
};

/* Code built against this stand-in is vendor code: its local flag and stability are vendor's. */
enum {
  FLAG_PRIVATE_LOCAL = FLAG_PRIVATE_VENDOR,
};

/* Marks a local binder stable across the system/vendor boundary (VINTF). */
void AIBinder_markVintfStability(AIBinder* binder);

/* Marks a local binder as usable within the vendor partition. */
void AIBinder_markVendorStability(AIBinder* binder);

/* Marks a local binder as usable within the system partition. */
void AIBinder_markSystemStability(AIBinder* binder);

/* Marks a local binder with the stability of the code that built it (vendor). */
static inline void AIBinder_markCompilationUnitStability(AIBinder* binder) {
  AIBinder_markVendorStability(binder);
}

void AIBinder_forceDowngradeToVendorStability(AIBinder* binder);
void AIBinder_forceDowngradeToSystemStability(AIBinder* binder);

/* Lowers a binder's stability to the local level of this code (vendor). */
static inline void AIBinder_forceDowngradeToLocalStability(AIBinder* binder) {
  AIBinder_forceDowngradeToVendorStability(binder);
}

#ifdef __cplusplus
}  // extern "C"
#endif
