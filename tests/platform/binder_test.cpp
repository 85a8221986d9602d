// Local binders: lifecycle, weak references, classes and transactions.

#include "binder_test_util.h"
#include "fake_remote_binder.h"
#include "parcel_test_util.h"

#include <android/binder_host.h>
#include <android/binder_ibinder.h>
#include <android/binder_parcel_platform.h>
#include <android/binder_stability.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using namespace binder_test;
using namespace parcel_test;
using ::testing::ElementsAreArray;

namespace {

// ---- classes ------------------------------------------------------------------------------------

TEST(Class, DefineCopiesTheDescriptorAndNeedsATransactionCallback) {
  std::string descriptor = "test.platform.ICopied";
  AIBinder_Class* clazz = AIBinder_Class_define(descriptor.c_str(), nullptr, nullptr, onTransact);
  ASSERT_NE(clazz, nullptr);
  descriptor[0] = 'X';
  EXPECT_STREQ(AIBinder_Class_getDescriptor(clazz), "test.platform.ICopied");

  EXPECT_EQ(AIBinder_Class_define(nullptr, onCreate, onDestroy, onTransact), nullptr);
  EXPECT_EQ(AIBinder_Class_define("test.platform.INone", onCreate, onDestroy, nullptr), nullptr);
  EXPECT_EQ(AIBinder_new(nullptr, nullptr), nullptr);
}

// ---- lifecycle ----------------------------------------------------------------------------------

TEST(Lifecycle, CreationAndDestructionCallbacksRunExactlyOnce) {
  Counters counters;
  {
    ndk::SpAIBinder binder = newBinder(&counters);
    EXPECT_EQ(counters.created, 1);
    EXPECT_EQ(AIBinder_getUserData(binder.get()), &counters);
    EXPECT_EQ(AIBinder_getClass(binder.get()), testClass());
    EXPECT_FALSE(AIBinder_isRemote(binder.get()));
    EXPECT_TRUE(AIBinder_isAlive(binder.get()));
    EXPECT_EQ(AIBinder_ping(binder.get()), STATUS_OK);

    ndk::SpAIBinder copy = binder;  // a copy is another strong reference
    EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 2);
    binder.set(nullptr);
    EXPECT_EQ(counters.destroyed, 0);
  }
  EXPECT_EQ(counters.created, 1);
  EXPECT_EQ(counters.destroyed, 1);
}

TEST(Lifecycle, ManualReferenceCounting) {
  Counters counters;
  AIBinder* binder = AIBinder_new(testClass(), &counters);
  EXPECT_EQ(AIBinder_debugGetRefCount(binder), 1);
  AIBinder_incStrong(binder);
  EXPECT_EQ(AIBinder_debugGetRefCount(binder), 2);
  AIBinder_decStrong(binder);
  EXPECT_EQ(counters.destroyed, 0);
  AIBinder_decStrong(binder);
  EXPECT_EQ(counters.destroyed, 1);
  EXPECT_EQ(AIBinder_debugGetRefCount(nullptr), -1);
}

TEST(WeakBinder, PromotesWhileAliveAndGivesNullAfterwards) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::ScopedAIBinder_Weak weak(AIBinder_Weak_new(binder.get()));
  ndk::ScopedAIBinder_Weak clone(AIBinder_Weak_clone(weak.get()));
  EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 1);  // weak references do not count

  {
    ndk::SpAIBinder promoted = weak.promote();
    EXPECT_EQ(promoted.get(), binder.get());
    EXPECT_EQ(AIBinder_debugGetRefCount(binder.get()), 2);
  }

  binder.set(nullptr);
  EXPECT_EQ(counters.destroyed, 1);
  EXPECT_EQ(weak.promote().get(), nullptr);
  EXPECT_EQ(clone.promote().get(), nullptr);
  EXPECT_EQ(counters.destroyed, 1);
  // Two weak references to one binder stay equivalent once it is gone.
  EXPECT_FALSE(AIBinder_Weak_lt(weak.get(), clone.get()));
  EXPECT_FALSE(AIBinder_Weak_lt(clone.get(), weak.get()));
  EXPECT_EQ(AIBinder_Weak_new(nullptr), nullptr);
  EXPECT_EQ(AIBinder_Weak_promote(nullptr), nullptr);
  AIBinder_Weak_delete(nullptr);
}

TEST(WeakBinder, OrdersDifferentBindersConsistently) {
  Counters a, b;
  ndk::SpAIBinder first = newBinder(&a);
  ndk::SpAIBinder second = newBinder(&b);
  ndk::ScopedAIBinder_Weak weakFirst(AIBinder_Weak_new(first.get()));
  ndk::ScopedAIBinder_Weak weakSecond(AIBinder_Weak_new(second.get()));
  EXPECT_NE(AIBinder_Weak_lt(weakFirst.get(), weakSecond.get()),
            AIBinder_Weak_lt(weakSecond.get(), weakFirst.get()));
  EXPECT_NE(AIBinder_lt(first.get(), second.get()), AIBinder_lt(second.get(), first.get()));
}

// ---- associateClass -----------------------------------------------------------------------------

TEST(AssociateClass, LocalBinderAcceptsOnlyItsOwnClass) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  EXPECT_TRUE(AIBinder_associateClass(binder.get(), testClass()));
  EXPECT_FALSE(AIBinder_associateClass(binder.get(), otherClass()));
  EXPECT_FALSE(AIBinder_associateClass(binder.get(), twinClass()));  // same descriptor
  EXPECT_FALSE(AIBinder_associateClass(binder.get(), nullptr));
  EXPECT_FALSE(AIBinder_associateClass(nullptr, testClass()));
  EXPECT_EQ(AIBinder_getClass(binder.get()), testClass());
}

TEST(AssociateClass, ProxyTakesTheFirstClassWithItsDescriptor) {
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
  EXPECT_EQ(AIBinder_getClass(proxy.get()), nullptr);
  EXPECT_FALSE(AIBinder_associateClass(proxy.get(), otherClass()));  // another descriptor
  EXPECT_EQ(AIBinder_getClass(proxy.get()), nullptr);
  EXPECT_TRUE(AIBinder_associateClass(proxy.get(), twinClass()));
  EXPECT_TRUE(AIBinder_associateClass(proxy.get(), twinClass()));
  // Another class object of the same descriptor (a second library's copy of the interface) is
  // accepted too, as on a device; the first one stays the proxy's class.
  EXPECT_TRUE(AIBinder_associateClass(proxy.get(), testClass()));
  EXPECT_FALSE(AIBinder_associateClass(proxy.get(), otherClass()));
  EXPECT_EQ(AIBinder_getClass(proxy.get()), twinClass());
  EXPECT_EQ(AIBinder_getUserData(proxy.get()), nullptr);
  EXPECT_TRUE(AIBinder_isRemote(proxy.get()));
}

// ---- stability ----------------------------------------------------------------------------------

TEST(Stability, LocalBindersStartVendorAndCanBeMarkedVintf) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  EXPECT_EQ(AIBinderHost_getStability(binder.get()), ABINDER_HOST_STABILITY_VENDOR);
  AIBinder_markVintfStability(binder.get());
  EXPECT_EQ(AIBinderHost_getStability(binder.get()), ABINDER_HOST_STABILITY_VINTF);
  AIBinder_forceDowngradeToLocalStability(binder.get());
  EXPECT_EQ(AIBinderHost_getStability(binder.get()), ABINDER_HOST_STABILITY_VENDOR);
}

// ---- calling identity ---------------------------------------------------------------------------

TEST(CallingIdentity, IsThisProcessOutsideAnIncomingCallAndNests) {
  EXPECT_EQ(AIBinder_getCallingUid(), getuid());
  EXPECT_EQ(AIBinder_getCallingPid(), getpid());
  EXPECT_FALSE(AIBinder_isHandlingTransaction());
  {
    binder_host::ScopedCallingIdentity outer({1234, 55});
    EXPECT_EQ(AIBinder_getCallingUid(), 1234u);
    {
      binder_host::ScopedCallingIdentity inner({99, 7});
      EXPECT_EQ(AIBinder_getCallingPid(), 7);
    }
    EXPECT_EQ(AIBinder_getCallingPid(), 55);
    EXPECT_TRUE(AIBinder_isHandlingTransaction());
  }
  EXPECT_EQ(AIBinder_getCallingPid(), getpid());
}

// ---- transactions -------------------------------------------------------------------------------

class LocalTransaction : public ::testing::Test {
 protected:
  // Prepares a request with the token and `argument`, sends it, returns the result.
  binder_status_t call(transaction_code_t code, int32_t argument, ndk::ScopedAParcel* reply,
                       binder_flags_t flags = FLAG_PRIVATE_VENDOR) {
    AParcel* request = nullptr;
    EXPECT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
    EXPECT_EQ(AParcel_writeInt32(request, argument), STATUS_OK);
    binder_status_t status = AIBinder_transact(binder.get(), code, &request, reply->getR(), flags);
    EXPECT_EQ(request, nullptr);  // always consumed
    return status;
  }

  void SetUp() override {
    // Doubles its argument; the reply is a plain int32.
    counters.onTransact = [this](AIBinder* self, transaction_code_t code, const AParcel* in,
                                 AParcel* out) -> binder_status_t {
      EXPECT_EQ(self, binder.get());
      lastCode = code;
      int32_t value;
      if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
      if (value < 0) return STATUS_BAD_VALUE;
      return AParcel_writeInt32(out, value * 2);
    };
  }

  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  transaction_code_t lastCode = 0;
};

TEST_F(LocalTransaction, TheRequestStartsWithTheInterfaceToken) {
  ndk::ScopedAParcel request;
  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
  EXPECT_THAT(bytesOf(request.get()),
              ElementsAreArray(concat({le32(0x80000000), le32(0xffffffff), le32(0x564e4452),
                                       string16(u"test.platform.ITest")})));
}

TEST_F(LocalTransaction, TheClassSeesTheArgumentsAndTheCallerTheReply) {
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(FIRST_CALL_TRANSACTION + 4, 21, &reply), STATUS_OK);
  EXPECT_EQ(lastCode, FIRST_CALL_TRANSACTION + 4);
  ASSERT_NE(reply.get(), nullptr);
  EXPECT_EQ(AParcel_getDataPosition(reply.get()), 0);
  int32_t answer;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &answer), STATUS_OK);
  EXPECT_EQ(answer, 42);
}

TEST_F(LocalTransaction, TheCallbacksCodeBecomesTheResultAndNoReplyIsGiven) {
  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(FIRST_CALL_TRANSACTION, -1, &reply), STATUS_BAD_VALUE);
  EXPECT_EQ(reply.get(), nullptr);
}

TEST_F(LocalTransaction, OnewayCallsRunButGiveAnEmptyReply) {
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(LAST_CALL_TRANSACTION, 5, &reply,
                 static_cast<binder_flags_t>(FLAG_ONEWAY) | FLAG_PRIVATE_VENDOR),
            STATUS_OK);
  EXPECT_EQ(counters.transactions, 1);
  ASSERT_NE(reply.get(), nullptr);
  EXPECT_EQ(AParcel_getDataSize(reply.get()), 0);
}

// A oneway reply is handed out again once deleted: what the caller did with it must not show.
TEST_F(LocalTransaction, AOnewayReplyWrittenToAndDeletedComesBackEmpty) {
  const auto oneway = static_cast<binder_flags_t>(FLAG_ONEWAY) | FLAG_PRIVATE_VENDOR;
  {
    ndk::ScopedAParcel used;
    ASSERT_EQ(call(LAST_CALL_TRANSACTION, 5, &used, oneway), STATUS_OK);
    ASSERT_EQ(AParcel_writeInt32(used.get(), 7), STATUS_OK);
    ASSERT_EQ(AParcel_writeString(used.get(), "left behind", 11), STATUS_OK);
    AParcel_markSensitive(used.get());
  }
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(LAST_CALL_TRANSACTION, 6, &reply, oneway), STATUS_OK);
  ASSERT_NE(reply.get(), nullptr);
  EXPECT_EQ(AParcel_getDataSize(reply.get()), 0);
  EXPECT_EQ(AParcel_getDataPosition(reply.get()), 0);
  int32_t value = 0;
  EXPECT_EQ(AParcel_readInt32(reply.get(), &value), STATUS_NOT_ENOUGH_DATA);
  // A two-way call's reply is its own parcel, whatever oneway replies were kept.
  ndk::ScopedAParcel twoWay;
  ASSERT_EQ(call(FIRST_CALL_TRANSACTION + 4, 21, &twoWay), STATUS_OK);
  ASSERT_EQ(AParcel_readInt32(twoWay.get(), &value), STATUS_OK);
  EXPECT_EQ(value, 42);
}

TEST_F(LocalTransaction, AWrongTokenIsBadTypeAndNeverReachesTheClass) {
  struct TokenCase {
    const char* name;
    Bytes token;
  };
  const TokenCase cases[] = {
      {"otherDescriptor", concat({le32(0x80000000), le32(0xffffffff), le32(0x564e4452),
                                  string16(u"test.platform.IOther")})},
      {"prefixOfDescriptor", concat({le32(0x80000000), le32(0xffffffff), le32(0x564e4452),
                                     string16(u"test.platform.ITes")})},
      {"systemHeader", concat({le32(0x80000000), le32(0xffffffff), le32(0x53595354),
                               string16(u"test.platform.ITest")})},
      {"nullDescriptor",
       concat({le32(0x80000000), le32(0xffffffff), le32(0x564e4452), le32(0xffffffff)})},
      {"truncated", concat({le32(0x80000000), le32(0xffffffff)})},
      {"empty", {}},
  };
  for (const TokenCase& c : cases) {
    // Prepared for this binder, then rewritten with the forged token.
    AParcel* request = nullptr;
    ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
    ASSERT_EQ(AParcel_unmarshal(request, c.token.data(), c.token.size()), STATUS_OK);
    ndk::ScopedAParcel reply;
    EXPECT_EQ(AIBinder_transact(binder.get(), FIRST_CALL_TRANSACTION, &request, reply.getR(), 0),
              STATUS_BAD_TYPE)
        << c.name;
    EXPECT_EQ(reply.get(), nullptr);
  }
  EXPECT_EQ(counters.transactions, 0);
}

TEST_F(LocalTransaction, PlatformCodesNeedNoToken) {
  AParcel* request = nullptr;
  ndk::ScopedAParcel reply;
  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
  ASSERT_EQ(AIBinder_transact(binder.get(), 0x5f4e5446 /* '_NTF' */, &request, reply.getR(), 0),
            STATUS_OK);
  EXPECT_THAT(bytesOf(reply.get()), ElementsAreArray(string16(u"test.platform.ITest")));

  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
  ndk::ScopedAParcel pingReply;
  EXPECT_EQ(AIBinder_transact(binder.get(), 0x5f504e47 /* '_PNG' */, &request, pingReply.getR(), 0),
            STATUS_OK);

  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
  ndk::ScopedAParcel unknownReply;
  EXPECT_EQ(
      AIBinder_transact(binder.get(), LAST_CALL_TRANSACTION + 1, &request, unknownReply.getR(), 0),
      STATUS_UNKNOWN_TRANSACTION);
  EXPECT_EQ(counters.transactions, 0);
}

TEST_F(LocalTransaction, ArgumentsAreCheckedAndTheRequestIsAlwaysConsumed) {
  ndk::ScopedAParcel reply;
  AParcel* request = nullptr;

  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
  EXPECT_EQ(AIBinder_transact(binder.get(), 1, &request, reply.getR(), 0x4), STATUS_BAD_VALUE);
  EXPECT_EQ(request, nullptr);

  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
  EXPECT_EQ(AIBinder_transact(nullptr, 1, &request, reply.getR(), 0), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(request, nullptr);

  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), &request), STATUS_OK);
  EXPECT_EQ(AIBinder_transact(binder.get(), 1, &request, nullptr, 0), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(request, nullptr);

  EXPECT_EQ(AIBinder_transact(binder.get(), 1, nullptr, reply.getR(), 0), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(AIBinder_transact(binder.get(), 1, &request, reply.getR(), 0),
            STATUS_UNEXPECTED_NULL);  // *in is null

  // A request prepared for another binder (or not prepared at all) is refused.
  Counters otherCounters;
  ndk::SpAIBinder other = newBinder(&otherCounters);
  ASSERT_EQ(AIBinder_prepareTransaction(other.get(), &request), STATUS_OK);
  EXPECT_EQ(AIBinder_transact(binder.get(), 1, &request, reply.getR(), 0), STATUS_BAD_VALUE);
  request = AParcel_create();
  EXPECT_EQ(AIBinder_transact(binder.get(), 1, &request, reply.getR(), 0), STATUS_BAD_VALUE);
  EXPECT_EQ(request, nullptr);
  EXPECT_EQ(counters.transactions, 0);
}

// A binder in front of another hands it a call as it came: the inner class reads on from where
// the front's request stands and answers into the front's reply.
TEST_F(LocalTransaction, ACallHandedOnIsServedFromTheSameParcels) {
  Counters frontCounters;
  frontCounters.onTransact = [this](AIBinder*, transaction_code_t code, const AParcel* in,
                                    AParcel* out) {
    return AIBinderHost_serveOn(binder.get(), code, in, out);
  };
  ndk::SpAIBinder front = newBinder(&frontCounters, twinClass());
  AParcel* request = nullptr;
  ASSERT_EQ(AIBinder_prepareTransaction(front.get(), &request), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(request, 21), STATUS_OK);
  ndk::ScopedAParcel reply;
  ASSERT_EQ(AIBinder_transact(front.get(), FIRST_CALL_TRANSACTION + 2, &request, reply.getR(),
                              FLAG_PRIVATE_VENDOR),
            STATUS_OK);
  EXPECT_EQ(lastCode, FIRST_CALL_TRANSACTION + 2);
  int32_t answer = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &answer), STATUS_OK);
  EXPECT_EQ(answer, 42);
}

TEST_F(LocalTransaction, OnlyAUserCallOnALocalBinderIsHandedOn) {
  ndk::ScopedAParcel in(AParcel_create());
  ndk::ScopedAParcel out(AParcel_create());
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
  struct Case {
    const char* what;
    AIBinder* target;
    transaction_code_t code;
    const AParcel* in;
  } cases[] = {
      {"null binder", nullptr, FIRST_CALL_TRANSACTION, in.get()},
      {"remote binder", proxy.get(), FIRST_CALL_TRANSACTION, in.get()},
      {"platform code", binder.get(), FIRST_CALL_TRANSACTION - 1, in.get()},
      {"code past the user range", binder.get(), LAST_CALL_TRANSACTION + 1, in.get()},
      {"null request", binder.get(), FIRST_CALL_TRANSACTION, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AIBinderHost_serveOn(c.target, c.code, c.in, out.get()), STATUS_BAD_VALUE) << c.what;
  }
  EXPECT_EQ(AIBinderHost_serveOn(binder.get(), FIRST_CALL_TRANSACTION, in.get(), nullptr),
            STATUS_BAD_VALUE);
  EXPECT_EQ(counters.transactions, 0);
}

TEST(PrepareTransaction, NeedsAClassAndCreatesNoParcelWithout) {
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
  AParcel* request = nullptr;
  EXPECT_EQ(AIBinder_prepareTransaction(proxy.get(), &request), STATUS_INVALID_OPERATION);
  EXPECT_EQ(request, nullptr);
  EXPECT_EQ(AIBinder_prepareTransaction(nullptr, &request), STATUS_UNEXPECTED_NULL);
}

TEST(RemoteTransaction, TheSameEntryPointServesProxies) {
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
  FakeChannel* fake = FakeChannel::of(proxy.get());
  fake->onTransact = [](transaction_code_t, AParcel* request, AParcel* reply, binder_flags_t) {
    // A proxy sees the whole request, token included.
    EXPECT_GT(AParcel_getDataSize(request), 12);
    return AParcel_writeInt32(reply, 7);
  };
  ASSERT_TRUE(AIBinder_associateClass(proxy.get(), twinClass()));
  AParcel* request = nullptr;
  ASSERT_EQ(AIBinder_prepareTransaction(proxy.get(), &request), STATUS_OK);
  ndk::ScopedAParcel reply;
  ASSERT_EQ(AIBinder_transact(proxy.get(), 3, &request, reply.getR(), 0), STATUS_OK);
  int32_t value;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &value), STATUS_OK);
  EXPECT_EQ(value, 7);
}

// ---- dump ---------------------------------------------------------------------------------------

TEST(Dump, LocalBinderCallsTheClassDumpCallback) {
  static int dumpedFd = -1;
  static uint32_t dumpedArgs = 0;
  AIBinder_Class* clazz =
      AIBinder_Class_define("test.platform.IDumped", onCreate, onDestroy, onTransact);
  Counters counters;
  ndk::SpAIBinder binder(AIBinder_new(clazz, &counters));
  EXPECT_EQ(AIBinder_dump(binder.get(), 3, nullptr, 0), STATUS_OK);  // no callback: nothing

  AIBinder_Class_setOnDump(clazz,
                           [](AIBinder*, int fd, const char**, uint32_t n) -> binder_status_t {
                             dumpedFd = fd;
                             dumpedArgs = n;
                             return STATUS_PERMISSION_DENIED;
                           });
  const char* args[] = {"-a", "-b"};
  EXPECT_EQ(AIBinder_dump(binder.get(), 5, args, 2), STATUS_PERMISSION_DENIED);
  EXPECT_EQ(dumpedFd, 5);
  EXPECT_EQ(dumpedArgs, 2u);
}

}  // namespace
