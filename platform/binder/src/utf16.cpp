// UTF-8 <-> UTF-16 for parcel strings beyond their ASCII prefix (utf16.h): ASCII runs a word at
// a time, the rest a code point at a time.

#include "utf16.h"

#include <cstring>

namespace binder_host::utf16 {
namespace {

// Lies above U+10FFFF, the highest code point, so it can't be mistaken for a decoded character.
constexpr uint32_t kInvalid = 0xFFFFFFFF;

[[nodiscard]] bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The code point whose encoding starts at in[*i], advancing *i past it; kInvalid (and *i left
// alone) for anything strict UTF-8 refuses.
[[nodiscard]] uint32_t decodeUtf8(const uint8_t* in, size_t size, size_t* i) {
  // The lead byte is read before any length check, so callers must pass *i below size.
  const uint8_t lead = in[*i];
  if (lead < 0x80) {
    ++*i;
    return lead;
  }
  size_t length;
  uint32_t codePoint;
  uint8_t secondMin = 0x80, secondMax = 0xBF;
  // C0 and C1 are left out because they could only start overlong forms of characters below 0x80.
  // Together with stray continuation bytes and anything above F4 they fall through to kInvalid.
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
  // Must come before the reads of the following bytes. The subtraction can't wrap, since *i is
  // below size here.
  if (size - *i < length) return kInvalid;
  // The narrowed range for the second byte is enough to refuse bad forms before decoding: E0 80 80
  // fails on secondMin, and ED A0 80, which would give U+D800, fails on secondMax.
  if (in[*i + 1] < secondMin || in[*i + 1] > secondMax) return kInvalid;
  for (size_t k = 1; k < length; ++k) {
    if (!isContinuation(in[*i + k])) return kInvalid;
    // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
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
  // The bound is tested first, so a high surrogate in the last unit is refused without reading
  // past the input.
  if (*i + 1 >= units || !isLowSurrogate(unitAt(in, *i + 1))) return kInvalid;
  const uint32_t low = unitAt(in, *i + 1);
  *i += 2;
  // Each surrogate carries ten bits of the value above 0x10000: D83D DE00 gives 0x10000 + 0xF400 +
  // 0x200 = 0x1F600.
  return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

[[nodiscard]] size_t utf8Width(uint32_t codePoint) {
  if (codePoint < 0x80) return 1;
  if (codePoint < 0x800) return 2;
  if (codePoint < 0x10000) return 3;
  return 4;
}

}  // namespace

// The count starts at i because the caller has already found the first i bytes to be ASCII, one
// unit each. *units is written only on success.
bool measureUtf8AsUtf16From(const uint8_t* in, size_t size, size_t i, size_t* units) {
  size_t count = i;
  while (i < size) {
    const size_t run = asciiRunFrom(in, size, i);
    i += run;
    count += run;
    if (i == size) break;
    const uint32_t codePoint = decodeUtf8(in, size, &i);
    if (codePoint == kInvalid) return false;
    // Only four-byte sequences reach 0x10000, and those need a surrogate pair.
    count += codePoint >= 0x10000 ? 2 : 1;
  }
  *units = count;
  return true;
}

// The input must have passed the measure: kInvalid is not tested here, and a refused sequence
// would not advance i. out is the place for the character at in[i], not for the start of the text.
void convertUtf8ToUtf16From(const uint8_t* in, size_t size, size_t i, uint8_t* out) {
  while (i < size) {
    while (size - i >= 8) {
      const uint64_t word = load64(in + i);
      // A word with any non-ASCII byte is left whole to the byte loop below, which takes the ASCII
      // bytes in front of that byte and also tails shorter than eight.
      if ((word & kByteHighBits) != 0) break;
      // With a little-endian load the low half of the word holds the first four bytes, so it gives
      // the first four units.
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
      // The reverse of decodeUtf16: U+1F600 leaves 0xF600, whose top ten bits 0x3D give D83D and
      // low ten bits 0x200 give DE00.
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

// Mirrors measureUtf8AsUtf16From: the i units already passed count one byte each, and *bytes is
// written only on success.
bool measureUtf16AsUtf8From(const uint8_t* in, size_t units, size_t i, size_t* bytes) {
  size_t count = i;
  while (i < units) {
    const size_t run = asciiUnitRunFrom(in, units, i);
    i += run;
    count += run;
    if (i == units) break;
    const uint32_t codePoint = decodeUtf16(in, units, &i);
    if (codePoint == kInvalid) return false;
    // A surrogate pair is one code point here, so its two units add four bytes, not three each.
    count += utf8Width(codePoint);
  }
  *bytes = count;
  return true;
}

// Needs units that passed measureUtf16AsUtf8From, since an unpaired surrogate is not tested for
// here. out matches unit i, and exactly the measured number of bytes is written from there.
void convertUtf16ToUtf8From(const uint8_t* in, size_t units, size_t i, char* out) {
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
    // The lead byte takes the top bits and each later byte six more: 0x20AC has width 3 and
    // becomes E2 82 AC.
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

}  // namespace binder_host::utf16
