// AStatus semantics and the status header of replies.

#include "parcel_test_util.h"

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace parcel_test;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// Pins down how a status is built, queried and carried in a reply. The first tests take the
// numeric constants and the accessors of ndk::ScopedAStatus, where exception code, status_t and
// service-specific error are separate values. The StatusHeader tests compare the bytes of
// AParcel_writeStatusHeader with words put together by hand, and feed hand-made bytes to
// AParcel_readStatusHeader. roundTrip joins both directions: it writes, copies the bytes out,
// rewinds and reads back.
TEST(StatusConstants, HaveThePlatformValues) {
  // The cast gives the negative int32_t with the same bits, here -2147483648; the bare literal
  // would be a positive unsigned number.
  EXPECT_EQ(STATUS_UNKNOWN_ERROR, static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(STATUS_BAD_TYPE, static_cast<int32_t>(0x80000001u));
  EXPECT_EQ(STATUS_FAILED_TRANSACTION, static_cast<int32_t>(0x80000002u));
  EXPECT_EQ(STATUS_FDS_NOT_ALLOWED, static_cast<int32_t>(0x80000007u));
  EXPECT_EQ(STATUS_UNEXPECTED_NULL, static_cast<int32_t>(0x80000008u));
  // From here to STATUS_INVALID_OPERATION the values are negated Linux errno numbers, such as
  // -EPIPE (-32) for a dead object and -EINVAL (-22) for a bad value.
  EXPECT_EQ(STATUS_UNKNOWN_TRANSACTION, -74);
  EXPECT_EQ(STATUS_DEAD_OBJECT, -32);
  EXPECT_EQ(STATUS_NOT_ENOUGH_DATA, -61);
  EXPECT_EQ(STATUS_NO_MEMORY, -12);
  EXPECT_EQ(STATUS_BAD_VALUE, -22);
  EXPECT_EQ(STATUS_INVALID_OPERATION, -38);
  EXPECT_EQ(EX_TRANSACTION_FAILED, -129);
  EXPECT_EQ(EX_SERVICE_SPECIFIC, -8);
}

TEST(Status, OkAndFromStatusZeroAreOk) {
  // Status 0 is STATUS_OK, so fromStatus must not wrap it in EX_TRANSACTION_FAILED as it does with
  // an error.
  ndk::ScopedAStatus statuses[] = {ndk::ScopedAStatus::ok(), ndk::ScopedAStatus::fromStatus(0),
                                   ndk::ScopedAStatus::fromExceptionCode(EX_NONE)};
  for (const ndk::ScopedAStatus& status : statuses) {
    EXPECT_TRUE(status.isOk());
    EXPECT_EQ(status.getExceptionCode(), EX_NONE);
    EXPECT_EQ(status.getStatus(), STATUS_OK);
    EXPECT_EQ(status.getServiceSpecificError(), 0);
    EXPECT_STREQ(status.getMessage(), "");
  }
  EXPECT_FALSE(ndk::ScopedAStatus().isOk());  // holding no status is not ok
}

TEST(Status, FromStatusIsATransactionFailureCarryingTheCode) {
  ndk::ScopedAStatus status = ndk::ScopedAStatus::fromStatus(STATUS_UNKNOWN_TRANSACTION);
  EXPECT_FALSE(status.isOk());
  // A failing status_t has no exception of its own: it travels under EX_TRANSACTION_FAILED, and
  // getStatus gives the code back.
  EXPECT_EQ(status.getExceptionCode(), EX_TRANSACTION_FAILED);
  EXPECT_EQ(status.getStatus(), STATUS_UNKNOWN_TRANSACTION);
  EXPECT_EQ(status.getServiceSpecificError(), 0);
  // Codes outside the STATUS_* set are carried as an unknown error.
  EXPECT_EQ(ndk::ScopedAStatus::fromStatus(12345).getStatus(), STATUS_UNKNOWN_ERROR);
}

TEST(Status, ServiceSpecificErrorIsOnlyForItsException) {
  ndk::ScopedAStatus status = ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(7, "busy");
  EXPECT_EQ(status.getExceptionCode(), EX_SERVICE_SPECIFIC);
  EXPECT_EQ(status.getServiceSpecificError(), 7);
  // getStatus stays at STATUS_OK because the transaction itself did not fail, so code that checks
  // getStatus alone would miss the exception.
  EXPECT_EQ(status.getStatus(), STATUS_OK);
  EXPECT_STREQ(status.getMessage(), "busy");

  // Built without an error number, the service-specific value is 0 although the exception code
  // says there was an error.
  ndk::ScopedAStatus plain = ndk::ScopedAStatus::fromExceptionCode(EX_SERVICE_SPECIFIC);
  EXPECT_EQ(plain.getServiceSpecificError(), 0);
}

TEST(Status, ExceptionCodes) {
  ndk::ScopedAStatus status =
      ndk::ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_ARGUMENT, "bad id");
  EXPECT_EQ(status.getExceptionCode(), EX_ILLEGAL_ARGUMENT);
  EXPECT_EQ(status.getStatus(), STATUS_OK);
  EXPECT_STREQ(status.getMessage(), "bad id");

  // A bare EX_TRANSACTION_FAILED brings no status_t along, so getStatus falls back to the general
  // STATUS_FAILED_TRANSACTION.
  ndk::ScopedAStatus failed = ndk::ScopedAStatus::fromExceptionCode(EX_TRANSACTION_FAILED);
  EXPECT_EQ(failed.getStatus(), STATUS_FAILED_TRANSACTION);
  // -77 is not one of the EX_* codes and is folded into EX_TRANSACTION_FAILED instead of being
  // passed through.
  ndk::ScopedAStatus unknown = ndk::ScopedAStatus::fromExceptionCode(-77);
  EXPECT_EQ(unknown.getExceptionCode(), EX_TRANSACTION_FAILED);
  // A null message reads back as an empty string, so callers can use getMessage without a null
  // check here.
  EXPECT_STREQ(ndk::ScopedAStatus::fromExceptionCodeWithMessage(EX_SECURITY, nullptr).getMessage(),
               "");
}

TEST(Status, DescriptionNamesWhatHappened) {
  EXPECT_THAT(ndk::ScopedAStatus::ok().getDescription(), HasSubstr("No error"));
  std::string specific =
      ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(7, "busy").getDescription();
  EXPECT_THAT(specific, HasSubstr("EX_SERVICE_SPECIFIC"));
  EXPECT_THAT(specific, HasSubstr("7: busy"));
  // A status_t is named as the platform's statusToString names it, not as its C constant.
  const std::pair<binder_status_t, const char*> named[] = {
      {STATUS_DEAD_OBJECT, "Status(-129, EX_TRANSACTION_FAILED): 'DEAD_OBJECT: '"},
      {STATUS_UNKNOWN_TRANSACTION, "Status(-129, EX_TRANSACTION_FAILED): 'UNKNOWN_TRANSACTION: '"},
      {STATUS_BAD_VALUE, "Status(-129, EX_TRANSACTION_FAILED): 'BAD_VALUE: '"},
      {STATUS_FAILED_TRANSACTION, "Status(-129, EX_TRANSACTION_FAILED): 'FAILED_TRANSACTION: '"},
  };
  for (const auto& [status, description] : named) {
    // The whole text is compared, not a part of it; nothing follows the inner colon because
    // fromStatus takes no message.
    EXPECT_EQ(ndk::ScopedAStatus::fromStatus(status).getDescription(), description);
  }
  // Both functions must accept null and do nothing; the test passes if neither call crashes.
  AStatus_deleteDescription(nullptr);
  AStatus_delete(nullptr);
}

// ---- status header ------------------------------------------------------------------------------

ndk::ScopedAStatus roundTrip(const ndk::ScopedAStatus& status, Bytes* wire) {
  // The checks in this helper are EXPECT_*, since ASSERT_* returns without a value and does not
  // compile in a function that returns one.
  ndk::ScopedAParcel parcel = newParcel();
  EXPECT_EQ(AParcel_writeStatusHeader(parcel.get(), status.get()), STATUS_OK);
  *wire = bytesOf(parcel.get());
  // Writing leaves the position at the end of the data, so it has to go back to 0 before the
  // header can be read.
  EXPECT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  // Starts out holding no status and takes ownership of the one the reader stores through getR().
  ndk::ScopedAStatus back;
  EXPECT_EQ(AParcel_readStatusHeader(parcel.get(), back.getR()), STATUS_OK);
  // The reader must consume exactly what the writer produced, or the values after the header would
  // be read from the wrong offset.
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
  return back;
}

TEST(StatusHeader, OkIsASingleZero) {
  Bytes wire;
  ndk::ScopedAStatus back = roundTrip(ndk::ScopedAStatus::ok(), &wire);
  // Success takes four bytes: neither a message nor a trace size follows the zero.
  EXPECT_THAT(wire, ElementsAreArray(le32(0)));
  EXPECT_TRUE(back.isOk());
}

TEST(StatusHeader, ExceptionCarriesMessageAndEmptyStackTrace) {
  Bytes wire;
  ndk::ScopedAStatus back = roundTrip(
      ndk::ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_STATE, "h\xc3\xa9"), &wire);
  // The message changes its encoding on the way: the UTF-8 bytes c3 a9 are the single UTF-16 unit
  // 00e9 on the wire and turn into UTF-8 again when read. The last word is the size of the stack
  // trace, 0 for none.
  EXPECT_THAT(wire, ElementsAreArray(concat({le32(static_cast<uint32_t>(EX_ILLEGAL_STATE)),
                                             string16(u"h\u00e9"), le32(0)})));
  EXPECT_EQ(back.getExceptionCode(), EX_ILLEGAL_STATE);
  EXPECT_STREQ(back.getMessage(), "h\xc3\xa9");
}

TEST(StatusHeader, ExceptionWithoutMessageWritesAnEmptyString) {
  Bytes wire;
  ndk::ScopedAStatus back = roundTrip(ndk::ScopedAStatus::fromExceptionCode(EX_SECURITY), &wire);
  // A missing message still takes its place as a string of length 0, so the trace size is found
  // the same way with or without one.
  EXPECT_THAT(
      wire,
      ElementsAreArray(concat({le32(static_cast<uint32_t>(EX_SECURITY)), string16(u""), le32(0)})));
  EXPECT_EQ(back.getExceptionCode(), EX_SECURITY);
}

TEST(StatusHeader, ServiceSpecificErrorFollowsTheStackTraceHeader) {
  Bytes wire;
  ndk::ScopedAStatus back =
      roundTrip(ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(-5, "no fix"), &wire);
  // The error number comes last, after the trace size; -5 is written in two's complement as
  // 0xfffffffb.
  EXPECT_THAT(wire, ElementsAreArray(
                        concat({le32(static_cast<uint32_t>(EX_SERVICE_SPECIFIC)),
                                string16(u"no fix"), le32(0), le32(static_cast<uint32_t>(-5))})));
  EXPECT_EQ(back.getExceptionCode(), EX_SERVICE_SPECIFIC);
  EXPECT_EQ(back.getServiceSpecificError(), -5);
  EXPECT_STREQ(back.getMessage(), "no fix");
}

TEST(StatusHeader, TransactionFailureIsNotWrittenButReturned) {
  ndk::ScopedAParcel parcel = newParcel();
  ndk::ScopedAStatus failed = ndk::ScopedAStatus::fromStatus(STATUS_BAD_VALUE);
  // The writer hands the status_t back as its own result and leaves the parcel empty, so a caller
  // that ignores the result would send a reply without any header.
  EXPECT_EQ(AParcel_writeStatusHeader(parcel.get(), failed.get()), STATUS_BAD_VALUE);
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 0);
}

TEST(StatusHeader, ReaderSkipsAReplyHeaderAndAStackTrace) {
  // The word -128 announces a reply header. Its size counts the size word itself: 12 is 4 bytes of
  // size plus two filler words, and the real exception code comes next. The trace size works the
  // same way, 8 being its own word plus one filler.
  const Bytes wire = concat({le32(static_cast<uint32_t>(-128)), le32(12), le32(0xaaaaaaaa),
                             le32(0xbbbbbbbb),  // reply header, 12 bytes
                             le32(static_cast<uint32_t>(EX_NULL_POINTER)), string16(u"x"), le32(8),
                             le32(0xcccccccc),  // stack trace, 8 bytes
                             le32(42)});        // what follows the header
  ndk::ScopedAParcel parcel = parcelOf(wire);
  ndk::ScopedAStatus status;
  ASSERT_EQ(AParcel_readStatusHeader(parcel.get(), status.getR()), STATUS_OK);
  EXPECT_EQ(status.getExceptionCode(), EX_NULL_POINTER);
  EXPECT_STREQ(status.getMessage(), "x");
  int32_t next;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &next), STATUS_OK);
  // Getting 42 proves that both skips ended exactly on the first word after the header.
  EXPECT_EQ(next, 42);
}

TEST(StatusHeader, ParcelableExceptionSkipsItsBlob) {
  const Bytes wire = concat({le32(static_cast<uint32_t>(EX_PARCELABLE)), string16(u""), le32(0),
                             le32(12), le32(1), le32(2),  // blob of 12 bytes with its size
                             le32(42)});
  ndk::ScopedAParcel parcel = parcelOf(wire);
  ndk::ScopedAStatus status;
  ASSERT_EQ(AParcel_readStatusHeader(parcel.get(), status.getR()), STATUS_OK);
  EXPECT_EQ(status.getExceptionCode(), EX_PARCELABLE);
  int32_t next;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &next), STATUS_OK);
  // The blob's content is dropped, but its size has to be honoured for the position to land on
  // this word.
  EXPECT_EQ(next, 42);
}

TEST(StatusHeader, TruncatedOrMalformedHeadersFail) {
  const Bytes full =
      concat({le32(static_cast<uint32_t>(EX_SERVICE_SPECIFIC)), string16(u"m"), le32(0), le32(3)});
  // Every strict prefix of a well-formed header fails with the failing read's code.
  for (size_t size = 0; size < full.size(); size += 4) {
    // Takes the first 0, 4, 8 and so on bytes, up to one word short of the full header.
    ndk::ScopedAParcel parcel = parcelOf(Bytes(full.begin(), full.begin() + size));
    ndk::ScopedAStatus status;
    EXPECT_EQ(AParcel_readStatusHeader(parcel.get(), status.getR()), STATUS_NOT_ENOUGH_DATA)
        << size << " bytes";
    // A failed read leaves no status behind and puts the position back to the start, so nothing
    // counts as consumed.
    EXPECT_EQ(status.get(), nullptr);
    EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);
  }

  // A size of -4 would move the position backwards if it were applied.
  const Bytes negativeTrace = concat(
      {le32(static_cast<uint32_t>(EX_SECURITY)), string16(u""), le32(static_cast<uint32_t>(-4))});
  // 400 reaches far past the end of this data.
  const Bytes traceTooLong =
      concat({le32(static_cast<uint32_t>(EX_SECURITY)), string16(u""), le32(400)});
  // A size of 2 cannot be right, as the size word alone takes 4 bytes.
  const Bytes shortReplyHeader = concat({le32(static_cast<uint32_t>(-128)), le32(2), le32(0)});
  for (const Bytes& wire : {negativeTrace, traceTooLong, shortReplyHeader}) {
    ndk::ScopedAParcel parcel = parcelOf(wire);
    ndk::ScopedAStatus status;
    // A size that is present but impossible gives STATUS_BAD_VALUE, unlike the data that simply
    // ends in the loop above.
    EXPECT_EQ(AParcel_readStatusHeader(parcel.get(), status.getR()), STATUS_BAD_VALUE);
  }
}

}  // namespace
