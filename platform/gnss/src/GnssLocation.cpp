/*
 * Moves a location fix to and from a parcel, compares it and prints it. Each parcel direction
 * gives the envelope helpers one step per field, and the last step handles the nested
 * ElapsedRealtime, which brings its own envelope after a marker. Comparison uses a single tuple of
 * the fields and relies on the nested record's own operators, as printing relies on its toString.
 * The flags are carried as plain data: no code here checks them before it reads, writes, compares
 * or prints the fields they describe.
 */
#include <aidl/android/hardware/gnss/GnssLocation.h>

#include "record_envelope.h"
#include "record_text.h"

#include <tuple>

namespace aidl::android::hardware::gnss {

const char* GnssLocation::descriptor = "android.hardware.gnss.GnssLocation";

namespace {

// A record-typed field: the non-null marker, then the record's envelope.
[[nodiscard]] binder_status_t readNestedRecord(const AParcel* parcel, ElapsedRealtime* record) {
  // The marker is consumed before the record, so the parcel position is at the nested envelope
  // when readFromParcel starts.
  int32_t present = 0;
  if (binder_status_t status = AParcel_readInt32(parcel, &present); status != STATUS_OK) {
    return status;
  }
  // Any non-zero marker counts as present. Zero is an error because elapsedRealtime is held by
  // value and has no way to stand for null.
  if (present == 0) return STATUS_UNEXPECTED_NULL;
  // The nested record reads its own envelope, and its status becomes the status of this field's
  // step in the outer one.
  return record->readFromParcel(parcel);
}

[[nodiscard]] binder_status_t writeNestedRecord(AParcel* parcel, const ElapsedRealtime& record) {
  // The record always exists, so the marker is always 1. If writing it fails, the record itself is
  // not attempted.
  if (binder_status_t status = AParcel_writeInt32(parcel, 1); status != STATUS_OK) return status;
  return record.writeToParcel(parcel);
}

auto fieldsOf(const GnssLocation& l) {
  // References avoid copying the nested record, but l must outlive the tuple. A new field has to
  // be added here too, or both comparisons will ignore it.
  return std::tie(l.gnssLocationFlags, l.latitudeDegrees, l.longitudeDegrees, l.altitudeMeters,
                  l.speedMetersPerSec, l.bearingDegrees, l.horizontalAccuracyMeters,
                  l.verticalAccuracyMeters, l.speedAccuracyMetersPerSecond,
                  l.bearingAccuracyDegrees, l.timestampMillis, l.elapsedRealtime);
}

}  // namespace

binder_status_t GnssLocation::readFromParcel(const AParcel* parcel) {
  // The list order is the wire order and must match writeToParcel. Most fields are doubles, so two
  // swapped steps would still read without an error and just exchange their values. Members are
  // filled in place with no reset, so after a failure some may be new and others old.
  return internal::readEnvelope(
      parcel, {
                  [&] { return AParcel_readInt32(parcel, &gnssLocationFlags); },
                  [&] { return AParcel_readDouble(parcel, &latitudeDegrees); },
                  [&] { return AParcel_readDouble(parcel, &longitudeDegrees); },
                  [&] { return AParcel_readDouble(parcel, &altitudeMeters); },
                  [&] { return AParcel_readDouble(parcel, &speedMetersPerSec); },
                  [&] { return AParcel_readDouble(parcel, &bearingDegrees); },
                  [&] { return AParcel_readDouble(parcel, &horizontalAccuracyMeters); },
                  [&] { return AParcel_readDouble(parcel, &verticalAccuracyMeters); },
                  [&] { return AParcel_readDouble(parcel, &speedAccuracyMetersPerSecond); },
                  [&] { return AParcel_readDouble(parcel, &bearingAccuracyDegrees); },
                  [&] { return AParcel_readInt64(parcel, &timestampMillis); },
                  [&] { return readNestedRecord(parcel, &elapsedRealtime); },
              });
}

binder_status_t GnssLocation::writeToParcel(AParcel* parcel) const {
  // A new field belongs at the end, after elapsedRealtime, so that readers which know only the
  // present fields still find them at the same places.
  return internal::writeEnvelope(
      parcel, {
                  [&] { return AParcel_writeInt32(parcel, gnssLocationFlags); },
                  [&] { return AParcel_writeDouble(parcel, latitudeDegrees); },
                  [&] { return AParcel_writeDouble(parcel, longitudeDegrees); },
                  [&] { return AParcel_writeDouble(parcel, altitudeMeters); },
                  [&] { return AParcel_writeDouble(parcel, speedMetersPerSec); },
                  [&] { return AParcel_writeDouble(parcel, bearingDegrees); },
                  [&] { return AParcel_writeDouble(parcel, horizontalAccuracyMeters); },
                  [&] { return AParcel_writeDouble(parcel, verticalAccuracyMeters); },
                  [&] { return AParcel_writeDouble(parcel, speedAccuracyMetersPerSecond); },
                  [&] { return AParcel_writeDouble(parcel, bearingAccuracyDegrees); },
                  [&] { return AParcel_writeInt64(parcel, timestampMillis); },
                  [&] { return writeNestedRecord(parcel, elapsedRealtime); },
              });
}

bool GnssLocation::operator==(const GnssLocation& rhs) const {
  // Exact comparison of every field, the nested record included. A NaN in any double makes the fix
  // unequal even to itself.
  return fieldsOf(*this) == fieldsOf(rhs);
}

bool GnssLocation::operator<(const GnssLocation& rhs) const {
  // The order is field by field, not by time: flags first, then latitude and so on, with
  // timestampMillis reached only when all the fields before it tie. A fix with flags 1 at latitude
  // 50 sorts before one with flags 3 at latitude 10.
  return fieldsOf(*this) < fieldsOf(rhs);
}

std::string GnssLocation::toString() const {
  using internal::numberText;
  // All fields are printed, also those whose HAS_ bit is clear, so a 0 in the text may mean a
  // value that was never set.
  return "GnssLocation{gnssLocationFlags: " + numberText(gnssLocationFlags) +
         ", latitudeDegrees: " + numberText(latitudeDegrees) +
         ", longitudeDegrees: " + numberText(longitudeDegrees) +
         ", altitudeMeters: " + numberText(altitudeMeters) +
         ", speedMetersPerSec: " + numberText(speedMetersPerSec) +
         ", bearingDegrees: " + numberText(bearingDegrees) +
         ", horizontalAccuracyMeters: " + numberText(horizontalAccuracyMeters) +
         ", verticalAccuracyMeters: " + numberText(verticalAccuracyMeters) +
         ", speedAccuracyMetersPerSecond: " + numberText(speedAccuracyMetersPerSecond) +
         ", bearingAccuracyDegrees: " + numberText(bearingAccuracyDegrees) +
         ", timestampMillis: " + numberText(timestampMillis) +
         ", elapsedRealtime: " + elapsedRealtime.toString() + "}";
}

}  // namespace aidl::android::hardware::gnss
