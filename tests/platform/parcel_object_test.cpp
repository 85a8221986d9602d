// Binder objects in parcels: the slot layout, the object table and what may be done with it.

#include "binder_test_util.h"
#include "parcel_internal.h"
#include "parcel_test_util.h"

#include <android/binder_host.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace parcel_test;
using namespace binder_test;
using ::testing::ElementsAreArray;

namespace {

// Checks that a binder written to a parcel becomes a 28-byte slot in the data plus an entry in a
// separate object table, which owns the reference. The BinderSlot tests go through the AParcel
// calls: they write, rewind, then read, overwrite, marshal or append, and use reference counts and
// destruction counters to see who still holds the object. The Adopt fixture instead hands the
// parcel raw bytes and a ready table and checks that the two must agree.
constexpr uint32_t kTypeBinder = 0x73622a85;  // 's','b','*',0x85
// Passed through le32, so the word lands in the data low byte first, as 85 2a 68 73.
constexpr uint32_t kTypeHandle = 0x73682a85;  // 's','h','*',0x85

// The 28 bytes of a slot whose object lives in the object table.
Bytes slot(uint32_t type, int32_t stability) {
  // The fields add up to 4 + 4 + 8 + 8 + 4 = 28 bytes; the type sits at offset 0 and the stability
  // at offset 24.
  return concat({le32(type), le32(0), le64(0), le64(0), le32(static_cast<uint32_t>(stability))});
}

// The raw bytes of a parcel that may hold objects (marshal refuses those).
Bytes rawBytesOf(const AParcel* parcel) {
  return Bytes(parcel->data(), parcel->data() + parcel->dataSize());
}

TEST(BinderSlot, NullBinderIsATypedSlotWithNoObject) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), nullptr), STATUS_OK);
  // bytesOf marshals the parcel, which works here only because a null binder adds nothing to the
  // table.
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(slot(kTypeBinder, 0)));
  EXPECT_EQ(AParcelHost_getObjectCount(parcel.get()), 0);

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  // Starts from a non-null value, so the null seen below must have been stored by the read.
  AIBinder* read = reinterpret_cast<AIBinder*>(0x1);
  ASSERT_EQ(AParcel_readStrongBinder(parcel.get(), &read), STATUS_OK);
  EXPECT_EQ(read, nullptr);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 28);
}

TEST(BinderSlot, LocalBinderTravelsInTheTableAndHoldsAReference) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  // Marked before the write, since the expected slot carries the stability, 0x3f, in its last
  // word.
  AIBinder_markVintfStability(binder.get());
  {
    ndk::ScopedAParcel parcel = newParcel();
    ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);
    // The bytes never carry the pointer.
    EXPECT_THAT(rawBytesOf(parcel.get()), ElementsAreArray(slot(kTypeBinder, 0x3f)));
    EXPECT_EQ(AParcelHost_getObjectCount(parcel.get()), 1);
    // One reference is held by `binder` and one by the parcel's table; the read below adds a third
    // for `read`.
    EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 2);

    ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
    ndk::SpAIBinder read;
    ASSERT_EQ(AParcel_readStrongBinder(parcel.get(), read.getR()), STATUS_OK);
    EXPECT_EQ(read.get(), binder.get());
    EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 3);
  }
  // Leaving the block destroys `read` and then the parcel, which gives back two references: 3 - 2
  // = 1.
  EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 1);
  EXPECT_EQ(counters.destroyed, 0);
}

TEST(BinderSlot, ParcelKeepsTheBinderAliveUntilItGoes) {
  Counters counters;
  ndk::ScopedAParcel parcel = newParcel();
  {
    ndk::SpAIBinder binder = newBinder(&counters);
    ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);
  }
  EXPECT_EQ(counters.destroyed, 0);
  // Deletes the parcel, whose table held the last reference, so the binder is destroyed at this
  // point and not earlier.
  parcel.set(nullptr);
  EXPECT_EQ(counters.destroyed, 1);
}

TEST(BinderSlot, BytesThatAreNoSlotReadAsBadType) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 1), STATUS_OK);
  // The int takes 0..4, so the slot lies at 4..32. From position 8 only 24 bytes remain, fewer
  // than a slot needs; from position 0 there are enough, but the type word read there is 1.
  ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);

  // Off by one item: the slot's tail, not a slot.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 8), STATUS_OK);
  AIBinder* read = nullptr;
  EXPECT_EQ(AParcel_readStrongBinder(parcel.get(), &read), STATUS_NOT_ENOUGH_DATA);
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  EXPECT_EQ(AParcel_readStrongBinder(parcel.get(), &read), STATUS_BAD_TYPE);
  // A failed read leaves the position where it was.
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);

  // A forged slot that claims an object the table does not have.
  ndk::ScopedAParcel forged =
      parcelOf(concat({le32(kTypeHandle), le32(0), le64(1), le64(0), le32(0)}));
  // The type word is valid this time, but parcelOf copies in bytes only, so the table is empty and
  // the value 1 in the slot cannot be turned into an object.
  EXPECT_EQ(AParcel_readStrongBinder(forged.get(), &read), STATUS_BAD_TYPE);
  ndk::ScopedAParcel forgedLocal =
      parcelOf(concat({le32(kTypeBinder), le32(0), le64(0), le64(0xdeadbeef), le32(0)}));
  EXPECT_EQ(AParcel_readStrongBinder(forgedLocal.get(), &read), STATUS_BAD_TYPE);
}

TEST(BinderSlot, OverwritingASlotDropsItsObject) {
  Counters counters;
  ndk::ScopedAParcel parcel = newParcel();
  {
    ndk::SpAIBinder binder = newBinder(&counters);
    ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);
  }
  // Offset 12 falls within the zero words of the slot at 0..28. Writing 0 there changes no byte,
  // so the object is dropped because of the range written, not because of the value.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 12), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 0), STATUS_OK);  // inside the slot
  EXPECT_EQ(AParcelHost_getObjectCount(parcel.get()), 0);
  EXPECT_EQ(counters.destroyed, 1);

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  AIBinder* read = nullptr;
  ASSERT_EQ(AParcel_readStrongBinder(parcel.get(), &read), STATUS_OK);
  EXPECT_EQ(read, nullptr);  // what is left is a null slot, never the old object
}

TEST(BinderSlot, SlotsMustBeAligned) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::ScopedAParcel parcel = newParcel();
  // Moves past the end of an empty parcel to an offset that is not a multiple of 4. The refused
  // write must not grow the data, not even by the 2 bytes skipped.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 2), STATUS_OK);
  EXPECT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 0);
}

TEST(BinderSlot, MarshalRefusesParcelsWithObjects) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeStrongBinder(parcel.get(), binder.get()), STATUS_OK);
  uint8_t buffer[28];
  // The buffer could hold the whole slot and only 4 bytes are asked for, so the refusal comes from
  // the object and not from a size.
  EXPECT_EQ(AParcel_marshal(parcel.get(), buffer, 0, 4), STATUS_INVALID_OPERATION);
}

TEST(BinderSlot, AppendFromCarriesTheObjectsInsideTheRange) {
  Counters first, second;
  ndk::SpAIBinder a = newBinder(&first);
  ndk::SpAIBinder b = newBinder(&second);
  ndk::ScopedAParcel from = newParcel();
  ASSERT_EQ(AParcel_writeStrongBinder(from.get(), a.get()), STATUS_OK);  // 0..28
  ASSERT_EQ(AParcel_writeInt32(from.get(), 5), STATUS_OK);               // 28..32
  ASSERT_EQ(AParcel_writeStrongBinder(from.get(), b.get()), STATUS_OK);  // 32..60

  ndk::ScopedAParcel to = newParcel();
  ASSERT_EQ(AParcel_writeInt32(to.get(), 9), STATUS_OK);
  // From inside the first slot to the end: only the second object comes along.
  ASSERT_EQ(AParcel_appendFrom(from.get(), to.get(), 4, 56), STATUS_OK);
  EXPECT_EQ(AParcelHost_getObjectCount(to.get()), 1);

  // The second slot moves from 32 to 32 - 4 + 4 = 32, so its table entry has to be shifted by the
  // start of the range and by the old size of the target.
  ASSERT_EQ(AParcel_setDataPosition(to.get(), 4 + 28), STATUS_OK);
  ndk::SpAIBinder read;
  ASSERT_EQ(AParcel_readStrongBinder(to.get(), read.getR()), STATUS_OK);
  EXPECT_EQ(read.get(), b.get());
}

// ---- the seam: parcels built from received bytes ------------------------------------------------

class Adopt : public ::testing::Test {
 protected:
  // Builds one entry per offset, all for the same binder and each with a reference of its own.
  std::vector<binder_host::ParcelObject> table(std::initializer_list<size_t> offsets) {
    std::vector<binder_host::ParcelObject> objects;
    for (size_t offset : offsets) {
      objects.push_back({offset, binder_host::StrongBinder::retain(binder.get())});
    }
    return objects;
  }

  // Declared before `binder`, which is given its address; members are destroyed in reverse order,
  // so the counters outlive the fixture's own reference.
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  // The slots start at 0 and 28, and the closing int fills 56..60.
  Bytes twoSlots = concat({slot(kTypeBinder, 3), slot(kTypeHandle, 3), le32(0)});  // 60 bytes
};

TEST_F(Adopt, AcceptsAWellFormedTable) {
  AParcel parcel;
  // The second slot has the handle type, yet both reads return the local binder: the object comes
  // from the table entry. The reads start without a rewind, so adopting leaves the position at 0.
  ASSERT_EQ(parcel.adopt(twoSlots, table({0, 28})), STATUS_OK);
  ndk::SpAIBinder first, second;
  ASSERT_EQ(AParcel_readStrongBinder(&parcel, first.getR()), STATUS_OK);
  ASSERT_EQ(AParcel_readStrongBinder(&parcel, second.getR()), STATUS_OK);
  EXPECT_EQ(first.get(), binder.get());
  EXPECT_EQ(second.get(), binder.get());
}

TEST_F(Adopt, RefusesMalformedTablesAndKeepsTheParcel) {
  AParcel parcel;
  // Existing content of 4 bytes, which shows below that a refused table replaces nothing.
  ASSERT_EQ(AParcel_writeInt32(&parcel, 7), STATUS_OK);
  // Only 0 and 28 are valid offsets in these 60 bytes. For example, 20 lies before the first
  // slot's end at 28, and 56 + 28 = 84 is past 60.
  const std::vector<std::vector<size_t>> bad = {
      {2},      // misaligned
      {0, 20},  // overlapping
      {28, 0},  // out of order
      {56},     // runs past the end
      {1000},   // outside the data
      {4},      // not on a slot (no binder type word there)
  };
  for (const std::vector<size_t>& offsets : bad) {
    std::vector<binder_host::ParcelObject> objects;
    for (size_t offset : offsets) {
      objects.push_back({offset, binder_host::StrongBinder::retain(binder.get())});
    }
    EXPECT_EQ(parcel.adopt(twoSlots, std::move(objects)), STATUS_BAD_VALUE)
        << "first offset " << offsets.front();
    EXPECT_EQ(AParcel_getDataSize(&parcel), 4);
  }
  std::vector<binder_host::ParcelObject> nullObject;
  // Offset 0 is a proper slot, so the missing object is the only reason left to refuse.
  nullObject.push_back({0, binder_host::StrongBinder()});
  EXPECT_EQ(parcel.adopt(twoSlots, std::move(nullObject)), STATUS_BAD_VALUE);
  EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 1);  // refused tables let go of theirs
}

}  // namespace
