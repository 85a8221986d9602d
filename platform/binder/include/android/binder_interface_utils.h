/*
 * Host stand-in for the binder NDK: the C++ class layer under interface code (namespace ndk).
 *
 *   SharedRefBase    base of every interface object: created on the heap with make<T>() and
 *                    owned only through std::shared_ptr; ref() hands out further owners.
 *   ICInterface      an interface object: its binder (asBinder), whether it is a proxy, and the
 *                    dump and shell-command hooks.
 *   BnCInterface<I>  a local object of interface I; its binder is created on first use and
 *                    kept only weakly, so the binder keeps the object alive, not the reverse.
 *   BpCInterface<I>  a proxy of interface I holding a strong reference to the remote binder.
 *
 * Everything here is header-only, as the class layer of the NDK is.
 */
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_shell.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

namespace ndk {

/* Base of objects owned through std::shared_ptr that can hand out owners of themselves. */
class SharedRefBase {
 public:
  SharedRefBase() {}
  SharedRefBase(const SharedRefBase&) = delete;
  SharedRefBase& operator=(const SharedRefBase&) = delete;

  /* An object must have been owned by a shared_ptr, and only by that, for its whole life. */
  virtual ~SharedRefBase() {
    if (!mRefCreated) fatal("SharedRefBase: no ref created during lifetime");
    if (!mThis.expired()) {
      fatal(
          "SharedRefBase: destructed but still able to lock weak_ptr. Is this object "
          "double-owned?");
    }
  }

  /* An owner of this object; the first call creates the owning pointer. */
  [[nodiscard]] std::shared_ptr<SharedRefBase> ref() {
    std::shared_ptr<SharedRefBase> self;
    std::call_once(mThisOnce, [&] {
      self = std::shared_ptr<SharedRefBase>(this);
      mThis = self;
      mRefCreated = true;
    });
    if (self == nullptr) self = mThis.lock();
    return self;
  }

  /* An owner of this object as its derived type CHILD. */
  template <typename CHILD>
  [[nodiscard]] std::shared_ptr<CHILD> ref() {
    return std::static_pointer_cast<CHILD>(ref());
  }

  /* Creates a T on the heap and returns its first owner: the only way to make one. */
  template <class T, class... Args>
  [[nodiscard]] static std::shared_ptr<T> make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    return object->template ref<T>();
  }

  /* This and operator new stay out of line, so that an optimiser inlining them does not
   * mistake their malloc/free pair for a mismatched new and free. */
  __attribute__((noinline)) static void operator delete(void* p) { std::free(p); }

 private:
  /* Private so that objects come only from make(), never from a plain new. */
  __attribute__((noinline)) static void* operator new(size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
  }

  [[noreturn]] static void fatal(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::fflush(stderr);
    std::abort();
  }

  std::once_flag mThisOnce;
  std::weak_ptr<SharedRefBase> mThis;
  bool mRefCreated = false;
};

/* An interface object (local or proxy). */
class ICInterface : public SharedRefBase {
 public:
  ICInterface() {}
  virtual ~ICInterface() {}

  /* The object's binder: a new strong reference (or an empty holder for an object that has
   * none). */
  virtual SpAIBinder asBinder() = 0;

  /* True for a proxy of an object in another process. */
  virtual bool isRemote() = 0;

  /* Writes the object's state to `fd`. */
  virtual binder_status_t dump(int /*fd*/, const char** /*args*/, uint32_t /*numArgs*/) {
    return STATUS_OK;
  }

  /* Runs a shell command given as `argv`, with the three descriptors as its streams. */
  virtual binder_status_t handleShellCommand(int /*in*/, int /*out*/, int /*err*/,
                                             const char** /*argv*/, uint32_t /*argc*/) {
    return STATUS_OK;
  }

  /* The object held by a local binder of a class defined with defineClass, else null. */
  [[nodiscard]] static inline std::shared_ptr<ICInterface> asInterface(AIBinder* binder);

  /* Defines a binder class whose local binders hold an ICInterface (the creation argument of
   * AIBinder_new is the ICInterface*), with the dump and shell-command callbacks forwarding
   * to it. Null when the class cannot be defined. */
  [[nodiscard]] static inline AIBinder_Class* defineClass(const char* interfaceDescriptor,
                                                          AIBinder_Class_onTransact onTransact);

 private:
  /* User data of a local binder: an owner of its object. */
  class ICInterfaceData {
   public:
    std::shared_ptr<ICInterface> interface;

    static inline std::shared_ptr<ICInterface> getInterface(AIBinder* binder);
    static inline void* onCreate(void* args);
    static inline void onDestroy(void* userData);
    static inline binder_status_t onDump(AIBinder* binder, int fd, const char** args,
                                         uint32_t numArgs);
    static inline binder_status_t handleShellCommand(AIBinder* binder, int in, int out, int err,
                                                     const char** argv, uint32_t argc);
  };
};

/* A local object of interface INTERFACE. */
template <typename INTERFACE>
class BnCInterface : public INTERFACE {
 public:
  BnCInterface() {}
  virtual ~BnCInterface() {}

  /* The object's binder: the live one if there is one, else a new one from createBinder(). */
  SpAIBinder asBinder() override final;

  bool isRemote() override final { return false; }

  /* The name a service of this interface is published under: "<descriptor>/<instance>". */
  [[nodiscard]] static std::string makeServiceName(std::string_view instance = "default") {
    // Appended in place: GCC 12 at -O3 sees a false overlap in operator+ on a temporary.
    std::string name(INTERFACE::descriptor);
    name += '/';
    name += instance;
    return name;
  }

 protected:
  /* Makes a new binder for this object (AIBinder_new of the interface's class). */
  virtual SpAIBinder createBinder() = 0;

 private:
  std::mutex mMutex;
  ScopedAIBinder_Weak mWeakBinder;
};

/* A proxy of interface INTERFACE. */
template <typename INTERFACE>
class BpCInterface : public INTERFACE {
 public:
  /* Takes its own strong reference to `binder`. */
  explicit BpCInterface(const SpAIBinder& binder) : mBinder(binder) {}
  virtual ~BpCInterface() {}

  SpAIBinder asBinder() override final { return mBinder; }

  bool isRemote() override final { return AIBinder_isRemote(mBinder.get()); }

  binder_status_t dump(int fd, const char** args, uint32_t numArgs) override {
    return AIBinder_dump(mBinder.get(), fd, args, numArgs);
  }

 private:
  SpAIBinder mBinder;
};

// -------------------------------------------------------------------------------------------------
// Inline definitions

std::shared_ptr<ICInterface> ICInterface::asInterface(AIBinder* binder) {
  return ICInterfaceData::getInterface(binder);
}

AIBinder_Class* ICInterface::defineClass(const char* interfaceDescriptor,
                                         AIBinder_Class_onTransact onTransact) {
  AIBinder_Class* clazz = AIBinder_Class_define(interfaceDescriptor, ICInterfaceData::onCreate,
                                                ICInterfaceData::onDestroy, onTransact);
  if (clazz == nullptr) return nullptr;
  AIBinder_Class_setOnDump(clazz, ICInterfaceData::onDump);
  AIBinder_Class_setHandleShellCommand(clazz, ICInterfaceData::handleShellCommand);
  return clazz;
}

std::shared_ptr<ICInterface> ICInterface::ICInterfaceData::getInterface(AIBinder* binder) {
  if (binder == nullptr) return nullptr;
  void* userData = AIBinder_getUserData(binder);
  if (userData == nullptr) return nullptr;
  return static_cast<ICInterfaceData*>(userData)->interface;
}

void* ICInterface::ICInterfaceData::onCreate(void* args) {
  std::shared_ptr<ICInterface> interface = static_cast<ICInterface*>(args)->ref<ICInterface>();
  return new ICInterfaceData{std::move(interface)};
}

void ICInterface::ICInterfaceData::onDestroy(void* userData) {
  delete static_cast<ICInterfaceData*>(userData);
}

binder_status_t ICInterface::ICInterfaceData::onDump(AIBinder* binder, int fd, const char** args,
                                                     uint32_t numArgs) {
  std::shared_ptr<ICInterface> interface = getInterface(binder);
  if (interface == nullptr) return STATUS_DEAD_OBJECT;
  return interface->dump(fd, args, numArgs);
}

binder_status_t ICInterface::ICInterfaceData::handleShellCommand(AIBinder* binder, int in, int out,
                                                                 int err, const char** argv,
                                                                 uint32_t argc) {
  std::shared_ptr<ICInterface> interface = getInterface(binder);
  if (interface == nullptr) return STATUS_DEAD_OBJECT;
  return interface->handleShellCommand(in, out, err, argv, argc);
}

template <typename INTERFACE>
SpAIBinder BnCInterface<INTERFACE>::asBinder() {
  std::lock_guard<std::mutex> lock(mMutex);

  if (mWeakBinder.get() != nullptr) {
    SpAIBinder binder(AIBinder_Weak_promote(mWeakBinder.get()));
    if (binder.get() != nullptr) return binder;
  }

  SpAIBinder binder = createBinder();
  mWeakBinder.set(AIBinder_Weak_new(binder.get()));
  return binder;
}

}  // namespace ndk
