/*
 * Host stand-in for the binder NDK: RAII holders for the C objects of the API (namespace ndk).
 *
 * Each holder owns at most one object and releases it when it is destroyed or given another.
 * SpAIBinder is copyable (a copy adds a strong reference) and, as on a device, never gives its
 * reference away: copy it, or take a new one with AIBinder_incStrong. The other holders are
 * move-only; release() hands their object to the caller.
 * getR() exposes the holder's slot for C functions that return an object through a pointer: it
 * does not release what the slot held, so use it on an empty holder.
 */
#pragma once

#include <android/binder_ibinder.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <unistd.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace ndk {

/* A strong reference to a binder (or none). */
class SpAIBinder {
 public:
  SpAIBinder() : mBinder(nullptr) {}
  SpAIBinder(std::nullptr_t) : SpAIBinder() {}  // NOLINT(google-explicit-constructor)

  /* Takes over the reference the caller holds on `binder`. */
  explicit SpAIBinder(AIBinder* binder) : mBinder(binder) {}

  SpAIBinder(const SpAIBinder& other) : mBinder(other.mBinder) {
    if (mBinder != nullptr) AIBinder_incStrong(mBinder);
  }
  SpAIBinder(SpAIBinder&& other) noexcept : mBinder(other.mBinder) { other.mBinder = nullptr; }
  SpAIBinder& operator=(const SpAIBinder& other) {
    if (this == &other) return *this;
    if (other.mBinder != nullptr) AIBinder_incStrong(other.mBinder);
    set(other.mBinder);
    return *this;
  }
  SpAIBinder& operator=(SpAIBinder&& other) noexcept {
    if (this == &other) return *this;
    set(other.mBinder);
    other.mBinder = nullptr;
    return *this;
  }
  ~SpAIBinder() { set(nullptr); }

  /* The binder, still owned by this holder. */
  AIBinder* get() const { return mBinder; }

  /* Drops the current reference and takes over the caller's reference on `binder`. */
  void set(AIBinder* binder) {
    AIBinder* old = mBinder;
    mBinder = binder;
    if (old != nullptr) AIBinder_decStrong(old);
  }

  /* The slot, for functions that return a new reference through AIBinder**. */
  AIBinder** getR() { return &mBinder; }

 private:
  AIBinder* mBinder;
};

/* Binders compare by identity, with each other and with raw AIBinder* on either side. */
#define NDK_SP_AIBINDER_COMPARE(op)                                                                \
  inline bool operator op(const SpAIBinder& lhs, const SpAIBinder& rhs) {                          \
    return lhs.get() op rhs.get();                                                                 \
  }                                                                                                \
  inline bool operator op(const SpAIBinder& lhs, const AIBinder* rhs) { return lhs.get() op rhs; } \
  inline bool operator op(const AIBinder* lhs, const SpAIBinder& rhs) { return lhs op rhs.get(); }
NDK_SP_AIBINDER_COMPARE(==)
NDK_SP_AIBINDER_COMPARE(!=)
NDK_SP_AIBINDER_COMPARE(<)
NDK_SP_AIBINDER_COMPARE(<=)
NDK_SP_AIBINDER_COMPARE(>)
NDK_SP_AIBINDER_COMPARE(>=)
#undef NDK_SP_AIBINDER_COMPARE

namespace impl {

/* Owner of one C object of type T, released with Destroy; DEFAULT means "none". */
template <typename T, void (*Destroy)(T), T DEFAULT>
class ScopedAResource {
 public:
  explicit ScopedAResource(T t = DEFAULT) : mT(t) {}
  ~ScopedAResource() { reset(DEFAULT); }

  ScopedAResource(const ScopedAResource&) = delete;
  ScopedAResource& operator=(const ScopedAResource&) = delete;
  ScopedAResource(ScopedAResource&& other) noexcept : mT(other.release()) {}
  ScopedAResource& operator=(ScopedAResource&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  /* The object, still owned by this holder. */
  T get() const { return mT; }

  /* The slot, for functions that return a new object through a pointer. */
  T* getR() { return &mT; }

  /* Releases the current object and takes ownership of `t`. */
  void set(T t) { reset(t); }

  /* Gives up ownership: the caller now owns the object. */
  [[nodiscard]] T release() {
    T t = mT;
    mT = DEFAULT;
    return t;
  }

 private:
  void reset(T t) {
    T old = mT;
    mT = t;
    if (old != DEFAULT) Destroy(old);
  }

  T mT;
};

inline void closeFileDescriptor(int fd) { ::close(fd); }

}  // namespace impl

/* An owned parcel. */
class ScopedAParcel : public impl::ScopedAResource<AParcel*, AParcel_delete, nullptr> {
 public:
  explicit ScopedAParcel(AParcel* a = nullptr) : ScopedAResource(a) {}
  ScopedAParcel(ScopedAParcel&&) = default;
  ScopedAParcel& operator=(ScopedAParcel&&) = default;
};

/* An owned status. A holder with no status is not ok. */
class [[nodiscard]] ScopedAStatus
    : public impl::ScopedAResource<AStatus*, AStatus_delete, nullptr> {
 public:
  explicit ScopedAStatus(AStatus* a = nullptr) : ScopedAResource(a) {}
  ScopedAStatus(ScopedAStatus&&) = default;
  ScopedAStatus& operator=(ScopedAStatus&&) = default;

  bool isOk() const { return get() != nullptr && AStatus_isOk(get()); }
  binder_exception_t getExceptionCode() const { return AStatus_getExceptionCode(get()); }
  int32_t getServiceSpecificError() const { return AStatus_getServiceSpecificError(get()); }
  binder_status_t getStatus() const { return AStatus_getStatus(get()); }
  const char* getMessage() const { return AStatus_getMessage(get()); }

  [[nodiscard]] std::string getDescription() const {
    const char* description = AStatus_getDescription(get());
    std::string text = description != nullptr ? description : "";
    AStatus_deleteDescription(description);
    return text;
  }

  static ScopedAStatus ok() { return ScopedAStatus(AStatus_newOk()); }
  static ScopedAStatus fromStatus(binder_status_t status) {
    return ScopedAStatus(AStatus_fromStatus(status));
  }
  static ScopedAStatus fromExceptionCode(binder_exception_t exception) {
    return ScopedAStatus(AStatus_fromExceptionCode(exception));
  }
  static ScopedAStatus fromExceptionCodeWithMessage(binder_exception_t exception,
                                                    const char* message) {
    return ScopedAStatus(AStatus_fromExceptionCodeWithMessage(exception, message));
  }
  static ScopedAStatus fromServiceSpecificError(int32_t serviceSpecific) {
    return ScopedAStatus(AStatus_fromServiceSpecificError(serviceSpecific));
  }
  static ScopedAStatus fromServiceSpecificErrorWithMessage(int32_t serviceSpecific,
                                                           const char* message) {
    return ScopedAStatus(AStatus_fromServiceSpecificErrorWithMessage(serviceSpecific, message));
  }
};

/* An owned death recipient. */
class ScopedAIBinder_DeathRecipient
    : public impl::ScopedAResource<AIBinder_DeathRecipient*, AIBinder_DeathRecipient_delete,
                                   nullptr> {
 public:
  explicit ScopedAIBinder_DeathRecipient(AIBinder_DeathRecipient* a = nullptr)
      : ScopedAResource(a) {}
  ScopedAIBinder_DeathRecipient(ScopedAIBinder_DeathRecipient&&) = default;
  ScopedAIBinder_DeathRecipient& operator=(ScopedAIBinder_DeathRecipient&&) = default;
};

/* An owned weak binder reference. */
class ScopedAIBinder_Weak
    : public impl::ScopedAResource<AIBinder_Weak*, AIBinder_Weak_delete, nullptr> {
 public:
  explicit ScopedAIBinder_Weak(AIBinder_Weak* a = nullptr) : ScopedAResource(a) {}
  ScopedAIBinder_Weak(ScopedAIBinder_Weak&&) = default;
  ScopedAIBinder_Weak& operator=(ScopedAIBinder_Weak&&) = default;

  /* A strong reference to the binder, empty once it is gone. */
  [[nodiscard]] SpAIBinder promote() const { return SpAIBinder(AIBinder_Weak_promote(get())); }
};

/* An owned file descriptor (-1: none). */
class ScopedFileDescriptor : public impl::ScopedAResource<int, impl::closeFileDescriptor, -1> {
 public:
  ScopedFileDescriptor() : ScopedFileDescriptor(-1) {}
  explicit ScopedFileDescriptor(int a) : ScopedAResource(a) {}
  ScopedFileDescriptor(ScopedFileDescriptor&&) = default;
  ScopedFileDescriptor& operator=(ScopedFileDescriptor&&) = default;

  /* A new holder with a duplicate of the descriptor. */
  [[nodiscard]] ScopedFileDescriptor dup() const {
    return ScopedFileDescriptor(get() < 0 ? -1 : ::dup(get()));
  }

  bool operator==(const ScopedFileDescriptor& rhs) const { return get() == rhs.get(); }
  bool operator!=(const ScopedFileDescriptor& rhs) const { return get() != rhs.get(); }
  bool operator<(const ScopedFileDescriptor& rhs) const { return get() < rhs.get(); }
  bool operator<=(const ScopedFileDescriptor& rhs) const { return get() <= rhs.get(); }
  bool operator>(const ScopedFileDescriptor& rhs) const { return get() > rhs.get(); }
  bool operator>=(const ScopedFileDescriptor& rhs) const { return get() >= rhs.get(); }
};

/* A status as its description, for logs and test failures. */
inline std::ostream& operator<<(std::ostream& os, const ScopedAStatus& status) {
  return os << status.getDescription();
}

}  // namespace ndk
