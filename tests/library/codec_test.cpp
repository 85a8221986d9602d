// Wire forms of the value kinds, through the library's codec, byte for byte.
#include "bindings/codec.h"
#include "bindings/method.h"
#include "support.h"

#include <aidl/vendor/tavlo/hardware/zeld/CorvaneStatus.h>
#include <aidl/vendor/tavlo/hardware/zeld/LppeBitString.h>

#include <gtest/gtest.h>

#include <limits>

namespace zeld = aidl::vendor::tavlo::hardware::zeld;
namespace bindings = zeld::bindings;
using zeld_test::Bytes;
using zeld_test::bytesOf;
using zeld_test::concat;
using zeld_test::parcelOf;
using zeld_test::words;

namespace {

template <typename T>
Bytes encode(const T& value) {
  ndk::ScopedAParcel parcel(AParcel_create());
  EXPECT_EQ(bindings::writeValue(parcel.get(), value), STATUS_OK);
  return bytesOf(parcel.get());
}

template <typename T>
binder_status_t decode(const Bytes& bytes, T* value) {
  ndk::ScopedAParcel parcel = parcelOf(bytes);
  return bindings::readValue(parcel.get(), value);
}

template <typename T>
void expectRoundTrip(const T& value, const Bytes& wire) {
  EXPECT_EQ(encode(value), wire);
  T back{};
  ASSERT_EQ(decode(wire, &back), STATUS_OK);
  EXPECT_EQ(back, value);
}

}  // namespace

// A method can travel only when every argument and its result have a wire form; the check that
// stops a method table at an entry reads this, so each half of a signature is checked here. The
// methods are only declared, so they need external linkage.
struct CodecTestSignatures {
  ndk::ScopedAStatus plain(int32_t, const std::vector<zeld::LppeBitString>&, std::string*);
  ndk::ScopedAStatus enumOnly(zeld::CorvaneStatus);
  ndk::ScopedAStatus unsignedArgument(int32_t, uint32_t);
  ndk::ScopedAStatus unsignedResult(int32_t, uint64_t*);
  ndk::ScopedAStatus unsignedElements(const std::vector<uint16_t>&);
};
static_assert(bindings::Signature<&CodecTestSignatures::plain>::kOnTheWire);
static_assert(bindings::Signature<&CodecTestSignatures::enumOnly>::kOnTheWire);
static_assert(!bindings::Signature<&CodecTestSignatures::unsignedArgument>::kOnTheWire);
static_assert(!bindings::Signature<&CodecTestSignatures::unsignedResult>::kOnTheWire);
static_assert(!bindings::Signature<&CodecTestSignatures::unsignedElements>::kOnTheWire);

namespace {

TEST(CodecTest, ScalarsTakeAlignedLittleEndianSlots) {
  expectRoundTrip<int32_t>(-2, words({-2}));
  expectRoundTrip<int64_t>(0x0102030405060708, words({0x05060708, 0x01020304}));
  expectRoundTrip<float>(1.0f, words({0x3f800000}));
  expectRoundTrip<double>(-2.0, words({0, static_cast<int32_t>(0xc0000000)}));
  expectRoundTrip<bool>(true, words({1}));
  expectRoundTrip<bool>(false, words({0}));
  expectRoundTrip<int8_t>(-128, words({-128}));        // sign-extended
  expectRoundTrip<char16_t>(0xFFFF, words({0xFFFF}));  // zero-extended
  expectRoundTrip(static_cast<zeld::CorvaneStatus>(-7), words({-7}));
}

TEST(CodecTest, BooleanSlotReadsAnyNonZeroAsTrue) {
  bool value = false;
  ASSERT_EQ(decode(words({7}), &value), STATUS_OK);
  EXPECT_TRUE(value);
}

TEST(CodecTest, StringsAreUtf16WithTerminatorAndPadding) {
  expectRoundTrip(std::string(), words({0, 0}));
  // "ab": length 2, 'a' 'b' 0 as UTF-16 units, padded to 8 bytes.
  expectRoundTrip(std::string("ab"), concat({words({2}), Bytes{'a', 0, 'b', 0, 0, 0, 0, 0}}));
}

TEST(CodecTest, ReadStringReplacesContentAndRefusesNull) {
  std::string target = "previous content";
  ASSERT_EQ(decode(encode(std::string("x")), &target), STATUS_OK);
  EXPECT_EQ(target, "x");
  EXPECT_EQ(decode(words({-1}), &target), STATUS_UNEXPECTED_NULL);
}

TEST(CodecTest, NumberAndByteArrays) {
  expectRoundTrip(std::vector<int32_t>{}, words({0}));
  expectRoundTrip(std::vector<int32_t>{1, -1}, words({2, 1, -1}));
  expectRoundTrip(std::vector<uint8_t>{}, words({0}));
  expectRoundTrip(std::vector<uint8_t>{1, 2, 3, 4, 5},
                  concat({words({5}), Bytes{1, 2, 3, 4, 5, 0, 0, 0}}));
}

TEST(CodecTest, ArrayReadResizesInPlace) {
  std::vector<int32_t> target = {9, 9, 9, 9};
  ASSERT_EQ(decode(words({2, 5, 6}), &target), STATUS_OK);
  EXPECT_EQ(target, (std::vector<int32_t>{5, 6}));
}

TEST(CodecTest, NullAndHostileArrayCountsFail) {
  std::vector<int32_t> ints;
  std::vector<uint8_t> bytes;
  std::vector<zeld::LppeBitString> records;
  EXPECT_EQ(decode(words({-1}), &ints), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(decode(words({-1}), &bytes), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(decode(words({-1}), &records), STATUS_UNEXPECTED_NULL);
  for (int32_t hostile : {std::numeric_limits<int32_t>::max(), 1 << 28, 3}) {
    SCOPED_TRACE(hostile);
    EXPECT_NE(decode(words({hostile, 0}), &ints), STATUS_OK);
    EXPECT_NE(decode(words({hostile}), &bytes), STATUS_OK);
    EXPECT_NE(decode(words({hostile, 1}), &records), STATUS_OK);
  }
  EXPECT_TRUE(ints.empty());
  EXPECT_TRUE(records.empty());
}

// The library's own allocators refuse what the data left cannot hold, also where a platform
// would ask them first.
TEST(CodecTest, AllocatorsBoundCountsByDataLeft) {
  ndk::ScopedAParcel parcel = parcelOf(words({0, 0}));  // 8 bytes left
  struct Case {
    int32_t count;
    bool ints, bytes, records;
  };
  const Case cases[] = {{0, true, true, true},    {2, true, true, true},
                        {3, false, true, false},  {8, false, true, false},
                        {9, false, false, false}, {-1, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<int32_t> ints;
    bindings::ArrayTarget<std::vector<int32_t>> intTarget{&ints, parcel.get()};
    int32_t* intBuffer = nullptr;
    EXPECT_EQ(bindings::int32VectorAllocator(&intTarget, c.count, &intBuffer), c.ints);

    std::vector<uint8_t> bytes;
    bindings::ArrayTarget<std::vector<uint8_t>> byteTarget{&bytes, parcel.get()};
    int8_t* byteBuffer = nullptr;
    EXPECT_EQ(bindings::byteVectorAllocator(&byteTarget, c.count, &byteBuffer), c.bytes);

    std::vector<zeld::LppeBitString> records;
    bindings::ArrayTarget<std::vector<zeld::LppeBitString>> recordTarget{&records, parcel.get()};
    EXPECT_EQ(bindings::recordVectorAllocator<zeld::LppeBitString>(&recordTarget, c.count),
              c.records);
  }
}

TEST(CodecTest, FixedByteArrayAcceptsOnlyItsSize) {
  using Mac = std::array<uint8_t, 6>;
  expectRoundTrip(Mac{1, 2, 3, 4, 5, 6}, concat({words({6}), Bytes{1, 2, 3, 4, 5, 6, 0, 0}}));
  expectRoundTrip(Mac{}, concat({words({6}), Bytes(8, 0)}));
  for (int32_t count : {5, 7, 0, -1}) {
    SCOPED_TRACE(count);
    Mac target{};
    EXPECT_NE(decode(concat({words({count}), Bytes(8, 0)}), &target), STATUS_OK);
  }
}

TEST(CodecTest, RecordsCarryTheNonNullMarker) {
  zeld::LppeBitString record;
  record.value1 = 3;
  const Bytes wire = encode(record);
  // marker, size, value1, value2 (empty string: length 0, terminator padded)
  EXPECT_EQ(wire, words({1, 16, 3, 0, 0}));

  zeld::LppeBitString back;
  EXPECT_EQ(decode(words({0, 16, 3, 0, 0}), &back), STATUS_UNEXPECTED_NULL);
  ASSERT_EQ(decode(words({2, 16, 3, 0, 0}), &back), STATUS_OK);  // any non-zero marker is present
  EXPECT_EQ(back, record);
}

TEST(CodecTest, RecordArrayElementsCarryMarkers) {
  std::vector<zeld::LppeBitString> records(2);
  records[1].value1 = 5;
  EXPECT_EQ(encode(records), words({2, 1, 16, 0, 0, 0, 1, 16, 5, 0, 0}));
  std::vector<zeld::LppeBitString> back;
  EXPECT_EQ(decode(words({2, 1, 16, 0, 0, 0, 0, 16, 5, 0, 0}), &back), STATUS_UNEXPECTED_NULL);
  expectRoundTrip(std::vector<zeld::LppeBitString>{}, words({0}));
}

}  // namespace
