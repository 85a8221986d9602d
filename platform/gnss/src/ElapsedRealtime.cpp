/*
 * Moves an elapsed-realtime record to and from a parcel, compares it and prints it. Reading and
 * writing hand the shared envelope helpers a list of per-field steps, while both comparisons go
 * through one tuple of the fields.
 */
#include <aidl/android/hardware/gnss/ElapsedRealtime.h>

#include "record_envelope.h"
#include "record_text.h"

#include <tuple>

namespace aidl::android::hardware::gnss {

const char* ElapsedRealtime::descriptor = "android.hardware.gnss.ElapsedRealtime";

binder_status_t ElapsedRealtime::readFromParcel(const AParcel* parcel) {
  // The steps must stay in the same order as in writeToParcel. They store straight into the
  // members and nothing is reset first, so a field whose step does not run keeps the value it had.
  return internal::readEnvelope(parcel,
                                {
                                    [&] { return AParcel_readInt32(parcel, &flags); },
                                    [&] { return AParcel_readInt64(parcel, &timestampNs); },
                                    [&] { return AParcel_readDouble(parcel, &timeUncertaintyNs); },
                                });
}

binder_status_t ElapsedRealtime::writeToParcel(AParcel* parcel) const {
  return internal::writeEnvelope(parcel,
                                 {
                                     [&] { return AParcel_writeInt32(parcel, flags); },
                                     [&] { return AParcel_writeInt64(parcel, timestampNs); },
                                     [&] { return AParcel_writeDouble(parcel, timeUncertaintyNs); },
                                 });
}

namespace {
auto fieldsOf(const ElapsedRealtime& r) {
  // The tuple holds references, so it must not outlive r.
  return std::tie(r.flags, r.timestampNs, r.timeUncertaintyNs);
}
}  // namespace

bool ElapsedRealtime::operator==(const ElapsedRealtime& rhs) const {
  // Doubles compare exactly, so a NaN uncertainty makes a record unequal even to itself.
  return fieldsOf(*this) == fieldsOf(rhs);
}

bool ElapsedRealtime::operator<(const ElapsedRealtime& rhs) const {
  // Flags decide first, then the timestamp: flags 1 at time 900 sorts before flags 3 at time 100.
  return fieldsOf(*this) < fieldsOf(rhs);
}

std::string ElapsedRealtime::toString() const {
  using internal::numberText;
  return "ElapsedRealtime{flags: " + numberText(flags) +
         ", timestampNs: " + numberText(timestampNs) +
         ", timeUncertaintyNs: " + numberText(timeUncertaintyNs) + "}";
}

}  // namespace aidl::android::hardware::gnss
