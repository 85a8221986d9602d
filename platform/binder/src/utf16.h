// Conversions between the UTF-8 of callers and the UTF-16 of parcel strings.
//
// Each direction is two steps: measure (which also validates) and convert (which trusts the
// measure), so that a parcel can size the item or the caller's buffer before anything is
// written. ASCII runs are taken eight bytes (or four units) at a time.
//
// UTF-8 is strict: no overlong forms, no encoded surrogates, nothing above U+10FFFF, no
// truncated sequence. UTF-16 must pair every surrogate. UTF-16 units are little-endian bytes, as
// in the parcel, at any alignment.
#pragma once

#include <cstddef>
#include <cstdint>

namespace binder_host {

// The number of UTF-16 units of `text`; false when it is not valid UTF-8.
[[nodiscard]] bool measureUtf8AsUtf16(const char* text, size_t size, size_t* units);
// Writes the UTF-16 form of `text`, which measureUtf8AsUtf16 accepted, at `out`.
void convertUtf8ToUtf16(const char* text, size_t size, uint8_t* out);

// The number of UTF-8 bytes of the `units` UTF-16 units at `in`; false for an unpaired surrogate.
[[nodiscard]] bool measureUtf16AsUtf8(const uint8_t* in, size_t units, size_t* bytes);
// Writes the UTF-8 form of the units at `in`, which measureUtf16AsUtf8 accepted, at `out`.
void convertUtf16ToUtf8(const uint8_t* in, size_t units, char* out);

}  // namespace binder_host
