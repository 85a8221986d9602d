// Byte layout of primitives and strings, reads past the end, positions, raw copies.

#include "parcel_test_util.h"

#include <android/binder_parcel.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace parcel_test;
using namespace std::string_literals;
using ::testing::ElementsAreArray;

namespace {

// ---- primitives ---------------------------------------------------------------------------------

struct PrimitiveCase {
  // Becomes the suffix of the test name, so it must be unique within the suite and hold only
  // letters, digits and underscores.
  const char* name;
  std::function<binder_status_t(AParcel*)> write;
  // The content of the whole parcel, since each case writes a single item into a new one.
  Bytes expected;
};

class PrimitiveLayout : public ::testing::TestWithParam<PrimitiveCase> {};

// Comparing all the bytes catches missing padding as well as a wrong byte order. The position must
// end level with the size, so that a following write appends directly after this item.
TEST_P(PrimitiveLayout, WritesTheItemLittleEndianPaddedToFour) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(GetParam().write(parcel.get()), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(GetParam().expected));
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
}

// The expected bytes are the value's bits, lowest byte first: -2 is 0xfffffffe, 1.0f is 0x3f800000
// and -2.0 is 0xc000000000000000. The two narrow integer kinds widen differently: a byte of -1
// fills its word with 0xff, while the char 0xfffe gets two zero bytes on top.
INSTANTIATE_TEST_SUITE_P(
    AllKinds, PrimitiveLayout,
    ::testing::Values(
        PrimitiveCase{"int32",
                      [](AParcel* p) { return AParcel_writeInt32(p, -2); },
                      {0xfe, 0xff, 0xff, 0xff}},
        PrimitiveCase{"uint32",
                      [](AParcel* p) { return AParcel_writeUint32(p, 0x01020304u); },
                      {0x04, 0x03, 0x02, 0x01}},
        PrimitiveCase{"int64",
                      [](AParcel* p) { return AParcel_writeInt64(p, 0x0102030405060708); },
                      {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        PrimitiveCase{"uint64", [](AParcel* p) { return AParcel_writeUint64(p, ~0ull); },
                      Bytes(8, 0xff)},
        PrimitiveCase{"float",
                      [](AParcel* p) { return AParcel_writeFloat(p, 1.0f); },
                      {0x00, 0x00, 0x80, 0x3f}},
        PrimitiveCase{"double",
                      [](AParcel* p) { return AParcel_writeDouble(p, -2.0); },
                      {0, 0, 0, 0, 0, 0, 0x00, 0xc0}},
        PrimitiveCase{
            "boolTrue", [](AParcel* p) { return AParcel_writeBool(p, true); }, {1, 0, 0, 0}},
        PrimitiveCase{
            "boolFalse", [](AParcel* p) { return AParcel_writeBool(p, false); }, {0, 0, 0, 0}},
        PrimitiveCase{"byteSignExtended",
                      [](AParcel* p) { return AParcel_writeByte(p, -1); },
                      {0xff, 0xff, 0xff, 0xff}},
        PrimitiveCase{
            "bytePositive", [](AParcel* p) { return AParcel_writeByte(p, 0x7f); }, {0x7f, 0, 0, 0}},
        PrimitiveCase{"charZeroExtended",
                      [](AParcel* p) { return AParcel_writeChar(p, u'\xfffe'); },
                      {0xfe, 0xff, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each read consumes a full word and drops the upper bits without an error: 0x12345678 yields the
// char 0x5678, and 0x1234ff80 yields the byte 0x80, which is -128. A bool is not cut down to its
// lowest bit, or the word 2 would read as false.
TEST(PrimitiveRead, NarrowKindsTakeTheLowBitsOfTheirWord) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(0x12345678), le32(0x1234ff80), le32(2)}));
  char16_t c;
  ASSERT_EQ(AParcel_readChar(parcel.get(), &c), STATUS_OK);
  EXPECT_EQ(c, u'\x5678');
  int8_t b;
  ASSERT_EQ(AParcel_readByte(parcel.get(), &b), STATUS_OK);
  EXPECT_EQ(b, -128);
  bool flag;
  ASSERT_EQ(AParcel_readBool(parcel.get(), &flag), STATUS_OK);
  EXPECT_TRUE(flag);  // any non-zero word
}

// The layout carries no type tags, so the reads have to repeat the order of the writes exactly. A
// swapped pair would not be reported as an error but would produce wrong values.
TEST(PrimitiveRead, RoundTripsExtremeValues) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), std::numeric_limits<int32_t>::min()), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt64(parcel.get(), std::numeric_limits<int64_t>::min()), STATUS_OK);
  ASSERT_EQ(AParcel_writeDouble(parcel.get(), std::numeric_limits<double>::quiet_NaN()), STATUS_OK);
  ASSERT_EQ(AParcel_writeFloat(parcel.get(), -0.0f), STATUS_OK);
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);

  int32_t i32;
  int64_t i64;
  double d;
  float f;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &i32), STATUS_OK);
  ASSERT_EQ(AParcel_readInt64(parcel.get(), &i64), STATUS_OK);
  ASSERT_EQ(AParcel_readDouble(parcel.get(), &d), STATUS_OK);
  ASSERT_EQ(AParcel_readFloat(parcel.get(), &f), STATUS_OK);
  EXPECT_EQ(i32, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(i64, std::numeric_limits<int64_t>::min());
  // NaN compares unequal to itself, so equality cannot be used here. In the same way -0.0f equals
  // 0.0f, and only the sign bit shows that it survived.
  EXPECT_TRUE(std::isnan(d));
  EXPECT_TRUE(std::signbit(f));
}

// ---- reads past the end -------------------------------------------------------------------------

TEST(ReadPastEnd, FailsWithNotEnoughDataAndKeepsThePosition) {
  ndk::ScopedAParcel parcel = parcelOf(le32(7));  // 4 bytes: an int64 does not fit
  // The 99 is there to show that a failed read leaves the output variable untouched.
  int64_t wide = 99;
  EXPECT_EQ(AParcel_readInt64(parcel.get(), &wide), STATUS_NOT_ENOUGH_DATA);
  EXPECT_EQ(wide, 99);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);

  // The failed wide read consumed nothing, so the same four bytes can still be read as an int32.
  // The next read then fails at the end and stays at 4.
  int32_t value;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &value), STATUS_OK);
  EXPECT_EQ(AParcel_readInt32(parcel.get(), &value), STATUS_NOT_ENOUGH_DATA);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 4);
}

// At the largest int32 position, adding the four bytes of the item would overflow an int32_t, so
// the bounds check has to hold without relying on that sum. A negative position is refused when it
// is set, not at the next read.
TEST(ReadPastEnd, APositionBeyondTheDataReadsNothing) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(2)}));
  // As on a device, any non-negative position may be set; reads there fail.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), std::numeric_limits<int32_t>::max()), STATUS_OK);
  int32_t value;
  EXPECT_EQ(AParcel_readInt32(parcel.get(), &value), STATUS_NOT_ENOUGH_DATA);
  std::string text;
  EXPECT_EQ(readStdString(parcel.get(), &text), STATUS_NOT_ENOUGH_DATA);
  EXPECT_EQ(AParcel_setDataPosition(parcel.get(), -1), STATUS_BAD_VALUE);
}

// Moving the position to 8 in an empty parcel succeeds, and the write then brings the size to 12.
// The skipped bytes must be zero rather than leftover memory, because they become part of the
// content.
TEST(WritePosition, WritingPastTheEndZeroFillsTheGap) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 8), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 5), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(concat({le32(0), le32(0), le32(5)})));
}

// A write at position 4 replaces one word and moves the position to 8. It neither inserts nor
// truncates: the third word stays and the size remains 12.
TEST(WritePosition, OverwritingInTheMiddleKeepsTheRest) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(2), le32(3)}));
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 4), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 9), STATUS_OK);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 8);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(concat({le32(1), le32(9), le32(3)})));
}

// ---- strings ------------------------------------------------------------------------------------

struct StringCase {
  const char* name;
  std::string utf8;
  // The same text as utf8, in the form that goes on the wire. The stored length counts these
  // units, so a character outside the BMP counts as two.
  std::u16string utf16;
};

class StringLayout : public ::testing::TestWithParam<StringCase> {};

// The position check after the read proves that the terminator and the padding were consumed. For
// "ascii" that means ending at 16, although the text itself stops at 12.
TEST_P(StringLayout, IsLengthUnitsTerminatorPaddingAndReadsBack) {
  const StringCase& c = GetParam();
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(writeStdString(parcel.get(), c.utf8), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(string16(c.utf16)));

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  std::string back;
  ASSERT_EQ(readStdString(parcel.get(), &back), STATUS_OK);
  EXPECT_EQ(back, c.utf8);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
}

// Text with an embedded NUL needs an explicit length or the s suffix, since construction from a
// plain pointer would stop after "a". In "astral", U+1F30D becomes the pair 0xd83c 0xdf0d, so with
// the "!" the length word is 3 for two characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringLayout,
    ::testing::Values(StringCase{"empty", "", u""},          // 4 + 2 -> 8 bytes
                      StringCase{"oneUnit", "a", u"a"},      // 4 + 4 -> 8 bytes
                      StringCase{"ascii", "zeld", u"zeld"},  // 4 + 10 -> 16 bytes
                      StringCase{"twoByte", "\xc3\xa9t\xc3\xa9", u"\u00e9t\u00e9"},
                      StringCase{"threeByte", "\xe2\x82\xac", u"\u20ac"},
                      StringCase{"astral", "\xf0\x9f\x8c\x8d!", u"\U0001F30D!"},  // surrogates
                      StringCase{"embeddedNul", std::string("a\0b", 3), u"a\0b"s},
                      StringCase{"maxCodePoint", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the pair of a null pointer and -1 means null. A null pointer with a positive length is
// STATUS_BAD_VALUE here, whereas the int32 array write reports STATUS_UNEXPECTED_NULL for the same
// mismatch.
TEST(StringWrite, NullStringIsMinusOneAlone) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeString(parcel.get(), nullptr, -1), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(le32(0xffffffff)));
  EXPECT_EQ(AParcel_writeString(parcel.get(), nullptr, 3), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_writeString(parcel.get(), "abc", -2), STATUS_BAD_VALUE);
}

class InvalidUtf8 : public ::testing::TestWithParam<std::string> {};

// The leading 42 gives the refused write something to damage. The text has to be validated before
// its length word is stored, or the parcel would end up longer than four bytes.
TEST_P(InvalidUtf8, IsRefusedAndNothingIsWritten) {
  ndk::ScopedAParcel parcel = newParcel();
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 42), STATUS_OK);
  EXPECT_EQ(writeStdString(parcel.get(), GetParam()), STATUS_BAD_VALUE);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(le32(42)));
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 4);
}

// Some sequences have well-formed bit patterns but forbidden values: ed a0 80 would decode to
// U+D800, and f4 90 80 80 to U+110000, one past the last code point. In e2 28 a1 the second byte
// lacks the 10 prefix of a continuation byte.
INSTANTIATE_TEST_SUITE_P(Sequences, InvalidUtf8,
                         ::testing::Values("\x80",              // lone continuation
                                           "\xc0\xaf",          // overlong '/'
                                           "\xc1\xbf",          // overlong
                                           "\xe0\x80\xaf",      // overlong 3-byte
                                           "\xf0\x80\x80\xaf",  // overlong 4-byte
                                           "\xed\xa0\x80",      // encoded high surrogate
                                           "\xed\xbf\xbf",      // encoded low surrogate
                                           "\xf4\x90\x80\x80",  // above U+10FFFF
                                           "\xf5\x80\x80\x80",  // invalid lead
                                           "\xff",              // invalid byte
                                           "ab\xc3",            // truncated 2-byte
                                           "\xe2\x82",          // truncated 3-byte
                                           "\xf0\x9f\x8c",      // truncated 4-byte
                                           "\xe2\x28\xa1"));    // bad continuation

TEST(StringWrite, LengthLimitsTheBytesTaken) {
  ndk::ScopedAParcel parcel = newParcel();
  // Only the first two bytes count: the invalid tail is never looked at.
  ASSERT_EQ(AParcel_writeString(parcel.get(), "ab\xff", 2), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(string16(u"ab")));
}

// Readers with an allocator that records what it was asked.
struct RecordingString {
  std::string text;
  // A length that no test expects, so an allocator that was never called cannot look like one
  // asked for -1.
  int32_t askedLength = -100;
  int calls = 0;
  bool accept = true;
  bool giveNullBuffer = false;
};

// Records the call before deciding, so refusals are counted too. A null string is accepted without
// touching the buffer or the text.
bool recordingAllocator(void* data, int32_t length, char** buffer) {
  auto* target = static_cast<RecordingString*>(data);
  ++target->calls;
  target->askedLength = length;
  if (!target->accept) return false;
  if (length < 0) return true;
  // The filler is a visible character, so a byte that the read fails to write, the final NUL
  // included, shows up when the text is compared.
  target->text.assign(static_cast<size_t>(length), 'x');
  *buffer = target->giveNullBuffer ? nullptr : target->text.data();
  return true;
}

TEST(StringRead, NullStringAsksTheAllocatorWithMinusOne) {
  ndk::ScopedAParcel parcel = parcelOf(le32(0xffffffff));
  RecordingString accepting;
  EXPECT_EQ(AParcel_readString(parcel.get(), &accepting, recordingAllocator), STATUS_OK);
  EXPECT_EQ(accepting.askedLength, -1);

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  // The same refusal that gives STATUS_NO_MEMORY for real text becomes STATUS_UNEXPECTED_NULL
  // here, because the length asked was -1.
  RecordingString refusing;
  refusing.accept = false;
  EXPECT_EQ(AParcel_readString(parcel.get(), &refusing, recordingAllocator),
            STATUS_UNEXPECTED_NULL);
}

// The wire holds three UTF-16 units, but the allocator is asked for the converted size: 2 + 4
// bytes plus the NUL is 7. The conversion therefore has to be measured before the buffer is
// requested.
TEST(StringRead, AllocatorGetsUtf8LengthWithTerminator) {
  ndk::ScopedAParcel parcel = parcelOf(string16(u"\u00e9\U0001F30D"));  // 2 + 4 UTF-8 bytes
  RecordingString target;
  ASSERT_EQ(AParcel_readString(parcel.get(), &target, recordingAllocator), STATUS_OK);
  EXPECT_EQ(target.askedLength, 7);
  EXPECT_EQ(target.text, std::string("\xc3\xa9\xf0\x9f\x8c\x8d\0", 7));
}

TEST(StringRead, AllocatorRefusalOrNullBufferIsNoMemory) {
  ndk::ScopedAParcel parcel = parcelOf(string16(u"abc"));
  RecordingString refusing;
  refusing.accept = false;
  EXPECT_EQ(AParcel_readString(parcel.get(), &refusing, recordingAllocator), STATUS_NO_MEMORY);

  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  RecordingString nullBuffer;
  nullBuffer.giveNullBuffer = true;
  EXPECT_EQ(AParcel_readString(parcel.get(), &nullBuffer, recordingAllocator), STATUS_NO_MEMORY);
}

struct MalformedStringCase {
  const char* name;
  // The complete parcel content, from the length word onwards; it may be empty.
  Bytes wire;
  binder_status_t expected;
};

class MalformedString : public ::testing::TestWithParam<MalformedStringCase> {};

// The text has to be checked in full before a buffer is requested, so surrogate errors count among
// the failures that never reach the allocator. The position returns to 0 even when the length word
// was readable.
TEST_P(MalformedString, FailsBeforeTheAllocatorAndKeepsThePosition) {
  ndk::ScopedAParcel parcel = parcelOf(GetParam().wire);
  RecordingString target;
  EXPECT_EQ(AParcel_readString(parcel.get(), &target, recordingAllocator), GetParam().expected);
  EXPECT_EQ(target.calls, 0);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);
}

// "truncatedText" claims 5 units, which take 12 bytes with the terminator, while 4 follow. In
// "hugeLength" the byte count of 0x7fffffff units does not fit in an int32_t. In
// "missingTerminator" the unit after the single "a" is "b" instead of 0. In "highAtEnd" the high
// surrogate is followed by the terminator rather than a low one.
INSTANTIATE_TEST_SUITE_P(
    Wires, MalformedString,
    ::testing::Values(
        MalformedStringCase{"noLength", {}, STATUS_NOT_ENOUGH_DATA},
        MalformedStringCase{"lengthBelowMinusOne", le32(0xfffffffe), STATUS_BAD_VALUE},
        MalformedStringCase{"truncatedText", concat({le32(5), utf16(u"ab")}),
                            STATUS_NOT_ENOUGH_DATA},
        MalformedStringCase{"hugeLength", concat({le32(0x7fffffff), le32(0)}),
                            STATUS_NOT_ENOUGH_DATA},
        MalformedStringCase{"missingTerminator", concat({le32(1), utf16(u"ab")}), STATUS_BAD_VALUE},
        MalformedStringCase{"unpairedHigh", string16(u"a\xd800"), STATUS_BAD_VALUE},
        MalformedStringCase{"unpairedLow", string16(u"\xdc00z"), STATUS_BAD_VALUE},
        MalformedStringCase{"highAtEnd", string16(u"\xdbff"), STATUS_BAD_VALUE},
        MalformedStringCase{"reversedPair", string16(u"\xdc00\xd800"), STATUS_BAD_VALUE}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- raw copies ---------------------------------------------------------------------------------

TEST(RawCopy, MarshalChecksTheRange) {
  // The arguments are a start offset and a length, and both are checked against the 8 bytes
  // present: 4 + 5 is too long, and a start of 9 is refused even for zero bytes. With the largest
  // size_t, start plus 2 wraps round to 1, so comparing the plain sum would let it through.
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(2)}));
  uint8_t buffer[8] = {};
  EXPECT_EQ(AParcel_marshal(parcel.get(), buffer, 4, 4), STATUS_OK);
  EXPECT_THAT(Bytes(buffer, buffer + 4), ElementsAreArray(le32(2)));
  EXPECT_EQ(AParcel_marshal(parcel.get(), buffer, 4, 5), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_marshal(parcel.get(), buffer, 9, 0), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_marshal(parcel.get(), buffer, std::numeric_limits<size_t>::max(), 2),
            STATUS_BAD_VALUE);
}

TEST(RawCopy, UnmarshalReplacesContentAndRewinds) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(2), le32(3)}));
  const Bytes replacement = le32(77);
  ASSERT_EQ(AParcel_unmarshal(parcel.get(), replacement.data(), replacement.size()), STATUS_OK);
  // The size drops from 12 to 4, so the old content is discarded rather than overwritten at the
  // front.
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 4);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);
}

// The range is given by its own offsets, not by the source's position. The bytes land at the
// target's position, which is why that is moved to the end first; the copy then advances it from 4
// to 12.
TEST(RawCopy, AppendFromCopiesTheRangeAtThePosition) {
  ndk::ScopedAParcel from = parcelOf(concat({le32(1), le32(2), le32(3)}));
  ndk::ScopedAParcel to = parcelOf(le32(9));
  ASSERT_EQ(AParcel_setDataPosition(to.get(), 4), STATUS_OK);
  ASSERT_EQ(AParcel_appendFrom(from.get(), to.get(), 4, 8), STATUS_OK);
  EXPECT_THAT(bytesOf(to.get()), ElementsAreArray(concat({le32(9), le32(2), le32(3)})));
  EXPECT_EQ(AParcel_getDataPosition(to.get()), 12);

  // Bytes 8 to 16 would run past the source's 12, and a negative start is refused as well.
  EXPECT_EQ(AParcel_appendFrom(from.get(), to.get(), 8, 8), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_appendFrom(from.get(), to.get(), -1, 4), STATUS_BAD_VALUE);
}

// Source and target are the same storage, which has to grow from 8 to 16 bytes. The growth may
// move the data, so the copy must not read through a pointer taken before it.
TEST(RawCopy, AppendFromItselfIsSafe) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(2)}));
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 8), STATUS_OK);
  ASSERT_EQ(AParcel_appendFrom(parcel.get(), parcel.get(), 0, 8), STATUS_OK);
  EXPECT_THAT(bytesOf(parcel.get()),
              ElementsAreArray(concat({le32(1), le32(2), le32(1), le32(2)})));
}

// A reset empties the parcel but does not free it: the handle stays valid, and the ScopedAParcel
// still owns it.
TEST(RawCopy, ResetEmptiesTheParcel) {
  ndk::ScopedAParcel parcel = parcelOf(concat({le32(1), le32(2)}));
  ASSERT_EQ(AParcel_reset(parcel.get()), STATUS_OK);
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 0);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);
  AParcel_delete(nullptr);  // accepted
}

}  // namespace
