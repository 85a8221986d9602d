// GnssLocation and ElapsedRealtime: layout, round trip, envelope compatibility, equality.

#include "parcel_test_util.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using aidl::android::hardware::gnss::ElapsedRealtime;
using aidl::android::hardware::gnss::GnssLocation;
using namespace parcel_test;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Copies the object representation of the double into an integer of the same size, which keeps to
// the aliasing rules and changes no bit. The expected bytes can then be built with le64: 1.0, for
// example, becomes 0x3ff0000000000000.
uint64_t bitsOf(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Every field gets a non-zero value and the nine doubles all differ, so a field that is dropped,
// left at its default or swapped with another shows up in the comparisons. Each call builds a
// fresh object, so a test may change its copy and still compare against a new one.
GnssLocation sampleLocation() {
  GnssLocation location;
  // These combine to the 0x83 expected on the wire. HAS_SPEED is left out although a speed is set
  // below: the flags don't decide what is written, and the layout test expects the speed in its
  // place all the same.
  location.gnssLocationFlags =
      GnssLocation::HAS_LAT_LONG | GnssLocation::HAS_ALTITUDE | GnssLocation::HAS_BEARING_ACCURACY;
  location.latitudeDegrees = 48.8584;
  location.longitudeDegrees = 2.2945;
  location.altitudeMeters = 35.5;
  location.speedMetersPerSec = 1.25;
  location.bearingDegrees = 270.0;
  location.horizontalAccuracyMeters = 3.0;
  location.verticalAccuracyMeters = 4.5;
  location.speedAccuracyMetersPerSecond = 0.5;
  location.bearingAccuracyDegrees = 10.0;
  location.timestampMillis = 1700000000123;
  location.elapsedRealtime.flags =
      ElapsedRealtime::HAS_TIMESTAMP_NS | ElapsedRealtime::HAS_TIME_UNCERTAINTY;
  location.elapsedRealtime.timestampNs = 987654321012;
  location.elapsedRealtime.timeUncertaintyNs = 1000.0;
  return location;
}

TEST(GnssLocation, ConstantsAndDescriptors) {
  EXPECT_EQ(GnssLocation::HAS_LAT_LONG, 0x01);
  EXPECT_EQ(GnssLocation::HAS_SPEED, 0x04);
  EXPECT_EQ(GnssLocation::HAS_BEARING_ACCURACY, 0x80);
  EXPECT_EQ(ElapsedRealtime::HAS_TIME_UNCERTAINTY, 2);
  EXPECT_STREQ(GnssLocation::descriptor, "android.hardware.gnss.GnssLocation");
  EXPECT_STREQ(ElapsedRealtime::descriptor, "android.hardware.gnss.ElapsedRealtime");
  EXPECT_EQ(GnssLocation(), GnssLocation());  // all fields default to zero
  EXPECT_EQ(GnssLocation().elapsedRealtime.timestampNs, 0);
}

TEST(GnssLocation, LayoutIsTheEnvelopeWithTheNestedRecordBehindItsMarker) {
  const GnssLocation location = sampleLocation();
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(location.writeToParcel(parcel.get()), STATUS_OK);

  // The nested record has a size word of its own that counts itself: 4 for the size, 4 for the
  // flags and two 8-byte values give 24. Its flags are 1 | 2 = 3.
  const Bytes nested = concat({le32(24), le32(3), le64(987654321012), le64(bitsOf(1000.0))});
  // Fields follow in declaration order with no names or tags, so a change of order breaks every
  // reader. The outer size counts its own word, the marker and the whole nested record.
  const Bytes expected = concat({
      le32(4 + 4 + 9 * 8 + 8 + 4 + 24),  // 116
      le32(0x83),
      le64(bitsOf(48.8584)),
      le64(bitsOf(2.2945)),
      le64(bitsOf(35.5)),
      le64(bitsOf(1.25)),
      le64(bitsOf(270.0)),
      le64(bitsOf(3.0)),
      le64(bitsOf(4.5)),
      le64(bitsOf(0.5)),
      le64(bitsOf(10.0)),
      le64(1700000000123),
      le32(1),
      nested,
  });
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(expected));

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  GnssLocation back;
  ASSERT_EQ(back.readFromParcel(parcel.get()), STATUS_OK);
  EXPECT_EQ(back, location);
  // The reader must stop exactly at the end of the envelope, as whatever follows in a parcel is
  // read from this position.
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 116);
}

TEST(GnssLocation, WritesAtThePositionInsideALargerParcel) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 1), STATUS_OK);  // e.g. a non-null marker
  ASSERT_EQ(sampleLocation().writeToParcel(parcel.get()), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 99), STATUS_OK);

  // The record starts at 4 here and ends at 4 + 116 = 120. A reader or writer that took the size
  // as an absolute position would miss the 99 stored there.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 4), STATUS_OK);
  GnssLocation back;
  ASSERT_EQ(back.readFromParcel(parcel.get()), STATUS_OK);
  EXPECT_EQ(back, sampleLocation());
  int32_t after;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &after), STATUS_OK);
  EXPECT_EQ(after, 99);
}

TEST(GnssLocation, AShorterRecordFromAnOlderWriterKeepsDefaults) {
  // Only the flags and the latitude: 4 + 4 + 8 bytes.
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(16), le32(1), le64(bitsOf(10.5)), le32(0x77)}));
  // Reading into an object that already has values tells a field left alone from one reset to
  // zero. The trailing 0x77 lies outside the 16 bytes; without the size check it would be taken as
  // the start of the longitude.
  GnssLocation back = sampleLocation();
  back.longitudeDegrees = 123.0;
  ASSERT_EQ(back.readFromParcel(parcel.get()), STATUS_OK);
  EXPECT_EQ(back.gnssLocationFlags, 1);
  EXPECT_EQ(back.latitudeDegrees, 10.5);
  EXPECT_EQ(back.longitudeDegrees, 123.0);  // not in the envelope: untouched
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 16);
}

TEST(GnssLocation, ALongerRecordFromANewerWriterIsSkippedToItsEnd) {
  ndk::ScopedAParcel written = newParcel();
  ASSERT_EQ(sampleLocation().writeToParcel(written.get()), STATUS_OK);
  Bytes wire = bytesOf(written.get());
  // Pretend a newer version appended an int64 field.
  const Bytes extra = le64(0x1122334455667788);
  wire.insert(wire.end(), extra.begin(), extra.end());
  const Bytes size = le32(static_cast<uint32_t>(wire.size()));
  // The size word grows from 116 to 124 to take in the extra field. It is computed before the
  // trailing 42 is appended, so that integer stays outside the record and must still be readable
  // afterwards.
  std::copy(size.begin(), size.end(), wire.begin());
  wire.insert(wire.end(), {0x2a, 0, 0, 0});

  ndk::ScopedAParcel parcel = parcelOf(wire);
  GnssLocation back;
  ASSERT_EQ(back.readFromParcel(parcel.get()), STATUS_OK);
  EXPECT_EQ(back, sampleLocation());
  int32_t after;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &after), STATUS_OK);
  EXPECT_EQ(after, 42);
}

TEST(GnssLocation, BadEnvelopesAndANullNestedRecordFail) {
  struct Case {
    const char* name;
    Bytes wire;
    binder_status_t expected;
  };
  ndk::ScopedAParcel written = newParcel();
  ASSERT_EQ(sampleLocation().writeToParcel(written.get()), STATUS_OK);
  Bytes nullNested = bytesOf(written.get());
  // The marker before the nested record sits 28 + 4 bytes before the end.
  const size_t marker = nullNested.size() - 28;
  // In the 116-byte record the marker starts at 88, after the size, the flags, nine doubles and
  // the timestamp (4 + 4 + 72 + 8). Clearing bytes 88 to 91 turns the 1 into a null marker, while
  // the outer size still matches the data.
  std::fill(nullNested.begin() + static_cast<ptrdiff_t>(marker),
            nullNested.begin() + static_cast<ptrdiff_t>(marker + 4), 0);

  // A size under 4 can't even cover its own word, and 0xffffffff reads as -1. The truncated case
  // promises 16 bytes but supplies 12, so the latitude finds only half of its 8 bytes.
  const Case cases[] = {
      {"sizeBelowFour", concat({le32(3), le32(0)}), STATUS_BAD_VALUE},
      {"negativeSize", le32(0xffffffff), STATUS_BAD_VALUE},
      {"noSize", {}, STATUS_NOT_ENOUGH_DATA},
      {"truncatedField", concat({le32(16), le32(1), le32(0)}), STATUS_NOT_ENOUGH_DATA},
      {"nullNestedRecord", nullNested, STATUS_UNEXPECTED_NULL},
  };
  for (const Case& c : cases) {
    ndk::ScopedAParcel parcel = parcelOf(c.wire);
    GnssLocation back;
    EXPECT_EQ(back.readFromParcel(parcel.get()), c.expected) << c.name;
  }

  // A size that would carry the position past INT32_MAX.
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(0), le32(0x7ffffffc), le32(0)}));
  // Starting at 4 matters: 4 + 0x7ffffffc is 0x80000000, one more than an int32_t can hold. From
  // position 0 the same size would not overflow.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 4), STATUS_OK);
  GnssLocation back;
  EXPECT_EQ(back.readFromParcel(parcel.get()), STATUS_BAD_VALUE);
}

TEST(GnssLocation, EqualityOrderingAndPrinting) {
  GnssLocation a = sampleLocation();
  GnssLocation b = sampleLocation();
  EXPECT_EQ(a, b);
  b.elapsedRealtime.timestampNs += 1;  // nested fields take part
  EXPECT_NE(a, b);
  // Only the nested timestamp differs, so the ordering has to compare the nested record as well
  // once the outer fields are equal.
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_THAT(a.toString(), HasSubstr("latitudeDegrees: 48.8584"));
  EXPECT_THAT(a.toString(), HasSubstr("ElapsedRealtime{flags: 3"));
}

}  // namespace
