// The ndk:: layer as device code uses it: comparisons, descriptor holders, status text, service
// names, and the C++ helper headers (parcel values, ParcelableHolder, enum ranges, text forms).

#include "binder_test_util.h"

#include <android/binder_enums.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel_utils.h>
#include <android/binder_parcelable_utils.h>
#include <android/binder_to_string.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

using namespace binder_test;

namespace {

// This primary template is the fallback. The specialization below is viable only if calling
// release() on an lvalue of T compiles; otherwise substitution fails silently and the answer is
// false. The defaulted second parameter must be void, since that is what std::void_t yields for
// the match.
template <typename T, typename = void>
struct hasRelease : std::false_type {};
template <typename T>
struct hasRelease<T, std::void_t<decltype(std::declval<T&>().release())>> : std::true_type {};

// A device's SpAIBinder never gives its reference away; code relying on it would not build there.
static_assert(!hasRelease<ndk::SpAIBinder>::value);

TEST(NdkLayer, BindersCompareWithRawPointersBothWays) {
  Counters counters;
  ndk::SpAIBinder a = newBinder(&counters);
  ndk::SpAIBinder none;
  AIBinder* raw = a.get();
  // Each comparison is written with the raw pointer on either side, because each operand order may
  // need its own operator. A missing one would already stop the compilation.
  EXPECT_TRUE(a == raw && raw == a && !(a != raw) && !(raw != a));
  EXPECT_TRUE(none == nullptr && nullptr == none && a != nullptr);
  EXPECT_TRUE(none < raw && raw > none && none <= raw && raw >= none && a <= raw && a >= raw);
  EXPECT_TRUE(none < a && a > none);
}

TEST(NdkLayer, FileDescriptorHoldersAreImplicitlyEmptyAndOrdered) {
  ndk::ScopedFileDescriptor empty = {};  // a device's default constructor is implicit
  EXPECT_EQ(empty.get(), -1);
  // dup returns the lowest free descriptor, so while the first copy stays open the second gets a
  // higher number. The assertion below checks this before the ordering is tested, and also stops
  // the test if both calls failed with -1.
  ndk::ScopedFileDescriptor low(dup(STDIN_FILENO));
  ndk::ScopedFileDescriptor high(dup(STDIN_FILENO));
  ASSERT_LT(low.get(), high.get());
  EXPECT_TRUE(low < high && low <= high && high > low && high >= low && low != high);
  EXPECT_TRUE(low == low && low <= low && low >= low);
}

TEST(NdkLayer, StatusesPrintTheirDescription) {
  std::ostringstream out;
  const ndk::ScopedAStatus status =
      ndk::ScopedAStatus::fromExceptionCodeWithMessage(EX_ILLEGAL_ARGUMENT, "no such fence");
  out << status;
  EXPECT_EQ(out.str(), status.getDescription());
  EXPECT_NE(out.str().find("no such fence"), std::string::npos);
}

struct INamed : public ndk::ICInterface {
  // makeServiceName builds on this static member and needs no object: the descriptor, a slash,
  // then the instance, which is "default" when none is given.
  static const char* descriptor;
};
const char* INamed::descriptor = "test.platform.INamed";
struct BnNamed : public ndk::BnCInterface<INamed> {
  // This override only makes the class complete. The test calls nothing but a static function, so
  // no binder is ever asked for.
  ndk::SpAIBinder createBinder() override { return ndk::SpAIBinder(); }
};

TEST(NdkLayer, ServiceNamesComeFromTheDescriptor) {
  EXPECT_EQ(BnNamed::makeServiceName(), "test.platform.INamed/default");
  EXPECT_EQ(BnNamed::makeServiceName("backup"), "test.platform.INamed/backup");
}

// ---- parcel values ------------------------------------------------------------------------------

enum class Mode : int8_t { kOff = 0, kOn = 5 };
// 70000 doesn't fit in 16 bits, so a round trip that narrowed the value would return something
// else.
enum class Level : int32_t { kLow = 1, kHigh = 70000 };

// Has by hand what the templates look for in a parcelable: the read and write methods, the
// descriptor and stability that the holder needs, and toString for the text form. It writes no
// size of its own, so reader and writer must agree exactly on the fields and their order.
struct Point {
  static constexpr const char* descriptor = "test.platform.Point";
  static constexpr ndk::parcelable_stability_t _aidl_stability = ndk::STABILITY_VINTF;
  int32_t x = 0;
  std::string label;
  // Stops at the first failure and returns its status, so a parcel may be left with x but no
  // label. The reader below likewise may have changed x when it fails on the label.
  binder_status_t writeToParcel(AParcel* out) const {
    if (binder_status_t s = ndk::AParcel_writeData(out, x); s != STATUS_OK) return s;
    return ndk::AParcel_writeData(out, label);
  }
  binder_status_t readFromParcel(const AParcel* in) {
    if (binder_status_t s = ndk::AParcel_readData(in, &x); s != STATUS_OK) return s;
    return ndk::AParcel_readData(in, &label);
  }
  bool operator==(const Point& o) const { return x == o.x && label == o.label; }
  std::string toString() const { return "Point{" + std::to_string(x) + ", " + label + "}"; }
};

// Writes the value to a new parcel, rewinds and reads it into a value-initialized T, which must
// therefore be default-constructible. The last check requires the reader to end at the data size,
// so a reader that consumes less than was written fails even if the value matches. The size is
// reported only when a pointer is given.
template <typename T>
T roundTrip(const T& value, int32_t* size = nullptr) {
  ndk::ScopedAParcel parcel(AParcel_create());
  EXPECT_EQ(ndk::AParcel_writeData(parcel.get(), value), STATUS_OK);
  if (size != nullptr) *size = AParcel_getDataSize(parcel.get());
  EXPECT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  T read{};
  EXPECT_EQ(ndk::AParcel_readData(parcel.get(), &read), STATUS_OK);
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), AParcel_getDataSize(parcel.get()));
  return read;
}

TEST(ParcelUtils, ValuesRoundTripInTheParcelLayout) {
  int32_t size = 0;
  EXPECT_EQ(roundTrip(true), true);
  EXPECT_EQ(roundTrip(int64_t{-5}, &size), -5);
  EXPECT_EQ(size, 8);
  EXPECT_EQ(roundTrip(Mode::kOn, &size), Mode::kOn);
  EXPECT_EQ(size, 4);  // a byte enum takes a byte's slot
  EXPECT_EQ(roundTrip(Level::kHigh), Level::kHigh);
  EXPECT_EQ(roundTrip(std::string("zeld")), "zeld");
  // An absent string must come back as absent. The vector further down includes an empty string,
  // which is a different value from null.
  EXPECT_EQ(roundTrip(std::optional<std::string>()), std::nullopt);
  // Each bool takes a full 4-byte slot: 4 for the count plus 2 * 4 gives 12.
  EXPECT_EQ(roundTrip(std::vector<bool>{true, false}, &size), (std::vector<bool>{true, false}));
  EXPECT_EQ(size, 12);
  // Bytes are packed, unlike bools: 4 for the count and 3 bytes padded to 4 give 8.
  EXPECT_EQ(roundTrip(std::vector<uint8_t>{1, 2, 3}, &size), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(size, 8);
  EXPECT_EQ(roundTrip(std::vector<std::string>{"a", ""}), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(roundTrip(std::optional<std::vector<int32_t>>()), std::nullopt);
  // The marker and x take 4 bytes each, and the label 8: a length word and the one character with
  // its terminator, padded to 4.
  EXPECT_EQ(roundTrip(Point{3, "p"}, &size), (Point{3, "p"}));
  EXPECT_EQ(size, 4 + 4 + 8);  // the non-null marker, then the fields
  EXPECT_EQ(roundTrip(std::vector<Point>{{1, "a"}}), (std::vector<Point>{{1, "a"}}));
  EXPECT_EQ(roundTrip(std::optional<Point>()), std::nullopt);
  EXPECT_EQ(roundTrip(std::unique_ptr<Point>()), nullptr);
}

TEST(ParcelUtils, RequiredValuesRefuseNullAndHostileCountsAreRefused) {
  ndk::ScopedAParcel parcel(AParcel_create());
  EXPECT_EQ(ndk::AParcel_writeRequiredStrongBinder(parcel.get(), ndk::SpAIBinder()),
            STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(ndk::AParcel_writeRequiredParcelFileDescriptor(parcel.get(), {}),
            STATUS_UNEXPECTED_NULL);
  // The reads below must follow the order of these writes: binder, Point, string, count. Each null
  // is refused by its read, yet the next read has to find its own value, so a refused null must
  // still be consumed.
  ASSERT_EQ(ndk::AParcel_writeNullableStrongBinder(parcel.get(), ndk::SpAIBinder()), STATUS_OK);
  ASSERT_EQ(ndk::AParcel_writeData(parcel.get(), std::optional<Point>()), STATUS_OK);
  ASSERT_EQ(ndk::AParcel_writeData(parcel.get(), std::optional<std::string>()), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 0x7fffffff), STATUS_OK);  // a count of Points
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  ndk::SpAIBinder binder;
  EXPECT_EQ(ndk::AParcel_readRequiredStrongBinder(parcel.get(), &binder), STATUS_UNEXPECTED_NULL);
  Point point;
  EXPECT_EQ(ndk::AParcel_readParcelable(parcel.get(), &point), STATUS_UNEXPECTED_NULL);
  std::string text;
  EXPECT_EQ(ndk::AParcel_readString(parcel.get(), &text), STATUS_UNEXPECTED_NULL);
  std::vector<Point> points;
  // The count claims 2147483647 elements with no data behind it. It has to be refused with a
  // status before the vector is sized to it.
  EXPECT_EQ(ndk::AParcel_readVector(parcel.get(), &points), STATUS_BAD_VALUE);
}

TEST(ParcelableHolder, HoldsAParcelableOfItsStabilityAndTravels) {
  ndk::AParcelableHolder holder(ndk::STABILITY_VINTF);
  std::optional<Point> read;
  // An empty holder is not an error: the call succeeds and leaves the optional without a value.
  ASSERT_EQ(holder.getParcelable(&read), STATUS_OK);
  EXPECT_EQ(read, std::nullopt);
  ASSERT_EQ(holder.setParcelable(Point{7, "ext"}), STATUS_OK);

  ndk::ScopedAParcel parcel(AParcel_create());
  ASSERT_EQ(holder.writeToParcel(parcel.get()), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(parcel.get(), 99), STATUS_OK);  // what follows stays readable
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  ndk::AParcelableHolder received(ndk::STABILITY_VINTF);
  ASSERT_EQ(received.readFromParcel(parcel.get()), STATUS_OK);
  int32_t after = 0;
  ASSERT_EQ(AParcel_readInt32(parcel.get(), &after), STATUS_OK);
  EXPECT_EQ(after, 99);
  EXPECT_TRUE(received == holder);
  // The copy is made before anything has been extracted from the received holder, so it must carry
  // the contents across in whatever state they arrived.
  const ndk::AParcelableHolder copy = received;
  ASSERT_EQ(copy.getParcelable(&read), STATUS_OK);
  EXPECT_EQ(read, (Point{7, "ext"}));

  // The same bytes were accepted above by a holder of VINTF stability, so the refusal here comes
  // from the difference in stability alone.
  ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
  ndk::AParcelableHolder local(ndk::STABILITY_LOCAL);
  EXPECT_EQ(local.readFromParcel(parcel.get()), STATUS_BAD_VALUE);
}

}  // namespace

namespace ndk::internal {
// The array supplies both the values and the order in which enum_range visits them. An explicit
// specialization must be declared before its first use, hence its place ahead of the tests, and a
// new enumerator has to be added here by hand to be visited.
template <>
constexpr inline std::array<Mode, 2> enum_values<Mode> = {Mode::kOff, Mode::kOn};
}  // namespace ndk::internal

namespace {

// Found through argument-dependent lookup because it shares a namespace with Level. Mode has no
// such function, so it is printed as its number, 5. Any value other than kLow gives "HIGH".
std::string toString(Level level) { return level == Level::kLow ? "LOW" : "HIGH"; }

TEST(Enums, RangeVisitsTheDeclaredValuesInOrder) {
  std::vector<Mode> seen;
  for (Mode mode : ndk::enum_range<Mode>()) seen.push_back(mode);
  EXPECT_EQ(seen, (std::vector<Mode>{Mode::kOff, Mode::kOn}));
}

TEST(ToString, ValuesHaveTheirTextForms) {
  using android::internal::ToString;
  EXPECT_EQ(ToString(true), "true");
  // An int8_t is a character type in C++, so it has to be widened before printing to give "-3" and
  // not a single character.
  EXPECT_EQ(ToString(int8_t{-3}), "-3");
  EXPECT_EQ(ToString(Mode::kOn), "5");
  EXPECT_EQ(ToString(Level::kLow), "LOW");
  EXPECT_EQ(ToString(std::vector<Point>{{1, "a"}, {2, "b"}}), "[Point{1, a}, Point{2, b}]");
  EXPECT_EQ(ToString(std::optional<std::string>()), "(null)");
  EXPECT_EQ(ToString(ndk::SpAIBinder()), "(null)");
}

}  // namespace
