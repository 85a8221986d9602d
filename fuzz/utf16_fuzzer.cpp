// Parcel strings against the plain per-character conversion: the input as UTF-8 written and
// read back, and as UTF-16 units read from a string item.
#include "utf16_reference.h"

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Marshals from offset 0 whatever the parcel's data position, so it can run right after a write,
// before the rewind.
Bytes bytesOf(const AParcel* parcel) {
  Bytes bytes(static_cast<size_t>(AParcel_getDataSize(parcel)));
  if (AParcel_marshal(parcel, bytes.data(), 0, bytes.size()) != STATUS_OK) std::abort();
  return bytes;
}

// A complete string item: length, units, zero unit, padding.
Bytes string16(const std::u16string& units) {
  // For "hi" this gives 02 00 00 00, 68 00 69 00, 00 00 and two padding bytes: 12 in all. The
  // length counts neither the zero unit nor the padding.
  Bytes item;
  const auto length = static_cast<uint32_t>(units.size());
  for (int shift = 0; shift < 32; shift += 8) item.push_back(static_cast<uint8_t>(length >> shift));
  for (char16_t unit : units) {
    item.push_back(static_cast<uint8_t>(unit));
    item.push_back(static_cast<uint8_t>(unit >> 8));
  }
  item.insert(item.end(), {0, 0});
  while (item.size() % 4 != 0) item.push_back(0);
  return item;
}

// The length passed in includes the terminator, so 1 means an empty string; anything below 1, such
// as the -1 of a null string, is refused.
bool stringAllocator(void* data, int32_t length, char** buffer) {
  auto* text = static_cast<std::string*>(data);
  if (length < 1) return false;
  text->assign(static_cast<size_t>(length) - 1, '\0');
  *buffer = text->data();  // the terminator goes where the string keeps its own
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    ndk::ScopedAParcel parcel(AParcel_create());
    const auto units = utf16_reference::toUtf16(text);
    const binder_status_t written =
        AParcel_writeString(parcel.get(), text.data(), static_cast<int32_t>(text.size()));
    // The writer must accept exactly the inputs that the reference can convert.
    if (written != (units ? STATUS_OK : STATUS_BAD_VALUE)) std::abort();
    if (units) {
      // Comparing whole items also checks the length word, terminator and padding.
      if (bytesOf(parcel.get()) != string16(*units)) std::abort();
      AParcel_setDataPosition(parcel.get(), 0);
      std::string back;
      if (AParcel_readString(parcel.get(), &back, stringAllocator) != STATUS_OK || back != text) {
        std::abort();
      }
    } else if (AParcel_getDataSize(parcel.get()) != 0) {
      // A refused write must leave nothing behind, not even a length word.
      std::abort();
    }
  }
  {
    // An odd last byte is dropped: 5 bytes make 2 units.
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
      // Low byte first: 3d d8 becomes 0xd83d, a surrogate that may well stand unpaired.
      units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const Bytes item = string16(units);
    ndk::ScopedAParcel parcel(AParcel_create());
    if (AParcel_unmarshal(parcel.get(), item.data(), item.size()) != STATUS_OK) std::abort();
    const auto expected = utf16_reference::toUtf8(units);
    std::string back;
    const binder_status_t read = AParcel_readString(parcel.get(), &back, stringAllocator);
    if (read != (expected ? STATUS_OK : STATUS_BAD_VALUE)) std::abort();
    if (expected && back != *expected) std::abort();
    // A refused read must leave the position at the item's start.
    if (!expected && AParcel_getDataPosition(parcel.get()) != 0) std::abort();
  }
  return 0;
}
