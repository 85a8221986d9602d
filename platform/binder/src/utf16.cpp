// UTF-8 <-> UTF-16 for parcel strings: ASCII runs a word at a time, the rest a code point at a
// time.

#include "utf16.h"

#include <cstring>

namespace binder_host {
namespace {

constexpr uint32_t kInvalid = 0xFFFFFFFF;
constexpr uint64_t kByteHighBits = 0x8080808080808080ULL;      // any byte >= 0x80
constexpr uint64_t kUnitNonAsciiBits = 0xFF80FF80FF80FF80ULL;  // any unit >= 0x80
constexpr uint32_t kByteHighBits32 = 0x80808080U;
constexpr uint32_t kUnitNonAsciiBits32 = 0xFF80FF80U;

[[nodiscard]] uint64_t load64(const uint8_t* in) {
  uint64_t word;
  std::memcpy(&word, in, 8);
  return word;
}

[[nodiscard]] uint32_t load32(const uint8_t* in) {
  uint32_t word;
  std::memcpy(&word, in, 4);
  return word;
}

[[nodiscard]] uint32_t unitAt(const uint8_t* in, size_t index) {
  uint16_t unit;
  std::memcpy(&unit, in + 2 * index, 2);
  return unit;
}

void storeUnit(uint8_t* out, uint32_t unit) {
  const auto value = static_cast<uint16_t>(unit);
  std::memcpy(out, &value, 2);
}

// Four ASCII bytes as four UTF-16 units: each byte moved to the low half of its own unit.
[[nodiscard]] uint64_t widen(uint32_t bytes) {
  uint64_t word = bytes;
  word = (word | (word << 16)) & 0x0000FFFF0000FFFFULL;
  return (word | (word << 8)) & 0x00FF00FF00FF00FFULL;
}

// Two ASCII units as two bytes.
[[nodiscard]] uint16_t narrowPair(uint32_t units) {
  return static_cast<uint16_t>((units | (units >> 8)) & 0xFFFF);
}

// Short tails, shorter than a word, are covered by two overlapping loads (the first and the last
// four bytes, or two units) instead of a loop over single characters: 4 to 7 bytes, 2 or 3 units.
[[nodiscard]] bool isAsciiByteTail(const uint8_t* in, size_t left) {
  return left >= 4 && ((load32(in) | load32(in + left - 4)) & kByteHighBits32) == 0;
}
[[nodiscard]] bool isAsciiUnitTail(const uint8_t* in, size_t left) {
  return left >= 2 && ((load32(in) | load32(in + 2 * (left - 2))) & kUnitNonAsciiBits32) == 0;
}

// Four ASCII UTF-16 units as four bytes: the inverse of widen.
[[nodiscard]] uint32_t narrow(uint64_t units) {
  units = (units | (units >> 8)) & 0x0000FFFF0000FFFFULL;
  return static_cast<uint32_t>(units | (units >> 16));
}

[[nodiscard]] bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The code point whose encoding starts at in[*i], advancing *i past it; kInvalid (and *i left
// alone) for anything strict UTF-8 refuses.
[[nodiscard]] uint32_t decodeUtf8(const uint8_t* in, size_t size, size_t* i) {
  const uint8_t lead = in[*i];
  if (lead < 0x80) {
    ++*i;
    return lead;
  }
  size_t length;
  uint32_t codePoint;
  uint8_t secondMin = 0x80, secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    if (lead == 0xE0) secondMin = 0xA0;  // overlong
    if (lead == 0xED) secondMax = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    if (lead == 0xF0) secondMin = 0x90;  // overlong
    if (lead == 0xF4) secondMax = 0x8F;  // above U+10FFFF
  } else {
    return kInvalid;
  }
  if (size - *i < length) return kInvalid;
  if (in[*i + 1] < secondMin || in[*i + 1] > secondMax) return kInvalid;
  for (size_t k = 1; k < length; ++k) {
    if (!isContinuation(in[*i + k])) return kInvalid;
    codePoint = (codePoint << 6) | (in[*i + k] & 0x3F);
  }
  *i += length;
  return codePoint;
}

[[nodiscard]] bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
[[nodiscard]] bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point at unit *i, advancing *i past it; kInvalid for an unpaired surrogate.
[[nodiscard]] uint32_t decodeUtf16(const uint8_t* in, size_t units, size_t* i) {
  const uint32_t unit = unitAt(in, *i);
  if (isLowSurrogate(unit)) return kInvalid;
  if (!isHighSurrogate(unit)) {
    ++*i;
    return unit;
  }
  if (*i + 1 >= units || !isLowSurrogate(unitAt(in, *i + 1))) return kInvalid;
  const uint32_t low = unitAt(in, *i + 1);
  *i += 2;
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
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

[[nodiscard]] size_t utf8Width(uint32_t codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint < 0x800) return 2;
  if (codePoint < 0x10000) return 3;
  return 4;
}

// The general forms, from the first character the ASCII prefix did not take. Out of line, so
// that the prefix's loops keep their state in registers.
[[gnu::noinline]] bool measureUtf8AsUtf16From(const uint8_t* in, size_t size, size_t i,
                                              size_t* units) {
  size_t count = i;
  while (i < size) {
    const size_t run = asciiRunFrom(in, size, i);
    i += run;
    count += run;
    if (i == size) break;
    const uint32_t codePoint = decodeUtf8(in, size, &i);
    if (codePoint == kInvalid) return false;
    count += codePoint >= 0x10000 ? 2 : 1;
  }
  *units = count;
  return true;
}

[[gnu::noinline]] void convertUtf8ToUtf16From(const uint8_t* in, size_t size, size_t i,
                                              uint8_t* out) {
  while (i < size) {
    while (size - i >= 8) {
      const uint64_t word = load64(in + i);
      if ((word & kByteHighBits) != 0) break;
      const uint64_t low = widen(static_cast<uint32_t>(word));
      const uint64_t high = widen(static_cast<uint32_t>(word >> 32));
      std::memcpy(out, &low, 8);
      std::memcpy(out + 8, &high, 8);
      i += 8;
      out += 16;
    }
    for (; i < size && in[i] < 0x80; ++i, out += 2) storeUnit(out, in[i]);
    if (i == size) break;
    uint32_t codePoint = decodeUtf8(in, size, &i);
    if (codePoint >= 0x10000) {
      codePoint -= 0x10000;
      storeUnit(out, 0xD800 + (codePoint >> 10));
      storeUnit(out + 2, 0xDC00 + (codePoint & 0x3FF));
      out += 4;
    } else {
      storeUnit(out, codePoint);
      out += 2;
    }
  }
}

[[gnu::noinline]] bool measureUtf16AsUtf8From(const uint8_t* in, size_t units, size_t i,
                                              size_t* bytes) {
  size_t count = i;
  while (i < units) {
    const size_t run = asciiUnitRunFrom(in, units, i);
    i += run;
    count += run;
    if (i == units) break;
    const uint32_t codePoint = decodeUtf16(in, units, &i);
    if (codePoint == kInvalid) return false;
    count += utf8Width(codePoint);
  }
  *bytes = count;
  return true;
}

[[gnu::noinline]] void convertUtf16ToUtf8From(const uint8_t* in, size_t units, size_t i,
                                              char* out) {
  while (i < units) {
    while (units - i >= 4) {
      const uint64_t word = load64(in + 2 * i);
      if ((word & kUnitNonAsciiBits) != 0) break;
      const uint32_t bytes = narrow(word);
      std::memcpy(out, &bytes, 4);
      i += 4;
      out += 4;
    }
    for (uint32_t unit; i < units && (unit = unitAt(in, i)) < 0x80; ++i)
      *out++ = static_cast<char>(unit);
    if (i == units) break;
    const uint32_t codePoint = decodeUtf16(in, units, &i);
    switch (utf8Width(codePoint)) {
      case 1:
        *out++ = static_cast<char>(codePoint);
        break;
      case 2:
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        break;
      case 3:
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        break;
      default:
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
        break;
    }
  }
}

// The ASCII prefix of the text, converted: whole words, then a short tail in two overlapping
// words or character by character. Returns the characters it took.
[[nodiscard]] size_t widenAsciiPrefix(const uint8_t* in, size_t size, uint8_t* out) {
  size_t i = 0;
  for (; size - i >= 8; i += 8) {
    const uint64_t word = load64(in + i);
    if ((word & kByteHighBits) != 0) break;
    const uint64_t low = widen(static_cast<uint32_t>(word));
    const uint64_t high = widen(static_cast<uint32_t>(word >> 32));
    std::memcpy(out + 2 * i, &low, 8);
    std::memcpy(out + 2 * i + 8, &high, 8);
  }
  if (const size_t left = size - i; left < 8 && isAsciiByteTail(in + i, left)) {
    // The two halves overlap; where they do, both write the same units.
    const uint64_t first = widen(load32(in + i));
    const uint64_t last = widen(load32(in + size - 4));
    std::memcpy(out + 2 * i, &first, 8);
    std::memcpy(out + 2 * (size - 4), &last, 8);
    return size;
  }
  for (; i < size && in[i] < 0x80; ++i) storeUnit(out + 2 * i, in[i]);
  return i;
}

[[nodiscard]] size_t narrowAsciiPrefix(const uint8_t* in, size_t units, char* out) {
  size_t i = 0;
  for (; units - i >= 4; i += 4) {
    const uint64_t word = load64(in + 2 * i);
    if ((word & kUnitNonAsciiBits) != 0) break;
    const uint32_t bytes = narrow(word);
    std::memcpy(out + i, &bytes, 4);
  }
  if (const size_t left = units - i; left < 4 && isAsciiUnitTail(in + 2 * i, left)) {
    const uint16_t first = narrowPair(load32(in + 2 * i));
    const uint16_t last = narrowPair(load32(in + 2 * (units - 2)));
    std::memcpy(out + i, &first, 2);
    std::memcpy(out + units - 2, &last, 2);
    return units;
  }
  for (uint32_t unit; i < units && (unit = unitAt(in, i)) < 0x80; ++i)
    out[i] = static_cast<char>(unit);
  return i;
}

}  // namespace

// Most strings are ASCII: each direction takes the ASCII prefix first, in line, and only the
// rest (if any) goes the general way.

bool measureUtf8AsUtf16(const char* text, size_t size, size_t* units) {
  const auto* in = reinterpret_cast<const uint8_t*>(text);
  const size_t prefix = asciiRunFrom(in, size, 0);
  if (prefix == size) {
    *units = size;
    return true;
  }
  return measureUtf8AsUtf16From(in, size, prefix, units);
}

void convertUtf8ToUtf16(const char* text, size_t size, uint8_t* out) {
  const auto* in = reinterpret_cast<const uint8_t*>(text);
  const size_t prefix = widenAsciiPrefix(in, size, out);
  if (prefix != size) convertUtf8ToUtf16From(in, size, prefix, out + 2 * prefix);
}

bool measureUtf16AsUtf8(const uint8_t* in, size_t units, size_t* bytes) {
  const size_t prefix = asciiUnitRunFrom(in, units, 0);
  if (prefix == units) {
    *bytes = units;
    return true;
  }
  return measureUtf16AsUtf8From(in, units, prefix, bytes);
}

void convertUtf16ToUtf8(const uint8_t* in, size_t units, char* out) {
  const size_t prefix = narrowAsciiPrefix(in, units, out);
  if (prefix != units) convertUtf16ToUtf8From(in, units, prefix, out + prefix);
}

}  // namespace binder_host
