// The ndk:: C++ layer: holders, SharedRefBase, ICInterface and the Bn/Bp bases.

#include <android/binder_auto_utils.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// ---- holders ------------------------------------------------------------------------------------

TEST(ScopedAParcel, MovesOwnershipAndReleases) {
  ndk::ScopedAParcel first(AParcel_create());
  AParcel* raw = first.get();
  ndk::ScopedAParcel second = std::move(first);
  EXPECT_EQ(first.get(), nullptr);
  EXPECT_EQ(second.get(), raw);
  // After release the holder no longer deletes the parcel, so the test has to do it with
  // AParcel_delete.
  AParcel* released = second.release();
  EXPECT_EQ(second.get(), nullptr);
  AParcel_delete(released);
}

// ---- SharedRefBase ------------------------------------------------------------------------------

struct Plain : ndk::SharedRefBase {
  // The counter belongs to the test and must outlive the object, because the destructor writes
  // through the pointer. Counting, instead of setting a flag, would also reveal a second
  // destruction.
  explicit Plain(int* destroyed) : destroyed(destroyed) {}
  ~Plain() override { ++*destroyed; }
  int* destroyed;
};

TEST(SharedRefBase, MakeGivesTheOwnerAndRefSharesIt) {
  int destroyed = 0;
  {
    std::shared_ptr<Plain> made = ndk::SharedRefBase::make<Plain>(&destroyed);
    std::shared_ptr<Plain> again = made->ref<Plain>();
    std::shared_ptr<ndk::SharedRefBase> base = made->ref();
    EXPECT_EQ(again.get(), made.get());
    EXPECT_EQ(base.get(), made.get());
    // All three pointers share one control block, the one set up by make. If ref started a block
    // of its own, the count would stay lower and the object would be deleted more than once.
    EXPECT_EQ(made.use_count(), 3);
  }
  EXPECT_EQ(destroyed, 1);
}

using SharedRefBaseDeathTest = ::testing::Test;

TEST(SharedRefBaseDeathTest, AnObjectNeverReferencedStopsTheProcess) {
  // In this style the child process runs the test binary afresh up to the death statement, so it
  // doesn't inherit a fork of a process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        int destroyed = 0;
        Plain onTheStack(&destroyed);
      },
      "SharedRefBase: no ref created during lifetime");
}

TEST(SharedRefBaseDeathTest, AnObjectDestroyedWhileOwnedStopsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        int destroyed = 0;
        std::shared_ptr<Plain> owner = ndk::SharedRefBase::make<Plain>(&destroyed);
        delete owner.get();  // a second owner
      },
      "SharedRefBase: destructed but still able to lock weak_ptr. Is this object "
      "double-owned\\?");
}

// ---- ICInterface, BnCInterface, BpCInterface ----------------------------------------------------

constexpr const char* kDescriptor = "test.platform.IThing";

binder_status_t thingOnTransact(AIBinder*, transaction_code_t, const AParcel*, AParcel*) {
  return STATUS_OK;
}

// The static local creates the class once, on the first call, and hands out the same pointer
// afterwards. Tests compare classes by that pointer, so a second definition with the same
// descriptor would not be equal.
AIBinder_Class* thingClass() {
  static AIBinder_Class* clazz = ndk::ICInterface::defineClass(kDescriptor, thingOnTransact);
  return clazz;
}

struct IThing : ndk::ICInterface {
  virtual int value() = 0;
};

struct BnThing : ndk::BnCInterface<IThing> {
  // asBinder calls this when it has no living binder to return, which is why the counter shows how
  // often that happened. The cast matters: user data travels as void*, and a void* may only be
  // turned back into the type it came from, here ICInterface*.
  ndk::SpAIBinder createBinder() override {
    ++bindersCreated;
    return ndk::SpAIBinder(AIBinder_new(thingClass(), static_cast<ndk::ICInterface*>(this)));
  }
  int bindersCreated = 0;
};

struct Thing : BnThing {
  // The flag must outlive the object, so each test declares it before any pointer or binder that
  // can keep the Thing alive.
  explicit Thing(bool* destroyed) : destroyed(destroyed) {}
  ~Thing() override { *destroyed = true; }
  int value() override { return 7; }
  // The result depends on the argument count and the descriptor is recorded, so a caller can tell
  // that both were passed through. A dumpedFd of -1 means no dump has arrived yet.
  binder_status_t dump(int fd, const char**, uint32_t numArgs) override {
    dumpedFd = fd;
    return numArgs == 1 ? STATUS_OK : STATUS_BAD_VALUE;
  }
  binder_status_t handleShellCommand(int, int out, int, const char**, uint32_t) override {
    return out == 9 ? STATUS_OK : STATUS_BAD_VALUE;
  }
  bool* destroyed;
  int dumpedFd = -1;
};

struct BpThing : ndk::BpCInterface<IThing> {
  explicit BpThing(const ndk::SpAIBinder& binder) : BpCInterface(binder) {}
  int value() override { return -1; }
};

TEST(BnCInterface, OneBinderWhileItLivesThenANewOne) {
  bool destroyed = false;
  std::shared_ptr<Thing> thing = ndk::SharedRefBase::make<Thing>(&destroyed);
  {
    ndk::SpAIBinder first = thing->asBinder();
    ndk::SpAIBinder second = thing->asBinder();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(thing->bindersCreated, 1);
    EXPECT_FALSE(thing->isRemote());
    EXPECT_EQ(AIBinder_getClass(first.get()), thingClass());
  }
  // Both binder references ended with the block, and the object holds its binder only weakly, so a
  // new one has to be created. The new address isn't compared with the old one, as the allocator
  // may reuse it.
  ndk::SpAIBinder third = thing->asBinder();
  EXPECT_EQ(thing->bindersCreated, 2);
  EXPECT_NE(third.get(), nullptr);
}

TEST(BnCInterface, TheBinderKeepsTheObjectAliveNotTheReverse) {
  bool destroyed = false;
  ndk::SpAIBinder binder;
  {
    std::shared_ptr<Thing> thing = ndk::SharedRefBase::make<Thing>(&destroyed);
    binder = thing->asBinder();
  }
  EXPECT_FALSE(destroyed);
  std::shared_ptr<ndk::ICInterface> found = ndk::ICInterface::asInterface(binder.get());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::static_pointer_cast<IThing>(found)->value(), 7);
  // The interface pointer shares ownership too. Both it and the binder have to go before the
  // object is destroyed.
  found.reset();
  binder.set(nullptr);
  EXPECT_TRUE(destroyed);
}

TEST(ICInterface, DefineClassForwardsDumpAndShellCommandToTheObject) {
  bool destroyed = false;
  std::shared_ptr<Thing> thing = ndk::SharedRefBase::make<Thing>(&destroyed);
  ndk::SpAIBinder binder = thing->asBinder();
  const char* args[] = {"--all"};
  EXPECT_EQ(AIBinder_dump(binder.get(), 4, args, 1), STATUS_OK);
  EXPECT_EQ(thing->dumpedFd, 4);
  // With no arguments Thing::dump answers STATUS_BAD_VALUE, which shows that its status comes back
  // through the binder unchanged.
  EXPECT_EQ(AIBinder_dump(binder.get(), 4, nullptr, 0), STATUS_BAD_VALUE);
  EXPECT_EQ(ndk::ICInterface::asInterface(nullptr), nullptr);
  EXPECT_EQ(ndk::ICInterface::defineClass(nullptr, thingOnTransact), nullptr);
}

TEST(BpCInterface, HoldsItsOwnReferenceAndAnswersFromTheBinder) {
  bool destroyed = false;
  std::shared_ptr<Thing> thing = ndk::SharedRefBase::make<Thing>(&destroyed);
  ndk::SpAIBinder binder = thing->asBinder();
  // Counts are compared with this starting value, so the check covers just the one reference the
  // proxy adds and gives back at the end of the block.
  const int32_t before = AIBinder_debugGetRefCount(binder.get());
  {
    std::shared_ptr<BpThing> proxy = ndk::SharedRefBase::make<BpThing>(binder);
    EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), before + 1);
    EXPECT_EQ(proxy->asBinder().get(), binder.get());
    EXPECT_FALSE(proxy->isRemote());  // AIBinder_isRemote of a local binder
    const char* args[] = {"x"};
    EXPECT_EQ(proxy->dump(6, args, 1), STATUS_OK);  // forwarded to the binder
    EXPECT_EQ(thing->dumpedFd, 6);
    // Thing would answer STATUS_BAD_VALUE for an output descriptor of 1, so STATUS_OK shows that
    // the call never reached it, unlike dump above.
    EXPECT_EQ(proxy->handleShellCommand(0, 1, 2, nullptr, 0), STATUS_OK);  // default
  }
  EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), before);
}

TEST(SpAIBinder, CopiesCountAndComparesByIdentity) {
  bool destroyed = false;
  std::shared_ptr<Thing> thing = ndk::SharedRefBase::make<Thing>(&destroyed);
  ndk::SpAIBinder a = thing->asBinder();
  ndk::SpAIBinder b = a;
  // Exactly a and b are counted, because the object itself holds no strong reference to its
  // binder. The move below hands b's reference to c, so the count stays at 2.
  EXPECT_EQ(AIBinder_debugGetRefCount(a.get()), 2);
  ndk::SpAIBinder c = std::move(b);
  EXPECT_EQ(b.get(), nullptr);
  EXPECT_EQ(AIBinder_debugGetRefCount(a.get()), 2);
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(a != c);
  EXPECT_FALSE(a < c);
  EXPECT_TRUE(b < a);  // null orders first
  ndk::SpAIBinder& alias = c;
  c = alias;  // self-assignment keeps the reference
  // An assignment that took a reference without dropping the old one, or the reverse, would show
  // here as 3 or 1.
  EXPECT_EQ(AIBinder_debugGetRefCount(a.get()), 2);
  c = nullptr;
  EXPECT_EQ(AIBinder_debugGetRefCount(a.get()), 1);
}

}  // namespace
