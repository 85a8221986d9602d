// Conversions between the UTF-8 of callers and the UTF-16 of parcel strings.
//
// Each direction is two steps: measure (which also validates) and convert (which trusts the
// measure), so that a parcel can size the item or the caller's buffer before anything is
// written. Most strings are ASCII: the measure takes the ASCII prefix in line, whole words at a
// time, and a string the measure found all ASCII is converted in line without another check;
// only text from the first non-ASCII character on goes the general, out-of-line way.
//
// UTF-8 is strict: no overlong forms, no encoded surrogates, nothing above U+10FFFF, no
// truncated sequence. UTF-16 must pair every surrogate. UTF-16 units are little-endian bytes, as
// in the parcel, at any alignment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace binder_host {

namespace utf16 {

constexpr uint64_t kByteHighBits = 0x8080808080808080ULL;      // any byte >= 0x80
constexpr uint64_t kUnitNonAsciiBits = 0xFF80FF80FF80FF80ULL;  // any unit >= 0x80
constexpr uint32_t kByteHighBits32 = 0x80808080U;
constexpr uint32_t kUnitNonAsciiBits32 = 0xFF80FF80U;

[[nodiscard]] inline uint64_t load64(const uint8_t* in) {
  uint64_t word;
  std::memcpy(&word, in, 8);
  return word;
}

[[nodiscard]] inline uint32_t load32(const uint8_t* in) {
  uint32_t word;
  std::memcpy(&word, in, 4);
  return word;
}

[[nodiscard]] inline uint32_t unitAt(const uint8_t* in, size_t index) {
  uint16_t unit;
  std::memcpy(&unit, in + 2 * index, 2);
  return unit;
}

inline void storeUnit(uint8_t* out, uint32_t unit) {
  const auto value = static_cast<uint16_t>(unit);
  std::memcpy(out, &value, 2);
}

// Four ASCII bytes as four UTF-16 units: each byte moved to the low half of its own unit.
[[nodiscard]] inline uint64_t widen(uint32_t bytes) {
  uint64_t word = bytes;
  word = (word | (word << 16)) & 0x0000FFFF0000FFFFULL;
  return (word | (word << 8)) & 0x00FF00FF00FF00FFULL;
}

// Two ASCII units as two bytes.
[[nodiscard]] inline uint16_t narrowPair(uint32_t units) {
  return static_cast<uint16_t>((units | (units >> 8)) & 0xFFFF);
}

// Short tails, shorter than a word, are covered by two overlapping loads (the first and the last
// four bytes, or two units) instead of a loop over single characters: 4 to 7 bytes, 2 or 3 units.
[[nodiscard]] inline bool isAsciiByteTail(const uint8_t* in, size_t left) {
  return left >= 4 && ((load32(in) | load32(in + left - 4)) & kByteHighBits32) == 0;
}
[[nodiscard]] inline bool isAsciiUnitTail(const uint8_t* in, size_t left) {
  return left >= 2 && ((load32(in) | load32(in + 2 * (left - 2))) & kUnitNonAsciiBits32) == 0;
}

// Four ASCII UTF-16 units as four bytes: the inverse of widen.
[[nodiscard]] inline uint32_t narrow(uint64_t units) {
  units = (units | (units >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<uint32_t>(units | (units >> 16));
}

// The length of the ASCII run starting at byte `i`: whole words, then single bytes.
[[nodiscard, gnu::always_inline]] inline size_t asciiRunFrom(const uint8_t* in, size_t size,
                                                             size_t i) {
  const size_t start = i;
  while (size - i >= 8 && (load64(in + i) & kByteHighBits) == 0) i += 8;
  if (size - i < 8 && isAsciiByteTail(in + i, size - i)) return size - start;
  while (i < size && in[i] < 0x80) ++i;
  return i - start;
}

// The length of the ASCII run starting at unit `i`: whole words, then single units.
[[nodiscard, gnu::always_inline]] inline size_t asciiUnitRunFrom(const uint8_t* in, size_t units,
                                                                 size_t i) {
  const size_t start = i;
  while (units - i >= 4 && (load64(in + 2 * i) & kUnitNonAsciiBits) == 0) i += 4;
  if (units - i < 4 && isAsciiUnitTail(in + 2 * i, units - i)) return units - start;
  while (i < units && unitAt(in, i) < 0x80) ++i;
  return i - start;
}

// All-ASCII text (the measure said so) as UTF-16: whole words, then a short tail in two
// overlapping words (where they overlap both write the same units) or a character at a time.
[[gnu::always_inline]] inline void widenAscii(const uint8_t* in, size_t size, uint8_t* out) {
  size_t i = 0;
  for (; size - i >= 8; i += 8) {
    const uint64_t word = load64(in + i);
    const uint64_t low = widen(static_cast<uint32_t>(word));
    const uint64_t high = widen(static_cast<uint32_t>(word >> 32));
    std::memcpy(out + 2 * i, &low, 8);
    std::memcpy(out + 2 * i + 8, &high, 8);
  }
  if (size - i >= 4) {
    const uint64_t first = widen(load32(in + i));
    const uint64_t last = widen(load32(in + size - 4));
    std::memcpy(out + 2 * i, &first, 8);
    std::memcpy(out + 2 * (size - 4), &last, 8);
    return;
  }
  for (; i < size; ++i) storeUnit(out + 2 * i, in[i]);
}

// All-ASCII units (the measure said so) as UTF-8, the inverse of widenAscii.
[[gnu::always_inline]] inline void narrowAscii(const uint8_t* in, size_t units, char* out) {
  size_t i = 0;
  for (; units - i >= 4; i += 4) {
    const uint32_t bytes = narrow(load64(in + 2 * i));
    std::memcpy(out + i, &bytes, 4);
  }
  if (units - i >= 2) {
    const uint16_t first = narrowPair(load32(in + 2 * i));
    const uint16_t last = narrowPair(load32(in + 2 * (units - 2)));
    std::memcpy(out + i, &first, 2);
    std::memcpy(out + units - 2, &last, 2);
    return;
  }
  if (i < units) out[i] = static_cast<char>(unitAt(in, i));
}

// The general forms (utf16.cpp), from character `i` on, where the ASCII prefix ended.
[[nodiscard]] bool measureUtf8AsUtf16From(const uint8_t* in, size_t size, size_t i, size_t* units);
void convertUtf8ToUtf16From(const uint8_t* in, size_t size, size_t i, uint8_t* out);
[[nodiscard]] bool measureUtf16AsUtf8From(const uint8_t* in, size_t units, size_t i, size_t* bytes);
void convertUtf16ToUtf8From(const uint8_t* in, size_t units, size_t i, char* out);

}  // namespace utf16

// The number of UTF-16 units of `text`; false when it is not valid UTF-8.
[[nodiscard, gnu::always_inline]] inline bool measureUtf8AsUtf16(const char* text, size_t size,
                                                                 size_t* units) {
  const auto* in = reinterpret_cast<const uint8_t*>(text);
  const size_t prefix = utf16::asciiRunFrom(in, size, 0);
  if (prefix == size) {
    *units = size;
    return true;
  }
  return utf16::measureUtf8AsUtf16From(in, size, prefix, units);
}
// Writes the `units` UTF-16 units of `text`, as measureUtf8AsUtf16 measured them, at `out`.
// As many units as bytes means every byte is ASCII (any other character takes more bytes than
// units).
[[gnu::always_inline]] inline void convertUtf8ToUtf16(const char* text, size_t size, size_t units,
                                                      uint8_t* out) {
  const auto* in = reinterpret_cast<const uint8_t*>(text);
  if (units == size) {
    utf16::widenAscii(in, size, out);
  } else {
    utf16::convertUtf8ToUtf16From(in, size, 0, out);
  }
}

// The number of UTF-8 bytes of the `units` UTF-16 units at `in`; false for an unpaired surrogate.
[[nodiscard, gnu::always_inline]] inline bool measureUtf16AsUtf8(const uint8_t* in, size_t units,
                                                                 size_t* bytes) {
  const size_t prefix = utf16::asciiUnitRunFrom(in, units, 0);
  if (prefix == units) {
    *bytes = units;
    return true;
  }
  return utf16::measureUtf16AsUtf8From(in, units, prefix, bytes);
}
// Writes the `bytes` UTF-8 bytes of the units at `in`, as measureUtf16AsUtf8 measured them, at
// `out`. As many bytes as units means every unit is ASCII.
[[gnu::always_inline]] inline void convertUtf16ToUtf8(const uint8_t* in, size_t units, size_t bytes,
                                                      char* out) {
  if (bytes == units) {
    utf16::narrowAscii(in, units, out);
  } else {
    utf16::convertUtf16ToUtf8From(in, units, 0, out);
  }
}

}  // namespace binder_host
