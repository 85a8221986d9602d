// The sizes of a parcel's object slots, which the parcel owns and both transports check: a binder
// or a file descriptor takes one slot of the parcel's data, and the parcel's own object and
// descriptor tables name slots by their offsets. Kept here, below the parcel and the transports,
// so that each of them reads the one definition without knowing the others.
#pragma once

#include <cstddef>

#include <android/binder_host.h>

namespace binder_base {

// Size of a binder's or descriptor's slot in parcel data (u32 type, u32 flags, u64 handle,
// u64 cookie, i32 stability).
constexpr size_t kBinderSlotSize = 28;

// The most file descriptors one transaction or reply carries, on every transport: what one
// sendmsg may pass (see kMaxDescriptorsPerSend in base/io.h).
constexpr size_t kMaxDescriptorsPerTransaction = ABINDER_HOST_MAX_FDS_PER_TRANSACTION;

}  // namespace binder_base
