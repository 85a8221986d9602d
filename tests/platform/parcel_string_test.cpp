// Strings across the word boundaries of the parcel's conversions: every length up to two words
// and a bit, with a non-ASCII character, an invalid sequence or an unpaired surrogate at each
// position, set against the plain per-character conversion.
#include "parcel_test_util.h"
#include "utf16_reference.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parcel_test;
using ::testing::ElementsAreArray;

// Feeds the parcel's string calls with systematically built text and uses utf16_reference as the
// judge of what is valid and what the result must be. Two tests start from UTF-8 and go through
// the writer, and the first of them also reads the result back. The other two lay out UTF-16 bytes
// by hand, so the reader is tested without the writer. In the refusal tests the parcel must also
// be left as it was.
constexpr size_t kLongest = 17;  // two 8-byte words and one byte more

// `length` ASCII bytes (all different, so a misplaced one shows) with `insert` at `at`.
std::string textWith(size_t length, size_t at, const std::string& insert) {
  std::string text;
  // With the longest length, 17, the letters run from 'a' to 'q', so the filler stays plain ASCII.
  for (size_t i = 0; i < length; ++i) {
    if (i == at) text += insert;
    text += static_cast<char>('a' + i);
  }
  // The loop ends before `i` reaches `length`, so an insert at the very end is added here. An `at`
  // beyond `length` would drop the insert.
  if (at == length) text += insert;
  return text;
}

// The UTF-16 counterpart of textWith: `length` capital letters from 'A' on, with `insert` before
// the unit at index `at`, or after the last one when `at` equals `length`.
std::u16string unitsWith(size_t length, size_t at, std::u16string_view insert) {
  std::u16string units;
  for (size_t i = 0; i < length; ++i) {
    if (i == at) units += insert;
    units += static_cast<char16_t>('A' + i);
  }
  if (at == length) units += insert;
  return units;
}

// A character of each width, and the ASCII edge on both sides.
const std::vector<std::string> kValidInserts = {"",
                                                "\x7f",
                                                "\xc2\x80",
                                                "\xc3\xa9",
                                                "\xdf\xbf",
                                                "\xe0\xa0\x80",
                                                "\xe2\x82\xac",
                                                "\xef\xbf\xbf",
                                                "\xf0\x9f\x8c\x8d",
                                                "\xf4\x8f\xbf\xbf"};

// Lengths 0 to 17 with `at` from 0 to `length` give 1 + 2 + ... + 18 = 171 texts for each insert.
// `length` counts only the filler, so the text is longer by the size of the insert.
TEST(StringConversion, EveryLengthWithACharacterOfEachWidthAtEachPositionMatchesThePlainForm) {
  for (const std::string& insert : kValidInserts) {
    for (size_t length = 0; length <= kLongest; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        const std::string text = textWith(length, at, insert);
        SCOPED_TRACE(::testing::Message() << "length " << length << ", insert at " << at << ", "
                                          << insert.size() << " bytes");
        const auto expected = utf16_reference::toUtf16(text);
        // Stops on a bad test input before `expected` is dereferenced below.
        ASSERT_TRUE(expected.has_value());
        ndk::ScopedAParcel parcel = newParcel();
        ASSERT_EQ(writeStdString(parcel.get(), text), STATUS_OK);
        // Compares the whole item and not just the characters. For "a" followed by "\xc3\xa9" that
        // is a length of 2, two units and a zero unit, 4 + 4 + 2 = 10 bytes, padded to 12.
        EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(string16(*expected)));
        AParcel_setDataPosition(parcel.get(), 0);
        std::string back;
        ASSERT_EQ(readStdString(parcel.get(), &back), STATUS_OK);
        EXPECT_EQ(back, text);
        // The read must also step over the zero unit and the padding, or the next item would be
        // read from the wrong place.
        EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
      }
    }
  }
}

// Sequences strict UTF-8 refuses: bad leads, a lone continuation, overlong forms, encoded
// surrogates, beyond U+10FFFF, and sequences cut short (by the end of the text or by ASCII).
const std::vector<std::string> kInvalidInserts = {"\xff",
                                                  "\xc0\x80",
                                                  "\xc1\xbf",
                                                  "\x80",
                                                  "\xe0\x9f\xbf",
                                                  "\xed\xa0\x80",
                                                  "\xed\xbf\xbf",
                                                  "\xf0\x8f\xbf\xbf",
                                                  "\xf4\x90\x80\x80",
                                                  "\xf5\x80\x80\x80",
                                                  "\xc3",
                                                  "\xe2\x82",
                                                  "\xf0\x9f\x8c"};

TEST(StringConversion, InvalidUtf8AtEachPositionIsRefusedAndNothingWritten) {
  for (const std::string& insert : kInvalidInserts) {
    for (size_t length = 0; length <= kLongest; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        // The filler after the insert is ASCII and never a continuation byte, so a sequence that
        // was cut short cannot be completed by the letters that follow it.
        const std::string text = textWith(length, at, insert);
        // The byte goes through uint8_t so that 0xff is printed as 255 where plain char is signed.
        SCOPED_TRACE(::testing::Message() << "length " << length << ", invalid at " << at
                                          << ", first byte " << int{uint8_t(insert[0])});
        ASSERT_FALSE(utf16_reference::toUtf16(text).has_value());
        ndk::ScopedAParcel parcel = newParcel();
        // Puts an item in front, so that the checks below can tell an untouched parcel from one
        // that was emptied or partly written: the 4 bytes and position 4 must both survive.
        ASSERT_EQ(AParcel_writeInt32(parcel.get(), 7), STATUS_OK);
        EXPECT_EQ(writeStdString(parcel.get(), text), STATUS_BAD_VALUE);
        EXPECT_THAT(bytesOf(parcel.get()), ElementsAreArray(le32(7)));
        EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 4);
      }
    }
  }
}

// Units whose low byte alone looks like ASCII, the ASCII edge, and every width of UTF-8.
const std::vector<std::u16string> kValidUnitInserts = {u"",       u"\u007f", u"\u0080",
                                                       u"\u0100", u"\u4141", u"\u07ff",
                                                       u"\u0800", u"\uffff", u"\U0001F30D"};

// The inserted unit moves through each place within a group of four units, which is 8 bytes. The
// last insert is a surrogate pair: at index 3 its halves are units 3 and 4, so the pair lies
// across the boundary between two groups.
TEST(StringConversion, EveryLengthOfUtf16WithAUnitOfEachKindAtEachPositionReadsAsThePlainForm) {
  for (const std::u16string& insert : kValidUnitInserts) {
    for (size_t length = 0; length <= kLongest; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        const std::u16string units = unitsWith(length, at, insert);
        // For the empty insert, insert[0] is the string's terminating zero, which may be read, so
        // the message shows 0.
        SCOPED_TRACE(::testing::Message() << "length " << length << ", insert at " << at
                                          << ", first unit " << unsigned{insert[0]});
        const auto expected = utf16_reference::toUtf8(units);
        ASSERT_TRUE(expected.has_value());
        ndk::ScopedAParcel parcel = parcelOf(string16(units));
        std::string back;
        ASSERT_EQ(readStdString(parcel.get(), &back), STATUS_OK);
        EXPECT_EQ(back, *expected);
      }
    }
  }
}

// Passed as the allocator's `data` pointer, to count how often the reader asks for a buffer.
struct RefusalTarget {
  int allocations = 0;
};
// Counts the request before refusing it, so even an attempt that comes to nothing shows up in the
// count.
bool countingAllocator(void* data, int32_t, char**) {
  ++static_cast<RefusalTarget*>(data)->allocations;
  return false;
}

TEST(StringConversion, AnUnpairedSurrogateAtEachPositionIsRefusedBeforeAnyAllocation) {
  const std::vector<std::u16string> unpaired = {u"\xd800", u"\xdbff", u"\xdc00", u"\xdfff",
                                                std::u16string{0xDC00, 0xD800}};
  for (const std::u16string& insert : unpaired) {
    for (size_t length = 0; length <= kLongest; ++length) {
      for (size_t at = 0; at <= length; ++at) {
        // The neighbours are capital letters, so a lone high surrogate never finds a low one
        // behind it.
        const std::u16string units = unitsWith(length, at, insert);
        SCOPED_TRACE(::testing::Message() << "length " << length << ", unpaired at " << at
                                          << ", unit " << unsigned{insert[0]});
        ASSERT_FALSE(utf16_reference::toUtf8(units).has_value());
        ndk::ScopedAParcel parcel = parcelOf(string16(units));
        // Made anew for each case, so the count checked below belongs to this one read.
        RefusalTarget target;
        EXPECT_EQ(AParcel_readString(parcel.get(), &target, countingAllocator), STATUS_BAD_VALUE);
        // Zero calls means that the units were checked to the end before a buffer was requested,
        // even when the bad one comes last.
        EXPECT_EQ(target.allocations, 0);
        EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);
      }
    }
  }
}

}  // namespace
