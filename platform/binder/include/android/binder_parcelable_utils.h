/*
 * Host stand-in for the binder NDK: ParcelableHolder, a field that carries a parcelable of a type
 * the record does not name (vendor extensions of a record), and parcelable stability.
 *
 * Layout of a holder in a parcel:
 *
 *   int32   stability of the holder (STABILITY_LOCAL 0, STABILITY_VINTF 1)
 *   int32   size in bytes of what follows (0: empty)
 *   bytes   the held parcelable: its descriptor as a string, then its writeToParcel
 */
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_parcel_utils.h>

#include <cstring>
#include <optional>
#include <string>

namespace ndk {

/* Where a parcelable may travel: within its partition, or across system and vendor. */
enum parcelable_stability_t : int32_t {
  STABILITY_LOCAL = 0,
  STABILITY_VINTF = 1,
};

/* Holds at most one parcelable, kept in its written form. Copies copy the bytes. */
class AParcelableHolder {
 public:
  AParcelableHolder() = delete;
  explicit AParcelableHolder(parcelable_stability_t stability)
      : mParcel(AParcel_create()), mStability(stability) {}
  AParcelableHolder(const AParcelableHolder& other)
      : mParcel(AParcel_create()), mStability(other.mStability) {
    copyFrom(other);
  }
  AParcelableHolder(AParcelableHolder&&) = default;
  AParcelableHolder& operator=(const AParcelableHolder& other) {
    if (this != &other) {
      mStability = other.mStability;
      copyFrom(other);
    }
    return *this;
  }
  AParcelableHolder& operator=(AParcelableHolder&&) = default;
  virtual ~AParcelableHolder() = default;

  [[nodiscard]] binder_status_t writeToParcel(AParcel* parcel) const {
    if (binder_status_t status = ::AParcel_writeInt32(parcel, static_cast<int32_t>(mStability));
        status != STATUS_OK) {
      return status;
    }
    const int32_t size = ::AParcel_getDataSize(mParcel.get());
    if (binder_status_t status = ::AParcel_writeInt32(parcel, size); status != STATUS_OK) {
      return status;
    }
    return ::AParcel_appendFrom(mParcel.get(), parcel, 0, size);
  }

  /* Another stability than this holder's: STATUS_BAD_VALUE. */
  [[nodiscard]] binder_status_t readFromParcel(const AParcel* parcel) {
    int32_t stability = 0;
    if (binder_status_t status = ::AParcel_readInt32(parcel, &stability); status != STATUS_OK) {
      return status;
    }
    if (stability != static_cast<int32_t>(mStability)) return STATUS_BAD_VALUE;
    int32_t size = 0;
    if (binder_status_t status = ::AParcel_readInt32(parcel, &size); status != STATUS_OK) {
      return status;
    }
    const int32_t start = ::AParcel_getDataPosition(parcel);
    if (size < 0 || size > ::AParcel_getDataSize(parcel) - start) return STATUS_BAD_VALUE;
    ::AParcel_reset(mParcel.get());
    if (binder_status_t status = ::AParcel_appendFrom(parcel, mParcel.get(), start, size);
        status != STATUS_OK) {
      return status;
    }
    return ::AParcel_setDataPosition(parcel, start + size);
  }

  /* Holds `p`. A parcelable less stable than the holder: STATUS_BAD_VALUE, nothing held. */
  template <typename T>
  [[nodiscard]] binder_status_t setParcelable(const T& p) {
    if (static_cast<int32_t>(T::_aidl_stability) < static_cast<int32_t>(mStability)) {
      return STATUS_BAD_VALUE;
    }
    ::AParcel_reset(mParcel.get());
    if (binder_status_t status = AParcel_writeString(mParcel.get(), std::string(T::descriptor));
        status != STATUS_OK) {
      return status;
    }
    return p.writeToParcel(mParcel.get());
  }

  /* The held parcelable as T: empty when nothing is held or it is of another type. */
  template <typename T>
  [[nodiscard]] binder_status_t getParcelable(std::optional<T>* ret) const {
    ret->reset();
    if (::AParcel_getDataSize(mParcel.get()) == 0) return STATUS_OK;
    ::AParcel_setDataPosition(mParcel.get(), 0);
    std::string descriptor;
    if (binder_status_t status = AParcel_readString(mParcel.get(), &descriptor);
        status != STATUS_OK) {
      return status;
    }
    if (descriptor != T::descriptor) return STATUS_OK;
    T value;
    if (binder_status_t status = value.readFromParcel(mParcel.get()); status != STATUS_OK) {
      return status;
    }
    *ret = std::move(value);
    return STATUS_OK;
  }

  void reset() { ::AParcel_reset(mParcel.get()); }

  parcelable_stability_t getStability() const { return mStability; }

  /* Holders compare by their bytes. */
  [[nodiscard]] bool operator==(const AParcelableHolder& rhs) const { return compare(rhs) == 0; }
  [[nodiscard]] bool operator!=(const AParcelableHolder& rhs) const { return compare(rhs) != 0; }
  [[nodiscard]] bool operator<(const AParcelableHolder& rhs) const { return compare(rhs) < 0; }
  [[nodiscard]] bool operator<=(const AParcelableHolder& rhs) const { return compare(rhs) <= 0; }
  [[nodiscard]] bool operator>(const AParcelableHolder& rhs) const { return compare(rhs) > 0; }
  [[nodiscard]] bool operator>=(const AParcelableHolder& rhs) const { return compare(rhs) >= 0; }

 private:
  void copyFrom(const AParcelableHolder& other) {
    ::AParcel_reset(mParcel.get());
    ::AParcel_appendFrom(other.mParcel.get(), mParcel.get(), 0,
                         ::AParcel_getDataSize(other.mParcel.get()));
  }

  std::string bytes() const {
    std::string out(static_cast<size_t>(::AParcel_getDataSize(mParcel.get())), '\0');
    // A holder with binders inside cannot be flattened; those compare by size alone.
    ::AParcel_marshal(mParcel.get(), reinterpret_cast<uint8_t*>(out.data()), 0, out.size());
    return out;
  }

  int compare(const AParcelableHolder& rhs) const { return bytes().compare(rhs.bytes()); }

  ScopedAParcel mParcel;
  parcelable_stability_t mStability;
};

}  // namespace ndk
