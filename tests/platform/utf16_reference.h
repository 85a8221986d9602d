// The plain conversions between UTF-8 and UTF-16 that the parcel's word-at-a-time ones must
// agree with: one code point at a time, strict UTF-8 (no overlong forms, no encoded surrogates,
// nothing above U+10FFFF, no truncated sequence), every surrogate paired.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace utf16_reference {

// Converts whole strings between UTF-8 and UTF-16 by way of the code point. toUtf16 gathers a lead
// byte and its continuation bytes into a number, checks it and writes one or two units; toUtf8
// joins a surrogate pair first and then writes one to four bytes. Both give nullopt for the whole
// string at the first malformed sequence, and an empty string for empty input.
inline std::optional<std::u16string> toUtf16(const std::string& utf8) {
  std::u16string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(utf8[i + k]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    uint32_t codePoint = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, which is below 0x80,
    // so it is refused as overlong.
    uint32_t least = 0;
    if (lead < 0x80) {
      length = 1;
      codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1F;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0F;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    // Has to come before the loop, which would otherwise read past the end of a cut sequence.
    if (utf8.size() - i < length) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
      if ((byte(k) & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      codePoint = (codePoint << 6) | (byte(k) & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF) return std::nullopt;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return std::nullopt;
    if (codePoint >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction; its upper ten bits, 0x3D, give D83D and its
      // lower ten, 0x200, give DE00.
      out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(codePoint);
    }
    i += length;
  }
  return out;
}

inline std::optional<std::string> toUtf8(const std::u16string& utf16) {
  std::string out;
  for (size_t i = 0; i < utf16.size(); ++i) {
    uint32_t codePoint = utf16[i];
    // A low surrogate that follows a high one is skipped by the ++i below, so one met here is
    // unpaired.
    if (codePoint >= 0xDC00 && codePoint <= 0xDFFF) return std::nullopt;
    if (codePoint >= 0xD800 && codePoint <= 0xDBFF) {
      if (i + 1 == utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
        return std::nullopt;
      }
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    }
    if (codePoint < 0x80) {
      out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
      // U+00E9 becomes C3 A9: the upper bits, 3, go into the lead byte and the lower six, 0x29,
      // into the continuation byte.
      out += static_cast<char>(0xC0 | (codePoint >> 6));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
      out += static_cast<char>(0xE0 | (codePoint >> 12));
      out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (codePoint >> 18));
      out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
  }
  return out;
}

}  // namespace utf16_reference
