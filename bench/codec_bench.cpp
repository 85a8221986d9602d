// Codec costs, side by side in one run: an int[] read as one block into the vector's storage
// against the same payload read element by element, and record arrays read in place.
#include "bindings/codec.h"

#include <aidl/vendor/tavlo/hardware/zeld/WlanApLocationInfo.h>

#include <android/binder_auto_utils.h>
#include <benchmark/benchmark.h>

#include <vector>

namespace zeld = aidl::vendor::tavlo::hardware::zeld;
namespace bindings = zeld::bindings;

namespace {

// Encodes the value once, outside the timed loop. The parcel comes back positioned after the last
// byte written, so each pass has to rewind it before reading.
template <typename T>
ndk::ScopedAParcel parcelWith(const T& value) {
  ndk::ScopedAParcel parcel(AParcel_create());
  if (bindings::writeValue(parcel.get(), value) != STATUS_OK) std::abort();
  return parcel;
}

void IntArrayAsOneBlock(benchmark::State& state) {
  ndk::ScopedAParcel parcel =
      parcelWith(std::vector<int32_t>(static_cast<size_t>(state.range(0)), 7));
  // Lives outside the loop, so storage allocated in the first pass can be reused by later ones and
  // the timing settles on the reading itself.
  std::vector<int32_t> target;
  for (auto _ : state) {
    AParcel_setDataPosition(parcel.get(), 0);
    benchmark::DoNotOptimize(bindings::readValue(parcel.get(), &target));
  }
  // Four bytes for each int32, without the length prefix: 4096 elements count as 16384 bytes per
  // iteration.
  state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}

void IntArrayElementByElement(benchmark::State& state) {
  ndk::ScopedAParcel parcel =
      parcelWith(std::vector<int32_t>(static_cast<size_t>(state.range(0)), 7));
  std::vector<int32_t> target;
  for (auto _ : state) {
    AParcel_setDataPosition(parcel.get(), 0);
    // An array is encoded as an int32 count followed by its elements. Reading the count moves the
    // position to the first element and sizes the target for the loop.
    int32_t count = 0;
    AParcel_readInt32(parcel.get(), &count);
    target.resize(static_cast<size_t>(count));
    for (int32_t& v : target) AParcel_readInt32(parcel.get(), &v);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0) * 4);
}

// Throughput is given in records, not bytes, and the records are default-constructed, so this
// times the structure of the encoding more than its content.
void RecordArrayInPlace(benchmark::State& state) {
  ndk::ScopedAParcel parcel =
      parcelWith(std::vector<zeld::WlanApLocationInfo>(static_cast<size_t>(state.range(0))));
  std::vector<zeld::WlanApLocationInfo> target;
  for (auto _ : state) {
    AParcel_setDataPosition(parcel.get(), 0);
    benchmark::DoNotOptimize(bindings::readValue(parcel.get(), &target));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(IntArrayAsOneBlock)->Arg(16)->Arg(4096)->Arg(65536);
BENCHMARK(IntArrayElementByElement)->Arg(16)->Arg(4096)->Arg(65536);
BENCHMARK(RecordArrayInPlace)->Arg(16)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
