// The call protocol between proxy and stub, seen from both ends: against a scripted peer for
// the proxy, with hand-made requests for the stub.
#include "all_interfaces.h"
#include "support.h"

#include <android/binder_stability.h>

#include <gtest/gtest.h>

namespace {

using namespace zeld_test;
using zeld::BpZeldLbs;
using zeld::IZeldLbs;

constexpr transaction_code_t kVersionCode = 16777215;
constexpr transaction_code_t kHashCode = 16777214;

// A proxy of the root talking to `peer`.
std::shared_ptr<BpZeldLbs> proxyOf(const ScriptedPeer& peer) {
  return ndk::SharedRefBase::make<BpZeldLbs>(peer.binder());
}

// A default implementation that answers with marks of its own.
class Fallback : public zeld::IZeldLbsDefault {
 public:
  ndk::ScopedAStatus getSupportAblity(int32_t* out) override {
    *out = 77;
    return ndk::ScopedAStatus::fromServiceSpecificError(5);
  }
  ndk::ScopedAStatus getInterfaceVersion(int32_t* out) override {
    *out = 1;
    return ndk::ScopedAStatus::ok();
  }
  ndk::ScopedAStatus getInterfaceHash(std::string* out) override {
    *out = "older";
    return ndk::ScopedAStatus::ok();
  }
};

class ProtocolTest : public ::testing::Test {
 protected:
  void TearDown() override { IZeldLbs::default_impl.reset(); }
};

TEST_F(ProtocolTest, FlagWordsAndCodesOnTheWire) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  auto proxy = ndk::SharedRefBase::make<BpZeldLbs>(lbs->asBinder());
  Wiretap tap;
  int32_t version = 0;
  std::string hash;
  ASSERT_TRUE(proxy->sendBatteryState(3).isOk());
  ASSERT_TRUE(proxy->sendMccCode(460).isOk());
  ASSERT_TRUE(proxy->getInterfaceVersion(&version).isOk());
  ASSERT_TRUE(proxy->getInterfaceHash(&hash).isOk());
  ASSERT_EQ(tap.sent().size(), 4u);
  EXPECT_EQ(tap.sent()[0].code, 20u);
  EXPECT_EQ(tap.sent()[0].flags, 0x10000000u);
  EXPECT_EQ(tap.sent()[1].code, 31u);
  EXPECT_EQ(tap.sent()[1].flags, 0x10000001u);
  EXPECT_EQ(tap.sent()[2].code, kVersionCode);
  EXPECT_EQ(tap.sent()[2].flags, 0x10000000u);
  EXPECT_EQ(tap.sent()[3].code, kHashCode);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(hash, kPackageHash);
}

TEST_F(ProtocolTest, MetaAnswersAreCachedAfterSuccess) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  auto proxy = ndk::SharedRefBase::make<BpZeldLbs>(lbs->asBinder());
  Wiretap tap;
  int32_t version = 0;
  std::string hash;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(proxy->getInterfaceVersion(&version).isOk());
    ASSERT_TRUE(proxy->getInterfaceHash(&hash).isOk());
  }
  EXPECT_EQ(tap.sent().size(), 2u);  // one query each
  EXPECT_EQ(proxy->cachedVersion.load(), 2);
  EXPECT_EQ(proxy->cachedHash, kPackageHash);
  EXPECT_TRUE(lbs->calls().empty());  // the stub answered from its constants
}

// Peers whose meta answers must not be cached: each is asked again on the next query.
TEST_F(ProtocolTest, FailedOrUnsetMetaAnswersAreAskedAgain) {
  struct Case {
    const char* name;
    ScriptedPeer::Handler handler;
  };
  const Case cases[] = {
      {"transaction fails",
       [](transaction_code_t, const AParcel*, AParcel*) { return STATUS_FAILED_TRANSACTION; }},
      {"peer answers an error",
       [](transaction_code_t, const AParcel*, AParcel* out) {
         ndk::ScopedAStatus error = ndk::ScopedAStatus::fromExceptionCode(EX_ILLEGAL_STATE);
         return AParcel_writeStatusHeader(out, error.get());
       }},
      {"peer answers -1 and \"-1\"",
       [](transaction_code_t code, const AParcel*, AParcel* out) {
         return replyOk(out, [code](AParcel* p) {
           return code == kVersionCode ? AParcel_writeInt32(p, -1)
                                       : AParcel_writeString(p, "-1", 2);
         });
       }},
      {"reply without a value",
       [](transaction_code_t, const AParcel*, AParcel* out) { return replyOk(out); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPeer peer(IZeldLbs::descriptor, c.handler);
    auto proxy = proxyOf(peer);
    int32_t version = 0;
    std::string hash;
    EXPECT_FALSE(proxy->getInterfaceVersion(&version).isOk() && version != -1);
    EXPECT_FALSE(proxy->getInterfaceVersion(&version).isOk() && version != -1);
    EXPECT_FALSE(proxy->getInterfaceHash(&hash).isOk() && hash != "-1");
    EXPECT_FALSE(proxy->getInterfaceHash(&hash).isOk() && hash != "-1");
    EXPECT_EQ(peer.received(),
              (std::vector<transaction_code_t>{kVersionCode, kVersionCode, kHashCode, kHashCode}));
    EXPECT_EQ(proxy->cachedVersion.load(), -1);
    EXPECT_EQ(proxy->cachedHash, "-1");
  }
}

TEST_F(ProtocolTest, UnknownTransactionWithoutFallbackIsTheStatus) {
  ScriptedPeer olderPeer(IZeldLbs::descriptor, [](transaction_code_t, const AParcel*, AParcel*) {
    return STATUS_UNKNOWN_TRANSACTION;
  });
  auto proxy = proxyOf(olderPeer);
  int32_t answer = 9;
  ndk::ScopedAStatus status = proxy->getSupportAblity(&answer);
  EXPECT_EQ(status.getStatus(), STATUS_UNKNOWN_TRANSACTION);
  EXPECT_EQ(answer, 9);
}

TEST_F(ProtocolTest, UnknownTransactionGoesToTheFallbackUncached) {
  ScriptedPeer olderPeer(IZeldLbs::descriptor, [](transaction_code_t, const AParcel*, AParcel*) {
    return STATUS_UNKNOWN_TRANSACTION;
  });
  ASSERT_TRUE(IZeldLbs::setDefaultImpl(ndk::SharedRefBase::make<Fallback>()));
  auto proxy = proxyOf(olderPeer);

  int32_t answer = 0;
  ndk::ScopedAStatus status = proxy->getSupportAblity(&answer);
  EXPECT_EQ(status.getExceptionCode(), EX_SERVICE_SPECIFIC);
  EXPECT_EQ(status.getServiceSpecificError(), 5);
  EXPECT_EQ(answer, 77);
  // Methods the fallback does not override answer -74 themselves.
  EXPECT_EQ(proxy->sendScreenState(1).getStatus(), STATUS_UNKNOWN_TRANSACTION);

  int32_t version = 0;
  std::string hash;
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(proxy->getInterfaceVersion(&version).isOk());
    EXPECT_TRUE(proxy->getInterfaceHash(&hash).isOk());
  }
  EXPECT_EQ(version, 1);
  EXPECT_EQ(hash, "older");
  EXPECT_EQ(proxy->cachedVersion.load(), -1);
  EXPECT_EQ(proxy->cachedHash, "-1");
  EXPECT_EQ(olderPeer.received().size(), 6u);
}

TEST_F(ProtocolTest, PeerErrorLeavesResultUntouched) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  lbs->answerWith(
      [] { return ndk::ScopedAStatus::fromServiceSpecificErrorWithMessage(12, "busy"); });
  lbs->setResult("getSupportAblity", int32_t{3});
  auto proxy = ndk::SharedRefBase::make<BpZeldLbs>(lbs->asBinder());
  int32_t answer = -8;
  ndk::ScopedAStatus status = proxy->getSupportAblity(&answer);
  EXPECT_EQ(status.getServiceSpecificError(), 12);
  EXPECT_STREQ(status.getMessage(), "busy");
  EXPECT_EQ(answer, -8);
  // A oneway call's failure never comes back.
  EXPECT_TRUE(proxy->sendCityCode(1).isOk());
  EXPECT_EQ(lbs->last(), "sendCityCode(1)");
}

// ---------------------------------------------------------------------------------------------
// The stub, given requests made by hand.

struct RawReply {
  binder_status_t status;
  Bytes reply;
};

RawReply transactRaw(const ndk::SpAIBinder& binder, transaction_code_t code, const Bytes& arguments,
                     binder_flags_t flags = FLAG_PRIVATE_VENDOR) {
  ndk::ScopedAParcel request;
  EXPECT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
  // Every test request is made of whole words.
  for (size_t offset = 0; offset + 4 <= arguments.size(); offset += 4) {
    EXPECT_EQ(AParcel_writeInt32(request.get(), wordAt(arguments, offset)), STATUS_OK);
  }
  ndk::ScopedAParcel reply;
  binder_status_t status =
      AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), flags);
  return {status, reply.get() ? bytesOf(reply.get()) : Bytes{}};
}

TEST_F(ProtocolTest, StubAnswersUnknownCodesWithNothing) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  for (transaction_code_t code : {0u, 37u, 16777213u}) {
    SCOPED_TRACE(code);
    RawReply r = transactRaw(lbs->asBinder(), code, {});
    EXPECT_EQ(r.status, STATUS_UNKNOWN_TRANSACTION);
    EXPECT_TRUE(r.reply.empty());
  }
  EXPECT_TRUE(lbs->calls().empty());
}

TEST_F(ProtocolTest, StubMetaRepliesAreExact) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  EXPECT_EQ(transactRaw(lbs->asBinder(), kVersionCode, {}).reply, words({0, 2}));
  RawReply hash = transactRaw(lbs->asBinder(), kHashCode, {});
  ASSERT_EQ(hash.reply.size(), 4u + 4u + 41u * 2u + 2u);  // header, length, 40 units + zero, pad
  EXPECT_EQ(wordAt(hash.reply, 4), 40);
}

TEST_F(ProtocolTest, StubRefusesBrokenArgumentsBeforeTheImplementation) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  struct Case {
    const char* name;
    transaction_code_t code;
    Bytes arguments;
    binder_status_t expected;
  };
  const Case cases[] = {
      {"missing int", 20, {}, STATUS_NOT_ENOUGH_DATA},
      {"record marker 0", 23, words({0, 76}), STATUS_UNEXPECTED_NULL},
      {"record size below 4", 23, words({1, 3}), STATUS_BAD_VALUE},
      {"marker after the int", 33, words({5, 0}), STATUS_UNEXPECTED_NULL},
      {"null int array", 25, words({1, -1}), STATUS_UNEXPECTED_NULL},
      {"null record array", 35, words({-1}), STATUS_UNEXPECTED_NULL},
      {"array element marker 0", 35, words({1, 0, 60}), STATUS_UNEXPECTED_NULL},
      // WlanApLocationInfo{size, value1, value2, value3, marker 0 before its LppeBitString}
      {"nested record marker 0", 35, words({1, 1, 60, 0, 0, 0, 0, 16, 0, 0, 0}),
       STATUS_UNEXPECTED_NULL},
      {"hostile array count", 35, words({0x7fffffff, 1, 60}), STATUS_NO_MEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawReply r = transactRaw(lbs->asBinder(), c.code, c.arguments);
    EXPECT_EQ(r.status, c.expected);
    EXPECT_TRUE(r.reply.empty());
  }
  EXPECT_TRUE(lbs->calls().empty());
}

TEST_F(ProtocolTest, StubIgnoresBytesAfterTheLastArgument) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  RawReply r = transactRaw(lbs->asBinder(), 20, words({4, 99, 98}));
  EXPECT_EQ(r.status, STATUS_OK);
  EXPECT_EQ(r.reply, words({0}));
  EXPECT_EQ(lbs->last(), "sendBatteryState(4)");
}

TEST_F(ProtocolTest, StubStartsResultsAtTheirDefaults) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  EXPECT_EQ(transactRaw(lbs->asBinder(), 36, {}).reply, words({0, 0}));
  EXPECT_EQ(
      transactRaw(lbs->asBinder(), 29, concat({words({1, 0}), Bytes(24, 0), words({3})})).reply,
      words({0, 0}));
  lbs->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(4); });
  lbs->setResult("getSupportAblity", int32_t{9});
  RawReply error = transactRaw(lbs->asBinder(), 36, {});
  EXPECT_EQ(error.status, STATUS_OK);
  // EX_SERVICE_SPECIFIC, empty message, empty stack-trace header, the code; no result.
  EXPECT_EQ(error.reply, words({-8, 0, 0, 0, 4}));
}

TEST_F(ProtocolTest, OnewayStubDropsTheStatusAndWritesNothing) {
  auto lbs = ndk::SharedRefBase::make<RecordingZeldLbs>();
  lbs->answerWith([] { return ndk::ScopedAStatus::fromExceptionCode(EX_SECURITY); });
  RawReply r = transactRaw(lbs->asBinder(), 31, words({7}),
                           static_cast<binder_flags_t>(FLAG_ONEWAY) | FLAG_PRIVATE_VENDOR);
  EXPECT_EQ(r.status, STATUS_OK);
  EXPECT_TRUE(r.reply.empty());
  EXPECT_EQ(lbs->last(), "sendMccCode(7)");
}

}  // namespace
