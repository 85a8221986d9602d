// Arrays: layouts, null and negative counts, hostile counts, allocator refusals.

#include "parcel_test_util.h"

#include <android/binder_parcel.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace parcel_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A typed array target that records how its allocator was called.
template <typename T>
struct Target {
  // Disengaged for a null array but engaged with an empty vector for a zero count, so a test can
  // tell the two apart.
  std::optional<std::vector<T>> values;
  int calls = 0;
  // No test expects -100, so it marks an allocator that was never asked; -1 and 0 are both real
  // lengths to be asked for.
  int32_t askedLength = -100;
  bool accept = true;
  // Accepts the length but hands back no storage, which a read with elements to store must treat
  // like a refusal.
  bool giveNullBuffer = false;

  // The allocator callback for the typed array reads, with data pointing at the Target. The call
  // and its length are recorded first, so even a refusal leaves a trace. T cannot be bool, since
  // std::vector<bool> has no data().
  static bool allocate(void* data, int32_t length, T** buffer) {
    auto* self = static_cast<Target*>(data);
    ++self->calls;
    self->askedLength = length;
    if (!self->accept) return false;
    // A negative length announces a null array. Returning true accepts it, and the buffer is left
    // alone because nothing will be stored.
    if (length < 0) {
      self->values.reset();
      return true;
    }
    // For length 0 the vector is empty and its data() may be null, so a read must take a null
    // buffer as a failure only when there are elements.
    self->values.emplace(static_cast<size_t>(length));
    *buffer = self->giveNullBuffer ? nullptr : self->values->data();
    return true;
  }
};

// No alignment gap is inserted between items: the double's count sits at offset 24 and its eight
// bytes at 28, which is not a multiple of 8. Floating-point values are compared by their IEEE 754
// bits, 1.0 being 0x3ff0000000000000 and -2.0f being 0xc0000000.
TEST(ArrayLayout, NumbersArePackedAfterTheCount) {
  ndk::ScopedAParcel parcel = newParcel();
  const int32_t ints[] = {1, -1};
  const int64_t longs[] = {0x0102030405060708};
  const double doubles[] = {1.0};
  const float floats[] = {-2.0f};
  const uint32_t uints[] = {7};
  const uint64_t ulongs[] = {9};
  ASSERT_EQ(AParcel_writeInt32Array(parcel.get(), ints, 2), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt64Array(parcel.get(), longs, 1), STATUS_OK);
  ASSERT_EQ(AParcel_writeDoubleArray(parcel.get(), doubles, 1), STATUS_OK);
  ASSERT_EQ(AParcel_writeFloatArray(parcel.get(), floats, 1), STATUS_OK);
  ASSERT_EQ(AParcel_writeUint32Array(parcel.get(), uints, 1), STATUS_OK);
  ASSERT_EQ(AParcel_writeUint64Array(parcel.get(), ulongs, 1), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()),
              ElementsAreArray(concat({le32(2), le32(1), le32(0xffffffff),  //
                                       le32(1), le64(0x0102030405060708),   //
                                       le32(1), le64(0x3ff0000000000000),   //
                                       le32(1), le32(0xc0000000),           //
                                       le32(1), le32(7),                    //
                                       le32(1), le64(9)})));
}

// Byte elements are not widened to a word each, as a single written byte is. Six bytes get two
// zero bytes after the last one, so the array takes 4 + 8 = 12 bytes.
TEST(ArrayLayout, BytesArePackedAndPaddedAsAWhole) {
  ndk::ScopedAParcel parcel = newParcel();
  const int8_t bytes[] = {1, 2, 3, 4, 5, -1};
  ASSERT_EQ(AParcel_writeByteArray(parcel.get(), bytes, 6), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()),
              ElementsAreArray(concat({le32(6), {1, 2, 3, 4, 5, 0xff, 0, 0}})));

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  Target<int8_t> back;
  ASSERT_EQ(AParcel_readByteArray(parcel.get(), &back, Target<int8_t>::allocate), STATUS_OK);
  EXPECT_THAT(*back.values, ElementsAre(1, 2, 3, 4, 5, -1));
  // The read has to skip the padding too; stopping at 10 would leave the next item starting in the
  // middle of a word.
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 12);
}

// Two chars take 4 + 8 bytes and three bools 4 + 12, so the parcel is 28 bytes long. The char
// 0xffff has to be zero-extended; sign extension would give 0xffffffff.
TEST(ArrayLayout, CharsAndBoolsTakeFourBytesEach) {
  ndk::ScopedAParcel parcel = newParcel();
  const char16_t chars[] = {u'a', u'\xffff'};
  ASSERT_EQ(AParcel_writeCharArray(parcel.get(), chars, 2), STATUS_OK);
  const std::vector<bool> flags = {true, false, true};
  // std::vector<bool> packs its flags and has no bool array to point at, so the write fetches them
  // one at a time by index.
  auto getter = [](const void* data, size_t i) {
    return (*static_cast<const std::vector<bool>*>(data))[i];
  };
  ASSERT_EQ(AParcel_writeBoolArray(parcel.get(), &flags, 3, getter), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()),
              ElementsAreArray(concat({le32(2), le32('a'), le32(0xffff),  //
                                       le32(3), le32(1), le32(0), le32(1)})));

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  Target<char16_t> charsBack;
  ASSERT_EQ(AParcel_readCharArray(parcel.get(), &charsBack, Target<char16_t>::allocate), STATUS_OK);
  EXPECT_THAT(*charsBack.values, ElementsAre(u'a', u'\xffff'));

  std::vector<bool> flagsBack;
  // This allocator hands out no buffer. It only sizes the vector, which must happen before the
  // setter stores by index, and it refuses null because a plain vector cannot represent it.
  auto allocator = [](void* data, int32_t length) {
    if (length < 0) return false;
    static_cast<std::vector<bool>*>(data)->resize(static_cast<size_t>(length));
    return true;
  };
  auto setter = [](void* data, size_t i, bool value) {
    (*static_cast<std::vector<bool>*>(data))[i] = value;
  };
  ASSERT_EQ(AParcel_readBoolArray(parcel.get(), &flagsBack, allocator, setter), STATUS_OK);
  EXPECT_EQ(flagsBack, flags);
}

// Counts 0 and -1 are both legal with a null pointer and write nothing but the count word, yet
// they read back differently: the first as an empty array, the second as null.
TEST(ArrayLayout, EmptyAndNullArrays) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeInt32Array(parcel.get(), nullptr, 0), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32Array(parcel.get(), nullptr, -1), STATUS_OK);
  ASSERT_EQ(AParcel_writeByteArray(parcel.get(), nullptr, 0), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()),
              ElementsAreArray(concat({le32(0), le32(0xffffffff), le32(0)})));

  // A null pointer is refused once the count promises elements.
  EXPECT_EQ(AParcel_writeInt32Array(parcel.get(), nullptr, 2), STATUS_UNEXPECTED_NULL);
  const int32_t one[] = {1};
  EXPECT_EQ(AParcel_writeInt32Array(parcel.get(), one, -2), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 12);  // refused writes left nothing behind

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  Target<int32_t> empty;
  ASSERT_EQ(AParcel_readInt32Array(parcel.get(), &empty, Target<int32_t>::allocate), STATUS_OK);
  EXPECT_EQ(empty.askedLength, 0);  // asked even for no elements
  ASSERT_TRUE(empty.values.has_value());
  EXPECT_TRUE(empty.values->empty());

  // There is no rewind here: the first read consumed the count at offset 0, so this one starts at
  // the 0xffffffff at offset 4.
  Target<int32_t> null;
  ASSERT_EQ(AParcel_readInt32Array(parcel.get(), &null, Target<int32_t>::allocate), STATUS_OK);
  EXPECT_EQ(null.askedLength, -1);
  EXPECT_FALSE(null.values.has_value());
}

// The status of a refusal depends on the length that was asked. For -1 it means the caller cannot
// take a null array; for a real length it is reported as STATUS_NO_MEMORY.
TEST(ArrayRead, NullArrayRefusedIsUnexpectedNull) {
  ndk::ScopedAParcel parcel = parcelOf(le32(0xffffffff));
  Target<int64_t> refusing;
  refusing.accept = false;
  EXPECT_EQ(AParcel_readInt64Array(parcel.get(), &refusing, Target<int64_t>::allocate),
            STATUS_UNEXPECTED_NULL);
}

// 0xfffffffe is -2. Only -1 stands for null, so a lower count is malformed and is rejected before
// any caller code runs.
TEST(ArrayRead, NegativeCountIsBadValueWithoutAskingTheAllocator) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(0xfffffffe), le32(0)}));
  Target<int32_t> target;
  EXPECT_EQ(AParcel_readInt32Array(parcel.get(), &target, Target<int32_t>::allocate),
            STATUS_BAD_VALUE);
  EXPECT_EQ(target.calls, 0);
}

// The count of 1 is backed by the four bytes after it, so the read passes its size check and the
// outcome depends on the allocator alone.
TEST(ArrayRead, RefusalOrNullBufferIsNoMemory) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(5)}));
  Target<int32_t> refusing;
  refusing.accept = false;
  EXPECT_EQ(AParcel_readInt32Array(parcel.get(), &refusing, Target<int32_t>::allocate),
            STATUS_NO_MEMORY);

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  Target<int32_t> nullBuffer;
  nullBuffer.giveNullBuffer = true;
  EXPECT_EQ(AParcel_readInt32Array(parcel.get(), &nullBuffer, Target<int32_t>::allocate),
            STATUS_NO_MEMORY);
}

// A count that the rest of the parcel cannot hold never reaches the allocator: four bytes from a
// peer must not make us allocate gigabytes.
TEST(ArrayRead, HostileCountsAreRefusedBeforeTheAllocator) {
  const Bytes hugeCount = concat({le32(0x7fffffff), le32(1), le32(2)});
  // Three int32 elements need 12 bytes and 8 are left, so the count is too large by just one. As
  // int64 the same count would need 24.
  const Bytes oneTooMany = concat({le32(3), le32(1), le32(2)});

  for (const Bytes& wire : {hugeCount, oneTooMany}) {
    ndk::ScopedAParcel parcel = parcelOf(wire);
    Target<int32_t> ints;
    EXPECT_EQ(AParcel_readInt32Array(parcel.get(), &ints, Target<int32_t>::allocate),
              STATUS_NO_MEMORY);
    EXPECT_EQ(ints.calls, 0);
    // The reads below do not rewind, so they rely on a failed read leaving the position at the
    // count.
    EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);

    Target<int64_t> longs;
    EXPECT_EQ(AParcel_readInt64Array(parcel.get(), &longs, Target<int64_t>::allocate),
              STATUS_NO_MEMORY);
    EXPECT_EQ(longs.calls, 0);

    Target<char16_t> chars;
    EXPECT_EQ(AParcel_readCharArray(parcel.get(), &chars, Target<char16_t>::allocate),
              STATUS_NO_MEMORY);
    EXPECT_EQ(chars.calls, 0);

    int allocatorCalls = 0;
    // One counter serves the string, bool and parcelable reads below, so a call from any of them
    // shows in the final check even if the status happened to match.
    auto countingAllocator = [](void* data, int32_t) {
      ++*static_cast<int*>(data);
      return true;
    };
    auto noElement = [](const AParcel*, void*, size_t) -> binder_status_t { return STATUS_OK; };
    auto noString = [](void*, size_t, int32_t, char**) { return false; };
    auto noBool = [](void*, size_t, bool) {};
    EXPECT_EQ(AParcel_readStringArray(parcel.get(), &allocatorCalls, countingAllocator, noString),
              STATUS_NO_MEMORY);
    EXPECT_EQ(AParcel_readBoolArray(parcel.get(), &allocatorCalls, countingAllocator, noBool),
              STATUS_NO_MEMORY);
    if (wire == hugeCount) {
      // Parcelable elements may be as small as one byte, so only the huge count is refused.
      EXPECT_EQ(
          AParcel_readParcelableArray(parcel.get(), &allocatorCalls, countingAllocator, noElement),
          STATUS_NO_MEMORY);
    }
    EXPECT_EQ(allocatorCalls, 0);
  }
}

TEST(ArrayRead, ByteCountBoundIsTheBytesLeft) {
  // 5 bytes need 8 with padding; 7 bytes are left after the count: refused.
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(5), {1, 2, 3, 4}}));
  // Only four payload bytes follow the count of 5, so the read fails without asking for a buffer.
  Target<int8_t> target;
  EXPECT_EQ(AParcel_readByteArray(parcel.get(), &target, Target<int8_t>::allocate),
            STATUS_NO_MEMORY);
  EXPECT_EQ(target.calls, 0);
}

// ---- string arrays ------------------------------------------------------------------------------

using OptionalStrings = std::optional<std::vector<std::optional<std::string>>>;

// Receives the element count, or -1 for a null array. Each slot starts as nullopt, and
// stringElementAllocator fills it afterwards.
bool stringArrayAllocator(void* data, int32_t length) {
  auto* array = static_cast<OptionalStrings*>(data);
  if (length < 0) {
    array->reset();
    return true;
  }
  array->emplace(static_cast<size_t>(length));
  return true;
}

// Needs an array already engaged by stringArrayAllocator, since it dereferences the optional
// without a check. The length counts the terminating NUL, so the string is one byte longer than
// its text, and the reader writes straight into it.
bool stringElementAllocator(void* data, size_t index, int32_t length, char** buffer) {
  auto& element = (**static_cast<OptionalStrings*>(data))[index];
  if (length < 0) {
    element.reset();
    return true;
  }
  element.emplace(static_cast<size_t>(length), '\0');
  *buffer = element->data();
  return true;
}

// On the write side the length leaves out the terminator, and -1 with a null pointer marks a null
// element. The returned pointer borrows from the caller's strings, which must stay unchanged
// during the write.
const char* stringElementGetter(const void* data, size_t index, int32_t* length) {
  const auto& element = (**static_cast<const OptionalStrings*>(data))[index];
  if (!element) {
    *length = -1;
    return nullptr;
  }
  *length = static_cast<int32_t>(element->size());
  return element->data();
}

// A null element is a lone -1 length word. The four parts take 4 + 12 + 4 + 8 = 28 bytes.
TEST(StringArray, ElementsFollowTheCountAndNullElementsRoundTrip) {
  const OptionalStrings strings = std::vector<std::optional<std::string>>{"ab", std::nullopt, ""};
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeStringArray(parcel.get(), &strings, 3, stringElementGetter), STATUS_OK);
  EXPECT_THAT(
      bytesOf(parcel.get()),
      ElementsAreArray(concat({le32(3), string16(u"ab"), le32(0xffffffff), string16(u"")})));

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  OptionalStrings back;
  ASSERT_EQ(
      AParcel_readStringArray(parcel.get(), &back, stringArrayAllocator, stringElementAllocator),
      STATUS_OK);
  ASSERT_TRUE(back.has_value());
  ASSERT_EQ(back->size(), 3u);
  EXPECT_EQ((*back)[0], std::string("ab\0", 3));  // the element allocator got the terminator
  EXPECT_FALSE((*back)[1].has_value());
  EXPECT_EQ((*back)[2], std::string("\0", 1));
}

TEST(StringArray, NullElementRefusedIsUnexpectedNull) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(0xffffffff)}));
  OptionalStrings back;
  auto refuseNull = [](void* data, size_t index, int32_t length, char** buffer) {
    // The length test short-circuits, so a null element is refused without reaching the shared
    // allocator. One such refusal fails the whole read, although the array itself was accepted.
    return length >= 0 && stringElementAllocator(data, index, length, buffer);
  };
  EXPECT_EQ(AParcel_readStringArray(parcel.get(), &back, stringArrayAllocator, refuseNull),
            STATUS_UNEXPECTED_NULL);
}

// ---- parcelable arrays --------------------------------------------------------------------------

TEST(ParcelableArray, CountThenEachElementThroughTheCallbacks) {
  const std::vector<int32_t> elements = {10, 20};
  auto writer = [](AParcel* out, const void* data, size_t index) {
    return AParcel_writeInt32(out, (*static_cast<const std::vector<int32_t>*>(data))[index]);
  };
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeParcelableArray(parcel.get(), &elements, 2, writer), STATUS_OK);
  // With a count of -1 there are no elements to write, so the writer never gets to dereference the
  // null data.
  ASSERT_EQ(AParcel_writeParcelableArray(parcel.get(), nullptr, -1, writer), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()),
              ElementsAreArray(concat({le32(2), le32(10), le32(20), le32(0xffffffff)})));

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  std::vector<int32_t> back;
  auto allocator = [](void* data, int32_t length) {
    if (length < 0) return false;
    static_cast<std::vector<int32_t>*>(data)->resize(static_cast<size_t>(length));
    return true;
  };
  // Stores by index into the vector that the allocator has already resized; the element's own
  // layout is left to this callback.
  auto reader = [](const AParcel* in, void* data, size_t index) {
    return AParcel_readInt32(in, &(*static_cast<std::vector<int32_t>*>(data))[index]);
  };
  ASSERT_EQ(AParcel_readParcelableArray(parcel.get(), &back, allocator, reader), STATUS_OK);
  EXPECT_EQ(back, elements);
  EXPECT_EQ(AParcel_readParcelableArray(parcel.get(), &back, allocator, reader),
            STATUS_UNEXPECTED_NULL);  // the null array, refused by this allocator
}

// The callback's status is handed back unchanged. Index 0 succeeds and index 1 fails, so the
// counter stops at 2 and the third element is never requested.
TEST(ParcelableArray, TheFirstFailingElementEndsTheRead) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(3), le32(1), le32(2), le32(3)}));
  int reads = 0;
  auto allocator = [](void*, int32_t) { return true; };
  auto failSecond = [](const AParcel* in, void* data, size_t index) -> binder_status_t {
    ++*static_cast<int*>(data);
    int32_t value;
    if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
    return index == 1 ? STATUS_BAD_VALUE : STATUS_OK;
  };
  EXPECT_EQ(AParcel_readParcelableArray(parcel.get(), &reads, allocator, failSecond),
            STATUS_BAD_VALUE);
  EXPECT_EQ(reads, 2);
}

}  // namespace
