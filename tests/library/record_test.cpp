// The record envelope: sizes, versioning rules, refusals, and what records offer their users.
#include "support.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/LppeBitString.h>
#include <aidl/vendor/tavlo/hardware/zeld/NlpLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/WlanApLocationInfo.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>

namespace zeld = aidl::vendor::tavlo::hardware::zeld;
using zeld_test::Bytes;
using zeld_test::concat;
using zeld_test::envelope;
using zeld_test::parcelOf;
using zeld_test::wordAt;
using zeld_test::words;

namespace {

zeld::LppeBitString bitString(int32_t value1, std::string value2) {
  zeld::LppeBitString r;
  r.value1 = value1;
  r.value2 = std::move(value2);
  return r;
}

TEST(RecordTest, RoundTripAndSizeWordCountsItself) {
  zeld::NlpLocation location;
  location.value1 = -5;
  location.value2 = 48.1;
  location.value7 = 2.5f;
  location.value13 = 99;
  location.value14 = u'Z';
  const Bytes wire = envelope(location);
  EXPECT_EQ(wire.size(), 76u);
  EXPECT_EQ(wordAt(wire, 0), 76);

  ndk::ScopedAParcel parcel = parcelOf(wire);
  zeld::NlpLocation back;
  ASSERT_EQ(back.readFromParcel(parcel.get()), STATUS_OK);
  EXPECT_EQ(back, location);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 76);
}

// Readers of other versions: an envelope of 4 bytes has no fields, a shorter one some of them,
// a longer one a tail this reader skips.
TEST(RecordTest, EnvelopeSizeDecidesWhichFieldsAreRead) {
  struct Case {
    const char* name;
    Bytes wire;
    zeld::LppeBitString expected;
    int32_t endPosition;
  };
  const zeld::LppeBitString previous = bitString(7, "old");
  const Case cases[] = {
      {"no fields", words({4, 1, 2, 3}), previous, 4},
      {"first field only", words({8, 42, 0, 0}), bitString(42, "old"), 8},
      {"all fields", words({16, 42, 0, 0}), bitString(42, ""), 16},
      {"unknown tail skipped", words({24, 42, 0, 0, 77, 88}), bitString(42, ""), 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ndk::ScopedAParcel parcel = parcelOf(c.wire);
    zeld::LppeBitString record = previous;
    ASSERT_EQ(record.readFromParcel(parcel.get()), STATUS_OK);
    EXPECT_EQ(record, c.expected);
    EXPECT_EQ(AParcel_getDataPosition(parcel.get()), c.endPosition);
  }
}

zeld::NlpLocation fullNlp() {
  zeld::NlpLocation r;
  r.value1 = -5;
  r.value2 = 48.1;
  r.value3 = 11.5;
  r.value4 = -0.25;
  r.value5 = 1.5f;
  r.value6 = 2.5f;
  r.value7 = 3.5f;
  r.value8 = 8;
  r.value9 = 9;
  r.value10 = 10;
  r.value11 = 11;
  r.value12 = 12;
  r.value13 = 13;
  r.value14 = u'Z';
  return r;
}

// The first `count` fields of `full`, the rest of `previous`.
zeld::NlpLocation firstFields(const zeld::NlpLocation& full, const zeld::NlpLocation& previous,
                              int count) {
  zeld::NlpLocation r = previous;
  auto take = [&](auto member, int index) {
    if (index < count) r.*member = full.*member;
  };
  using N = zeld::NlpLocation;
  take(&N::value1, 0);
  take(&N::value2, 1);
  take(&N::value3, 2);
  take(&N::value4, 3);
  take(&N::value5, 4);
  take(&N::value6, 5);
  take(&N::value7, 6);
  take(&N::value8, 7);
  take(&N::value9, 8);
  take(&N::value10, 9);
  take(&N::value11, 10);
  take(&N::value12, 11);
  take(&N::value13, 12);
  take(&N::value14, 13);
  return r;
}

// A record of fixed-size fields only, after a word so that the envelope does not start at 0:
// a field is read when it starts before the envelope's end, even one the end cuts through, and
// the read ends at the envelope's end, even when that is behind the last field read.
TEST(RecordTest, EnvelopeEndingAmongFixedSizeFieldsReadsThoseStartingBeforeIt) {
  struct Case {
    const char* name;
    int32_t size;
    int fieldsRead;
  };
  const Case cases[] = {
      {"no fields", 4, 0},
      {"inside the first (8-byte) field", 8, 1},
      {"right after the first field", 12, 1},
      {"inside the second field", 13, 2},
      {"all but the last field", 72, 13},
      {"inside the last field", 73, 14},
      {"all fields", 76, 14},
      {"unknown tail skipped", 84, 14},
  };
  const zeld::NlpLocation full = fullNlp();
  const Bytes body = envelope(full);
  ASSERT_EQ(body.size(), 76u);
  zeld::NlpLocation previous;
  previous.value1 = 77;
  previous.value13 = -13;
  previous.value14 = u'p';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes wire = concat({words({99}), body, words({0, 0})});
    std::memcpy(wire.data() + 4, &c.size, 4);
    ndk::ScopedAParcel parcel = parcelOf(wire);
    AParcel_setDataPosition(parcel.get(), 4);
    zeld::NlpLocation record = previous;
    ASSERT_EQ(record.readFromParcel(parcel.get()), STATUS_OK);
    EXPECT_EQ(record, firstFields(full, previous, c.fieldsRead));
    EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 4 + c.size);
  }
}

// Fixed-size fields after a variable-size one (the nested record): the envelope's end is found
// from where the nested record ended.
TEST(RecordTest, EnvelopeEndingAmongFixedSizeFieldsAfterANestedRecord) {
  struct Case {
    const char* name;
    int32_t size;
    bool value6Read;
    bool value7Read;
  };
  // size, value1..3, marker, LppeBitString (16 bytes), then value5 at 36, value6 40, value7 44.
  const Case cases[] = {
      {"ends before value6", 40, false, false},
      {"ends inside value6", 42, true, false},
      {"ends after value6", 44, true, false},
      {"ends inside value7", 46, true, true},
  };
  zeld::WlanApLocationInfo full;
  full.value3 = 3;
  full.lppeBitString = bitString(24, "");
  full.value5 = true;
  full.value6 = 6;
  full.value7 = true;
  full.value8 = -60;
  const Bytes body = envelope(full);
  ASSERT_EQ(body.size(), 60u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes wire = body;
    std::memcpy(wire.data(), &c.size, 4);
    ndk::ScopedAParcel parcel = parcelOf(wire);
    zeld::WlanApLocationInfo record;
    ASSERT_EQ(record.readFromParcel(parcel.get()), STATUS_OK);
    EXPECT_EQ(record.lppeBitString, full.lppeBitString);
    EXPECT_TRUE(record.value5);
    EXPECT_EQ(record.value6, c.value6Read ? 6 : 0);
    EXPECT_EQ(record.value7, c.value7Read);
    EXPECT_EQ(record.value8, 0);
    EXPECT_EQ(AParcel_getDataPosition(parcel.get()), c.size);
  }
}

// The writer of a record of fixed-size fields patches its size and ends where the fields end,
// wherever the envelope starts.
TEST(RecordTest, FixedSizeRecordWrittenAfterOtherData) {
  ndk::ScopedAParcel parcel(AParcel_create());
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 99), STATUS_OK);
  ASSERT_EQ(fullNlp().writeToParcel(parcel.get()), STATUS_OK);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 80);
  const Bytes wire = zeld_test::bytesOf(parcel.get());
  ASSERT_EQ(wire.size(), 80u);
  EXPECT_EQ(wordAt(wire, 0), 99);
  EXPECT_EQ(wordAt(wire, 4), 76);
  EXPECT_EQ(Bytes(wire.begin() + 4, wire.end()), envelope(fullNlp()));
}

TEST(RecordTest, ImpossibleSizesAreRefused) {
  for (int32_t size : {3, 0, -1, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(size);
    ndk::ScopedAParcel parcel = parcelOf(words({size, 0, 0, 0}));
    zeld::LppeBitString record;
    EXPECT_EQ(record.readFromParcel(parcel.get()), STATUS_BAD_VALUE);
  }
  // A size that would carry the position past INT32_MAX.
  ndk::ScopedAParcel parcel = parcelOf(words({0, std::numeric_limits<int32_t>::max() - 2}));
  AParcel_setDataPosition(parcel.get(), 4);
  zeld::LppeBitString record;
  EXPECT_EQ(record.readFromParcel(parcel.get()), STATUS_BAD_VALUE);
}

TEST(RecordTest, NestedRecordNeedsItsMarker) {
  zeld::WlanApLocationInfo info;
  const Bytes wire = envelope(info);
  EXPECT_EQ(wire.size(), 60u);        // LppeBitString with an empty string inside
  const size_t markerOffset = 4 * 4;  // size, value1, value2, value3
  EXPECT_EQ(wordAt(wire, markerOffset), 1);

  Bytes nullNested = wire;
  nullNested[markerOffset] = 0;
  ndk::ScopedAParcel parcel = parcelOf(nullNested);
  EXPECT_EQ(info.readFromParcel(parcel.get()), STATUS_UNEXPECTED_NULL);
}

TEST(RecordTest, FailedFieldReadKeepsEarlierFields) {
  // value1 arrives, then the string claims to be null.
  ndk::ScopedAParcel parcel = parcelOf(words({12, 5, -1}));
  zeld::LppeBitString record = bitString(1, "kept");
  EXPECT_EQ(record.readFromParcel(parcel.get()), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(record, bitString(5, "kept"));
}

TEST(RecordTest, RecordsCompareAndPrint) {
  EXPECT_EQ(bitString(1, "a"), bitString(1, "a"));
  EXPECT_NE(bitString(1, "a"), bitString(1, "b"));
  EXPECT_EQ(bitString(3, "a\"b").toString(), "LppeBitString{value1: 3, value2: \"a\\\"b\"}");
  zeld::WlanApLocationInfo info;
  info.value2 = u'A';
  info.value6 = -1;
  EXPECT_EQ(info.toString(),
            "WlanApLocationInfo{value1: false, value2: 65, value3: 0, lppeBitString: "
            "LppeBitString{value1: 0, value2: \"\"}, value5: false, value6: -1, value7: false, "
            "value8: 0, value9: false, value10: 0}");
  EXPECT_STREQ(zeld::WlanApLocationInfo::descriptor,
               "vendor.tavlo.hardware.zeld.WlanApLocationInfo");
}

}  // namespace

namespace {

// Records order as generated records do: field by field in declaration order, the first unequal
// field deciding; a shorter string sorts first when it is a prefix.
TEST(RecordTest, ComparisonsGoFieldByFieldInOrder) {
  struct Case {
    zeld::LppeBitString a, b;
    bool less;
  };
  const Case cases[] = {
      {bitString(1, "z"), bitString(2, "a"), true},  // first field decides
      {bitString(2, "a"), bitString(1, "z"), false},
      {bitString(1, "a"), bitString(1, "b"), true},  // equal first field: the second decides
      {bitString(1, "ab"), bitString(1, "a"), false},
      {bitString(1, "a"), bitString(1, "a"), false},  // equal records
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.toString() + " vs " + c.b.toString());
    const bool equal = c.a == c.b;
    EXPECT_EQ(c.a < c.b, c.less);
    EXPECT_EQ(c.b > c.a, c.less);
    EXPECT_EQ(c.a <= c.b, c.less || equal);
    EXPECT_EQ(c.b >= c.a, c.less || equal);
    EXPECT_EQ(c.a != c.b, !equal);
  }
}

// The text of field `name` in a record's toString().
std::string fieldText(const std::string& text, const std::string& name) {
  const size_t start = text.find(name + ": ");
  if (start == std::string::npos) return "<no field " + name + ">";
  const size_t from = start + name.size() + 2;
  return text.substr(from, text.find_first_of(",}", from) - from);
}

// Our records and the platform's GnssLocation print a number in one form: the shortest text that
// reads back to the same value, a float as a float.
TEST(RecordTest, NumbersPrintInOneShortestFormAcrossPackages) {
  struct DoubleCase {
    double value;
    const char* text;
  };
  const DoubleCase doubles[] = {
      {0.1, "0.1"},
      {48.8584, "48.8584"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0 / 3, "0.3333333333333333"},
      {123456789.125, "123456789.125"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const DoubleCase& c : doubles) {
    zeld::NlpLocation ours;
    ours.value2 = c.value;
    aidl::android::hardware::gnss::GnssLocation platforms;
    platforms.latitudeDegrees = c.value;
    const std::string text = fieldText(ours.toString(), "value2");
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(fieldText(platforms.toString(), "latitudeDegrees"), text);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
  }

  struct FloatCase {
    float value;
    const char* text;
  };
  const FloatCase floats[] = {
      {0.1f, "0.1"}, {2.5f, "2.5"}, {1e-7f, "1e-07"}, {16777216.0f, "16777216"}};
  for (const FloatCase& c : floats) {
    zeld::NlpLocation ours;
    ours.value5 = c.value;
    const std::string text = fieldText(ours.toString(), "value5");
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
  }
}

}  // namespace
