// Feeds arbitrary bytes to the reader of every record the package's methods carry (the
// catalog's list): the first byte picks the record, the rest is read as that record with its
// non-null marker, through the same codec the stubs use. A record that reads must write back.
#include "fuzz_inputs.h"

#include <zeld/catalog.h>

#include <cstddef>
#include <cstdint>

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& records = catalog::records();
  if (records.empty()) return 0;
  const catalog::Type& record = *records[data[0] % records.size()];
  const ndk::ScopedAParcel parcel = zeld_fuzz::parcelOf(data + 1, size - 1);
  catalog::Value value;
  if (record.read(parcel.get(), &value) != STATUS_OK) return 0;
  const ndk::ScopedAParcel written(AParcel_create());
  if (record.write(written.get(), value) != STATUS_OK) __builtin_trap();
  return 0;
}
