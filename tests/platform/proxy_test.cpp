// The one proxy (proxy.h) over each channel that supplies it: the test fake's (the object in this
// process), the host transport's and an RPC session's (the object in a child process). The same
// cases hold for all three: the descriptor learned on first association, death links, dump
// forwarding, and one pair of trace records per call.
#include <android/binder_auto_utils.h>
#include <android/binder_host.h>
#include <android/binder_ibinder.h>
#include <android/binder_manager.h>
#include <android/binder_parcel.h>
#include <android/binder_stability.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "child_process.h"
#include "echo_peer.h"
#include "fake_remote_binder.h"
#include "proxy_test_object.h"

namespace {

using transport_test::ChildProcess;
using transport_test::ScopedSocketDirectory;

// Every call of this program is traced, to a file of its own: set before anything runs, as the
// trace file is settled on first use. The peers' children inherit it and trace too.
class TraceFile {
 public:
  TraceFile() {
    char pattern[] = "/tmp/proxy_test.XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    dir_ = pattern;
    path_ = dir_ + "/wire.trace";
    ::setenv("BINDER_HOST_TRACE", path_.c_str(), 1);
  }
  ~TraceFile() {
    ::unlink(path_.c_str());
    ::rmdir(dir_.c_str());
  }
  const std::string& path() const { return path_; }
  // Bytes written so far: where the records of what follows start.
  size_t size() const {
    struct stat st {};
    return ::stat(path_.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  }

 private:
  std::string dir_;
  std::string path_;
};
const TraceFile gTrace;

// One record of the trace (trace.h), the fields these tests look at.
struct Record {
  pid_t pid = 0;
  pid_t peer = 0;
  std::string direction;  // "out" or "in"
  std::string what;       // "call" or "reply"
  uint64_t call = 0;
  std::string descriptor;
  uint32_t code = 0;
  int32_t status = 0;
  std::string bytes;
};

std::vector<Record> recordsSince(size_t offset) {
  std::ifstream in(gTrace.path());
  in.seekg(static_cast<std::streamoff>(offset));
  std::vector<Record> records;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string version, time, tid, flags;
    Record r;
    fields >> version >> time >> r.pid >> tid >> r.peer >> r.direction >> r.what >> r.call >>
        r.descriptor >> r.code >> flags >> r.status >> r.bytes;
    records.push_back(r);
  }
  return records;
}

// Polls until `done` (safety bound: 30 s).
template <typename Done>
bool eventually(Done done) {
  for (int i = 0; i < 3000 && !done(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// ---- the peers: each serves one object of proxy_test_object.h and gives this process a proxy --

// The test fake's channel, forwarding to the object in this process.
class InProcessPeer {
 public:
  static constexpr bool kKnowsDescriptorAtFirst = false;  // made without one
  static constexpr bool kReceiverTraces = false;          // the object runs on the caller's stack

  InProcessPeer()
      : object_(proxy_test::newObject()), proxy_(binder_test::FakeChannel::createProxy("")) {
    binder_test::FakeChannel::of(proxy_.get())->onTransact =
        [object = object_](transaction_code_t code, AParcel* in, AParcel* out,
                           binder_flags_t flags) {
          return object.get()->transact(code, in, out, flags);
        };
  }
  AIBinder* proxy() const { return proxy_.get(); }
  pid_t pid() const { return ::getpid(); }
  void kill() { binder_test::FakeChannel::of(proxy_.get())->die(); }

 private:
  ndk::SpAIBinder object_;
  ndk::SpAIBinder proxy_;
};

// The host transport: the object published by a child process.
class HostTransportPeer {
 public:
  static constexpr bool kKnowsDescriptorAtFirst = true;  // its entry names it
  static constexpr bool kReceiverTraces = true;
  static constexpr char kInstance[] = "test.proxy.IAddOne/default";

  HostTransportPeer() : child_({PROXY_TEST_PEER, "host", kInstance}) {
    if (child_.waitForLine("ready")) proxy_.set(AServiceManager_waitForService(kInstance));
  }
  AIBinder* proxy() const { return proxy_.get(); }
  pid_t pid() const { return child_.pid(); }
  void kill() { child_.kill(); }

 private:
  ScopedSocketDirectory dir_;  // before the child, which inherits it
  ChildProcess child_;
  ndk::SpAIBinder proxy_;
};

// An RPC session with an incoming thread (death is seen there) and descriptors (for dumps): the
// object is the root of a child's server.
class RpcPeer {
 public:
  static constexpr bool kKnowsDescriptorAtFirst = false;  // RPC names no descriptor
  static constexpr bool kReceiverTraces = true;

  RpcPeer() : socketPath_(dir_.path() + "/root"), child_({PROXY_TEST_PEER, "rpc", socketPath_}) {
    if (!child_.waitForLine("ready")) return;
    ARpcSession* session = ARpcSession_new();
    ARpcSession_setMaxIncomingThreads(session, 1);
    ARpcSession_setFileDescriptorTransportMode(session,
                                               ARpcSession_FileDescriptorTransportMode::Unix);
    proxy_.set(
        ARpcSession_setupPreconnectedClient(session, rpc_test::connectToUnixPath, &socketPath_));
    ARpcSession_free(session);
  }
  AIBinder* proxy() const { return proxy_.get(); }
  pid_t pid() const { return child_.pid(); }
  void kill() { child_.kill(); }

 private:
  ScopedSocketDirectory dir_;
  std::string socketPath_;
  ChildProcess child_;
  ndk::SpAIBinder proxy_;
};

template <typename Peer>
class ProxyTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(peer_.proxy(), nullptr) << "the peer did not start"; }

  // kAddOne(41) through the proxy: 42, or -1.
  int32_t addOne() {
    AParcel* request = nullptr;
    if (AIBinder_prepareTransaction(peer_.proxy(), &request) != STATUS_OK) return -1;
    AParcel_writeInt32(request, 41);
    ndk::ScopedAParcel reply;
    int32_t result = -1;
    if (AIBinder_transact(peer_.proxy(), proxy_test::kAddOne, &request, reply.getR(), 0) ==
        STATUS_OK) {
      AParcel_readInt32(reply.get(), &result);
    }
    return result;
  }

  Peer peer_;
};

struct PeerNames {
  template <typename Peer>
  static std::string GetName(int) {
    if (std::is_same_v<Peer, InProcessPeer>) return "InProcess";
    if (std::is_same_v<Peer, HostTransportPeer>) return "HostTransport";
    return "Rpc";
  }
};
using Peers = testing::Types<InProcessPeer, HostTransportPeer, RpcPeer>;
TYPED_TEST_SUITE(ProxyTest, Peers, PeerNames);

TYPED_TEST(ProxyTest, LearnsTheDescriptorOnFirstAssociation) {
  AIBinder* proxy = this->peer_.proxy();
  EXPECT_TRUE(AIBinder_isRemote(proxy));
  EXPECT_EQ(proxy->interfaceDescriptor(),
            TypeParam::kKnowsDescriptorAtFirst ? proxy_test::kDescriptor : "");
  static AIBinder_Class* const otherClass = AIBinder_Class_define(
      "test.proxy.IOther", [](void* args) { return args; }, [](void*) {},
      [](AIBinder*, transaction_code_t, const AParcel*, AParcel*) -> binder_status_t {
        return STATUS_OK;
      });
  EXPECT_FALSE(AIBinder_associateClass(proxy, otherClass));
  // The refused class asked the object (when unknown): the descriptor is known from then on.
  EXPECT_EQ(proxy->interfaceDescriptor(), proxy_test::kDescriptor);
  EXPECT_TRUE(AIBinder_associateClass(proxy, proxy_test::objectClass()));
  EXPECT_EQ(this->addOne(), 42);
}

// The peers whose replies carry proxies (the fake's answer the object itself).
template <typename Peer>
class CrossProcessProxyTest : public ProxyTest<Peer> {};
using CrossProcessPeers = testing::Types<HostTransportPeer, RpcPeer>;
TYPED_TEST_SUITE(CrossProcessProxyTest, CrossProcessPeers, PeerNames);

// A user call from vendor code (FLAG_PRIVATE_VENDOR) is refused, unsent, on a binder whose
// stability is system, as the platform's proxies refuse it, over either transport: a vendor
// context may use vendor and vintf binders only. The refusal is logged with the platform's text.
TYPED_TEST(CrossProcessProxyTest, VendorCallsAreRefusedOnSystemStabilityBinders) {
  const auto vendor = FLAG_PRIVATE_VENDOR;
  const auto vendorOneway = static_cast<binder_flags_t>(FLAG_ONEWAY) | FLAG_PRIVATE_VENDOR;
  struct Case {
    int32_t stability;
    binder_flags_t flags;
    binder_status_t expected;
  };
  const Case cases[] = {
      {ABINDER_HOST_STABILITY_SYSTEM, vendor, STATUS_BAD_TYPE},
      {ABINDER_HOST_STABILITY_SYSTEM, vendorOneway, STATUS_BAD_TYPE},
      {ABINDER_HOST_STABILITY_SYSTEM, 0, STATUS_OK},
      {ABINDER_HOST_STABILITY_VENDOR, vendor, STATUS_OK},
      {ABINDER_HOST_STABILITY_VINTF, vendor, STATUS_OK},
      {ABINDER_HOST_STABILITY_VINTF, vendorOneway, STATUS_OK},
  };
  AIBinder* proxy = this->peer_.proxy();
  ASSERT_TRUE(AIBinder_associateClass(proxy, proxy_test::objectClass()));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stability " << c.stability << ", flags " << c.flags);
    AParcel* request = nullptr;
    ASSERT_EQ(AIBinder_prepareTransaction(proxy, &request), STATUS_OK);
    AParcel_writeInt32(request, c.stability);
    ndk::ScopedAParcel reply;
    ASSERT_EQ(AIBinder_transact(proxy, proxy_test::kNewMarked, &request, reply.getR(), 0),
              STATUS_OK);
    ndk::SpAIBinder marked;
    ASSERT_EQ(AParcel_readStrongBinder(reply.get(), marked.getR()), STATUS_OK);
    ASSERT_TRUE(AIBinder_isRemote(marked.get()));
    EXPECT_EQ(AIBinderHost_getStability(marked.get()), c.stability);
    ASSERT_TRUE(AIBinder_associateClass(marked.get(), proxy_test::objectClass()));

    ASSERT_EQ(setenv("BINDER_HOST_LOG", "1", 1), 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(AIBinder_prepareTransaction(marked.get(), &request), STATUS_OK);
    AParcel_writeInt32(request, 1);
    ndk::ScopedAParcel answer;
    EXPECT_EQ(
        AIBinder_transact(marked.get(), proxy_test::kAddOne, &request, answer.getR(), c.flags),
        c.expected);
    const std::string logged = testing::internal::GetCapturedStderr();
    unsetenv("BINDER_HOST_LOG");
    if (c.expected == STATUS_BAD_TYPE) {
      EXPECT_NE(logged.find("Cannot do a user transaction on a system stability binder "
                            "(test.proxy.IAddOne) in a vendor stability context. (peer pid " +
                            std::to_string(this->peer_.pid()) + ", uid "),
                std::string::npos)
          << logged;
    } else {
      EXPECT_EQ(logged.find("Cannot do a user transaction"), std::string::npos) << logged;
    }
    // Calls the platform checks no stability of still go (ping is no user transaction).
    EXPECT_EQ(AIBinder_ping(marked.get()), STATUS_OK);
  }
}

TYPED_TEST(ProxyTest, DeathEndsLinksAndRefusesNewOnes) {
  AIBinder* proxy = this->peer_.proxy();
  struct Deaths {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
  };
  static Deaths deaths;
  deaths.count = 0;
  ndk::ScopedAIBinder_DeathRecipient recipient(AIBinder_DeathRecipient_new([](void*) {
    std::lock_guard<std::mutex> lock(deaths.mutex);
    ++deaths.count;
    deaths.changed.notify_all();
  }));
  ASSERT_EQ(AIBinder_linkToDeath(proxy, recipient.get(), nullptr), STATUS_OK);
  EXPECT_EQ(AIBinder_ping(proxy), STATUS_OK);
  this->peer_.kill();
  // A process with no reader of its own (this one starts no pool) notices with isAlive.
  EXPECT_TRUE(eventually([&] { return !AIBinder_isAlive(proxy); }));
  {
    std::unique_lock<std::mutex> lock(deaths.mutex);
    // Safety bound only: recipients run on a thread of the carrier's once it noticed.
    EXPECT_TRUE(
        deaths.changed.wait_for(lock, std::chrono::seconds(30), [] { return deaths.count > 0; }));
    EXPECT_EQ(deaths.count, 1);
  }
  EXPECT_EQ(AIBinder_linkToDeath(proxy, recipient.get(), nullptr), STATUS_DEAD_OBJECT);
  EXPECT_EQ(AIBinder_ping(proxy), STATUS_DEAD_OBJECT);
}

TYPED_TEST(ProxyTest, UnlinkingARecipientNeverLinkedIsNotFound) {
  AIBinder* proxy = this->peer_.proxy();
  ndk::ScopedAIBinder_DeathRecipient linked(AIBinder_DeathRecipient_new([](void*) {}));
  ndk::ScopedAIBinder_DeathRecipient unknown(AIBinder_DeathRecipient_new([](void*) {}));
  int cookie = 0;
  ASSERT_EQ(AIBinder_linkToDeath(proxy, linked.get(), &cookie), STATUS_OK);
  EXPECT_EQ(AIBinder_unlinkToDeath(proxy, unknown.get(), &cookie), STATUS_NAME_NOT_FOUND);
  EXPECT_EQ(AIBinder_unlinkToDeath(proxy, linked.get(), nullptr), STATUS_NAME_NOT_FOUND);
  EXPECT_EQ(AIBinder_unlinkToDeath(proxy, linked.get(), &cookie), STATUS_OK);
  EXPECT_EQ(AIBinder_unlinkToDeath(proxy, linked.get(), &cookie), STATUS_NAME_NOT_FOUND);
}

TYPED_TEST(ProxyTest, DumpRunsTheObjectsCallbackOnTheGivenDescriptor) {
  int pipeFds[2];
  ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
  const char* args[] = {"--all", "-v"};
  EXPECT_EQ(AIBinder_dump(this->peer_.proxy(), pipeFds[1], args, 2), STATUS_OK);
  ::close(pipeFds[1]);
  const std::string expected = proxy_test::dumpText(args, 2);
  std::string written;
  char buffer[256];
  pollfd readable{pipeFds[0], POLLIN, 0};
  // Until every copy of the write end is closed; safety bound only.
  while (::poll(&readable, 1, 30000) == 1) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
    if (n <= 0) break;
    written.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  EXPECT_EQ(written, expected);
}

TYPED_TEST(ProxyTest, EachCallIsOnePairOfTraceRecordsOnEachSide) {
  AIBinder* proxy = this->peer_.proxy();
  ASSERT_TRUE(AIBinder_associateClass(proxy, proxy_test::objectClass()));
  const size_t start = gTrace.size();
  ASSERT_EQ(this->addOne(), 42);
  EXPECT_EQ(AIBinder_ping(proxy), STATUS_OK);  // the platform's own codes are not traced
  std::vector<Record> ours;
  std::vector<Record> theirs;
  for (const Record& record : recordsSince(start)) {
    (record.pid == ::getpid() ? ours : theirs).push_back(record);
  }
  const pid_t peer = this->peer_.pid();
  struct Expected {
    const std::vector<Record>* records;
    pid_t pid, peer;
    const char* callDirection;
    const char* replyDirection;
  };
  std::vector<Expected> sides = {{&ours, ::getpid(), peer, "out", "in"}};
  if (TypeParam::kReceiverTraces) {
    sides.push_back({&theirs, peer, ::getpid(), "in", "out"});
  } else {
    EXPECT_TRUE(theirs.empty());
  }
  for (const Expected& side : sides) {
    SCOPED_TRACE(side.callDirection);
    ASSERT_EQ(side.records->size(), 2u);
    const Record& call = (*side.records)[0];
    const Record& reply = (*side.records)[1];
    EXPECT_EQ(call.what, "call");
    EXPECT_EQ(reply.what, "reply");
    EXPECT_EQ(call.direction, side.callDirection);
    EXPECT_EQ(reply.direction, side.replyDirection);
    EXPECT_EQ(call.call, reply.call);
    for (const Record* record : {&call, &reply}) {
      EXPECT_EQ(record->pid, side.pid);
      EXPECT_EQ(record->peer, side.peer);
      EXPECT_EQ(record->descriptor, proxy_test::kDescriptor);
      EXPECT_EQ(record->code, proxy_test::kAddOne);
    }
    EXPECT_EQ(reply.status, STATUS_OK);
    EXPECT_EQ(reply.bytes, "2a000000");  // 42
  }
}

}  // namespace
