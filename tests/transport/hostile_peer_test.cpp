// A raw client that writes frames (or junk) to the daemon's socket itself: malformed frames and
// broken handshakes close only its own connection, and forged or stale handles fail only its own
// transaction.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <thread>

#include "base/io.h"
#include "child_process.h"
#include "parcel_internal.h"
#include "test_service.h"
#include "transport/frame.h"
#include "transport/socket_dir.h"

namespace transport_test {
namespace {

using binder_base::UniqueFd;
using binder_transport::Frame;
using binder_transport::FrameReader;
using binder_transport::HelloFrame;
using binder_transport::ObjectOwner;
using binder_transport::ParcelView;
using binder_transport::ProcessToken;
using binder_transport::ReplyFrame;
using binder_transport::TransactionFrame;
using binder_transport::WelcomeFrame;
using binder_transport::WireObject;

constexpr char kInstance[] = "test.transport.IEchoService/raw";

ProcessToken randomToken() {
  static std::mt19937_64 random{std::random_device{}()};
  ProcessToken token;
  for (uint8_t& byte : token) byte = static_cast<uint8_t>(random());
  return token;
}

class RawClient {
 public:
  // How far the constructor takes the connection.
  enum class Stage {
    kConnected,  // nothing read or sent yet (the daemon's HELLO is waiting to be read)
    kGreeted,    // the daemon's HELLO read
    kInUse,      // handshake done as `token`, and the service looked up (service())
  };

  explicit RawClient(const std::string& dir, Stage stage = Stage::kInUse,
                     ProcessToken token = randomToken()) {
    const std::string path =
        binder_transport::socketPathFor(dir, *binder_transport::encodeInstanceName(kInstance));
    fd_ = binder_transport::connectToSocket(path);
    if (!fd_ || stage == Stage::kConnected) return;
    Frame frame;
    if (!receive(&frame) || !std::holds_alternative<HelloFrame>(frame)) {
      ADD_FAILURE() << "the daemon did not greet";
      fd_.reset();
      return;
    }
    daemon_room_ = std::get<HelloFrame>(frame).onewayRoom;
    if (stage == Stage::kGreeted) return;
    accepted_ = sayHello(token);
    if (!accepted_) return;
    const ReplyFrame reply = lookup(kInstance);
    EXPECT_EQ(reply.status, STATUS_OK);
    if (reply.objects.size() == 1 && reply.objects[0].owner == ObjectOwner::kSenderNode) {
      service_ = reply.objects[0].nodeId;
      EXPECT_EQ(reply.objects[0].descriptor, kServiceDescriptor);
    } else {
      ADD_FAILURE() << "LOOKUP did not answer one node";
    }
  }
  bool connected() const { return fd_.valid(); }
  // Whether the daemon took this connection (WELCOME 1).
  bool accepted() const { return accepted_; }
  // The daemon's node of the service, from LOOKUP.
  uint64_t service() const { return service_; }
  // The room for queued oneway calls the daemon's HELLO announced.
  uint32_t daemonRoom() const { return daemon_room_; }

  // Our half of the handshake; true for WELCOME 1.
  bool sayHello(const ProcessToken& token) {
    HelloFrame hello;
    hello.token = token;
    send(binder_transport::encodeHello(hello));
    Frame frame;
    return receive(&frame) && std::holds_alternative<WelcomeFrame>(frame) &&
           std::get<WelcomeFrame>(frame).accepted;
  }
  void close() { fd_.reset(); }

  // Sends LOOKUP and returns its reply (status INT32_MIN if none came).
  ReplyFrame lookup(const std::string& name) {
    const uint64_t id = next_id_++;
    std::vector<uint8_t> frame;
    EXPECT_TRUE(binder_transport::encodeLookup(id, name, &frame));
    send(frame);
    Frame reply;
    if (!receive(&reply) || !std::holds_alternative<ReplyFrame>(reply)) {
      return ReplyFrame{0, INT32_MIN, {}, {}, {}};
    }
    EXPECT_EQ(std::get<ReplyFrame>(reply).transactionId, id);
    return std::move(std::get<ReplyFrame>(reply));
  }

  // True once the daemon has closed the connection (having sent nothing but handshake frames
  // and credits).
  bool closedByDaemon() {
    Frame frame;
    while (receive(&frame)) {
      if (!std::holds_alternative<HelloFrame>(frame) &&
          !std::holds_alternative<WelcomeFrame>(frame) &&
          !std::holds_alternative<binder_transport::CreditFrame>(frame)) {
        return false;
      }
    }
    return true;
  }

  void send(const void* bytes, size_t size) {
    ASSERT_TRUE(trySend(bytes, size)) << std::strerror(errno);
  }
  // Sends all of it; false when the daemon closed the connection first.
  bool trySend(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
      const ssize_t n = ::send(fd_.get(), p, size, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd w{fd_.get(), POLLOUT, 0};
        ::poll(&w, 1, 1000);
        continue;
      }
      if (n <= 0) return false;
      p += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }
  void send(const std::vector<uint8_t>& frame) { send(frame.data(), frame.size()); }
  // Sends `size` bytes with `descriptors` passed alongside (SCM_RIGHTS).
  void sendWithDescriptors(const uint8_t* bytes, size_t size, const std::vector<int>& descriptors) {
    const iovec piece{const_cast<uint8_t*>(bytes), size};
    EXPECT_EQ(
        binder_base::sendAll(fd_.get(), &piece, 1, 1000, descriptors.data(), descriptors.size()),
        binder_base::IoStatus::kDone);
  }
  void shutdownWrite() { ::shutdown(fd_.get(), SHUT_WR); }

  // The next frame from the daemon; false when it closed the connection (safety bound 30 s).
  bool receive(Frame* frame) {
    for (;;) {
      const FrameReader::Result result = reader_.readFrame(fd_.get(), frame);
      if (result == FrameReader::Result::kFrame) return true;
      if (result != FrameReader::Result::kWouldBlock) return false;
      pollfd r{fd_.get(), POLLIN, 0};
      if (::poll(&r, 1, 30000) <= 0) {
        ADD_FAILURE() << "the daemon neither answered nor closed";
        return false;
      }
    }
  }

  // Sends a two-way transaction (giving `header` its id) and returns its reply (status
  // INT32_MIN if none came).
  ReplyFrame transact(TransactionFrame& header, const std::vector<uint8_t>& data,
                      const std::vector<WireObject>& objects = {}) {
    header.transactionId = next_id_++;
    std::vector<uint8_t> frame;
    EXPECT_TRUE(binder_transport::encodeTransaction(
        header, ParcelView{data.data(), data.size(), &objects}, &frame));
    send(frame);
    Frame reply;
    if (!receive(&reply) || !std::holds_alternative<ReplyFrame>(reply)) {
      return ReplyFrame{0, INT32_MIN, {}, {}, {}};
    }
    EXPECT_EQ(std::get<ReplyFrame>(reply).transactionId, header.transactionId);
    return std::move(std::get<ReplyFrame>(reply));
  }

  int32_t ping() {
    TransactionFrame header;
    header.target = service_;
    header.code = 0x5f504e47;  // '_PNG'
    return transact(header, {}).status;
  }

 private:
  UniqueFd fd_;
  FrameReader reader_;
  uint64_t next_id_ = 1;
  bool accepted_ = false;
  uint64_t service_ = 0;
  uint32_t daemon_room_ = 0;
};

// A request for the test service: its interface token, then `slots` binder slots.
std::vector<uint8_t> request(int slots = 0) {
  AParcel parcel;
  EXPECT_EQ(binder_host::writeInterfaceToken(&parcel, kServiceDescriptor), STATUS_OK);
  std::vector<uint8_t> data(parcel.data(), parcel.data() + parcel.dataSize());
  for (int i = 0; i < slots; ++i) {
    uint8_t slot[binder_base::kBinderSlotSize];
    binder_host::encodeBinderSlot(
        binder_host::BinderSlot{binder_host::kBinderTypeHandle, 0, 0, 0, 0}, slot);
    data.insert(data.end(), slot, slot + sizeof slot);
  }
  return data;
}

std::vector<uint8_t> header(uint32_t length, uint32_t kind) {
  std::vector<uint8_t> bytes(8);
  std::memcpy(bytes.data(), &length, 4);
  std::memcpy(bytes.data() + 4, &kind, 4);
  return bytes;
}

class HostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(daemon_.waitForLine("ready"));
    service_ = waitForService(kInstance);
    ASSERT_TRUE(service_.get());
  }
  int32_t transactionCount() {
    ndk::ScopedAParcel reply;
    int32_t count = -1;
    if (call(service_.get(), serviceClass(), kTransactionCount, nullptr, &reply) == STATUS_OK) {
      AParcel_readInt32(reply.get(), &count);
    }
    return count;
  }

  ScopedSocketDirectory dir_;
  ChildProcess daemon_{{TRANSPORT_TEST_DAEMON, kInstance}};
  ndk::SpAIBinder service_;
};

TEST_F(HostilePeerTest, MalformedFramesCloseOnlyThatConnection) {
  std::vector<uint8_t> huge_count;
  {
    TransactionFrame t;
    const std::vector<uint8_t> data = request(1);
    const std::vector<WireObject> objects = {{0, ObjectOwner::kSenderNode, 1, ""}};
    ASSERT_TRUE(binder_transport::encodeTransaction(
        t, ParcelView{data.data(), data.size(), &objects}, &huge_count));
    const uint32_t count = 0x7fffffff;
    std::memcpy(huge_count.data() + 8 + 36, &count, 4);
  }
  std::vector<uint8_t> truncated = header(100, 1);
  truncated.resize(truncated.size() + 10, 0);
  std::vector<uint8_t> stray_reply;
  ASSERT_TRUE(binder_transport::encodeReply(12345, 0, ParcelView{}, &stray_reply));
  const std::string http = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool then_close_writing;
  } const cases[] = {
      {"text", std::vector<uint8_t>(http.begin(), http.end()), false},
      {"oversized length", header(static_cast<uint32_t>(binder_transport::kMaxFramePayload + 1), 1),
       false},
      {"length 4 GiB - 1", header(0xffffffffu, 1), false},
      {"unknown kind", header(0, 99), false},
      {"truncated frame", truncated, true},
      {"impossible object count", huge_count, false},
      {"reply nobody asked for", stray_reply, false},
      {"DEC_REFS of a node never sent", binder_transport::encodeDecRefs(5, 1), false},
      {"DEC_REFS of node 0", binder_transport::encodeDecRefs(0, 1), false},
      {"second HELLO", binder_transport::encodeHello(HelloFrame{}), false},
      {"WELCOME after the handshake", binder_transport::encodeWelcome(true), false},
  };
  for (const Case& c : cases) {
    RawClient raw(dir_.path());
    ASSERT_TRUE(raw.connected()) << c.name;
    RawClient bystander(dir_.path());
    ASSERT_EQ(bystander.ping(), STATUS_OK) << c.name;
    raw.send(c.bytes.data(), c.bytes.size());
    if (c.then_close_writing) raw.shutdownWrite();
    Frame frame;
    EXPECT_FALSE(raw.receive(&frame)) << c.name << ": connection left open";
    EXPECT_EQ(bystander.ping(), STATUS_OK) << c.name << ": another connection was hurt";
    EXPECT_GT(transactionCount(), 0) << c.name << ": the daemon stopped serving its clients";
  }
}

TEST_F(HostilePeerTest, ForgedHandlesFailOnlyThatTransaction) {
  RawClient raw(dir_.path());
  ASSERT_TRUE(raw.connected());
  const int32_t before = transactionCount();
  const std::vector<uint8_t> one_slot = request(1);
  const uint32_t slot_at = static_cast<uint32_t>(request().size());
  struct Case {
    const char* name;
    std::optional<uint64_t> target;  // none: the service
    uint32_t flags;
    std::vector<WireObject> objects;
  } const cases[] = {
      {"target never sent", 999, 0, {}},
      {"target 0", 0, 0, {}},
      {"receiver node never sent", {}, 0, {{slot_at, ObjectOwner::kReceiverNode, 77, ""}}},
      {"receiver node 0", {}, 0, {{slot_at, ObjectOwner::kReceiverNode, 0, ""}}},
      {"sender node 0", {}, 0, {{slot_at, ObjectOwner::kSenderNode, 0, ""}}},
      {"misaligned slot", {}, 0, {{slot_at + 2, ObjectOwner::kSenderNode, 1, ""}}},
      {"slot past the end", {}, 0, {{slot_at + 4, ObjectOwner::kSenderNode, 1, ""}}},
      {"overlapping slots",
       {},
       0,
       {{slot_at, ObjectOwner::kSenderNode, 1, ""},
        {slot_at + 4, ObjectOwner::kSenderNode, 2, ""}}},
      {"unknown flag", {}, 0x100, {}},
  };
  for (const Case& c : cases) {
    TransactionFrame t;
    t.target = c.target.value_or(raw.service());
    t.code = kEcho;
    t.flags = c.flags;
    EXPECT_EQ(raw.transact(t, one_slot, c.objects).status, STATUS_BAD_VALUE) << c.name;
    EXPECT_EQ(raw.ping(), STATUS_OK) << c.name << ": the connection did not survive";
  }
  EXPECT_EQ(transactionCount(), before + 1) << "a refused transaction reached the service";
}

TEST_F(HostilePeerTest, HandlesGivenBackAreStale) {
  RawClient raw(dir_.path());
  ASSERT_TRUE(raw.connected());
  TransactionFrame t;
  t.target = raw.service();
  t.code = kNewToken;
  const ReplyFrame reply = raw.transact(t, request());
  ASSERT_EQ(reply.status, STATUS_OK);
  ASSERT_EQ(reply.objects.size(), 1u);
  const uint64_t token = reply.objects[0].nodeId;
  EXPECT_EQ(reply.objects[0].owner, ObjectOwner::kSenderNode);
  EXPECT_EQ(reply.objects[0].descriptor, kTokenDescriptor);

  // Held: the token answers pings. Given back: it is freed and its handle names nothing.
  TransactionFrame ping;
  ping.code = 0x5f504e47;
  ping.target = token;
  EXPECT_EQ(raw.transact(ping, {}).status, STATUS_OK);
  raw.send(binder_transport::encodeDecRefs(token, 1));
  ndk::ScopedAParcel counts;
  ASSERT_EQ(call(
                service_.get(), serviceClass(), kWaitCounts,
                [](AParcel* in) {
                  binder_status_t s = AParcel_writeInt32(in, 0);
                  return s != STATUS_OK ? s : AParcel_writeInt32(in, 0);
                },
                &counts),
            STATUS_OK);
  int32_t live = -1;
  ASSERT_EQ(AParcel_readInt32(counts.get(), &live), STATUS_OK);
  EXPECT_EQ(live, 0);
  EXPECT_EQ(raw.transact(ping, {}).status, STATUS_BAD_VALUE);
  // Giving back more than was received is a protocol violation.
  raw.send(binder_transport::encodeDecRefs(token, 1));
  Frame frame;
  EXPECT_FALSE(raw.receive(&frame));
  EXPECT_EQ(RawClient(dir_.path()).ping(), STATUS_OK);
}

// ---- Handshake -----------------------------------------------------------------------------

TEST_F(HostilePeerTest, BrokenHandshakesCloseOnlyThatConnection) {
  const std::string text = "GET / HTTP/1.1\r\n\r\n";
  HelloFrame other_version;
  other_version.version = binder_transport::kHandshakeVersion + 1;
  std::vector<uint8_t> short_hello = header(19, 4);
  short_hello.resize(short_hello.size() + 19, 0);
  std::vector<uint8_t> long_hello = header(21, 4);
  long_hello.resize(long_hello.size() + 21, 0);
  std::vector<uint8_t> lookup;
  ASSERT_TRUE(binder_transport::encodeLookup(1, kInstance, &lookup));
  std::vector<uint8_t> transaction;
  ASSERT_TRUE(binder_transport::encodeTransaction(TransactionFrame{}, ParcelView{}, &transaction));

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"text instead of HELLO", std::vector<uint8_t>(text.begin(), text.end())},
      {"transaction before HELLO", transaction},
      {"LOOKUP before HELLO", lookup},
      {"DEC_REFS before HELLO", binder_transport::encodeDecRefs(1, 1)},
      {"WELCOME instead of HELLO", binder_transport::encodeWelcome(true)},
      {"HELLO of another version", binder_transport::encodeHello(other_version)},
      {"HELLO one byte short", short_hello},
      {"HELLO one byte over", long_hello},
      {"oversized length",
       header(static_cast<uint32_t>(binder_transport::kMaxFramePayload + 1), 4)},
  };
  RawClient bystander(dir_.path());
  ASSERT_TRUE(bystander.accepted());
  for (const Case& c : cases) {
    RawClient raw(dir_.path(), RawClient::Stage::kGreeted);
    ASSERT_TRUE(raw.connected()) << c.name;
    raw.send(c.bytes);
    EXPECT_TRUE(raw.closedByDaemon()) << c.name << ": connection left open";
    EXPECT_EQ(bystander.ping(), STATUS_OK) << c.name << ": another connection was hurt";
    EXPECT_GT(transactionCount(), 0) << c.name << ": the daemon stopped serving its clients";
  }
}

size_t descriptorsOf(pid_t pid) {
  size_t count = 0;
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
  return count;
}

TEST_F(HostilePeerTest, ConnectionsClosedDuringTheHandshakeLeaveNothingBehind) {
  const size_t baseline = descriptorsOf(daemon_.pid());
  for (int i = 0; i < 20; ++i) {
    RawClient(dir_.path(), RawClient::Stage::kConnected).close();
    RawClient(dir_.path(), RawClient::Stage::kGreeted).close();
    // HELLO sent, WELCOME never read.
    RawClient unread(dir_.path(), RawClient::Stage::kGreeted);
    HelloFrame hello;
    hello.token = randomToken();
    unread.send(binder_transport::encodeHello(hello));
    unread.close();
    // In use, holding the service's node, then gone.
    RawClient used(dir_.path());
    EXPECT_EQ(used.ping(), STATUS_OK);
  }
  EXPECT_GT(transactionCount(), 0);
  // The daemon closes each one as it reads its end; the bound is only a safety net.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (descriptorsOf(daemon_.pid()) > baseline && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(descriptorsOf(daemon_.pid()), baseline);
}

TEST_F(HostilePeerTest, ASecondConnectionClaimingALivePeersTokenIsRefused) {
  const ProcessToken token = randomToken();
  RawClient first(dir_.path(), RawClient::Stage::kInUse, token);
  ASSERT_TRUE(first.accepted());
  RawClient second(dir_.path(), RawClient::Stage::kGreeted);
  EXPECT_FALSE(second.sayHello(token));
  EXPECT_TRUE(second.closedByDaemon());
  EXPECT_EQ(first.ping(), STATUS_OK);
  // Once the first is closed, the token is free again.
  first.close();
  RawClient third(dir_.path(), RawClient::Stage::kInUse, token);
  EXPECT_TRUE(third.accepted());
  EXPECT_EQ(third.ping(), STATUS_OK);
}

TEST_F(HostilePeerTest, LookupsAnswerPublishedNamesOnlyAndCountTheirNodes) {
  RawClient raw(dir_.path());
  ASSERT_TRUE(raw.accepted());
  struct Case {
    std::string name;
    int32_t status;
  } const cases[] = {
      {kInstance, STATUS_OK},
      {"test.transport.INobody/default", STATUS_NAME_NOT_FOUND},
      {"", STATUS_NAME_NOT_FOUND},
      {std::string(binder_transport::kMaxInstanceNameLength, 'x'), STATUS_NAME_NOT_FOUND},
  };
  for (const Case& c : cases) {
    const ReplyFrame reply = raw.lookup(c.name);
    EXPECT_EQ(reply.status, c.status) << c.name.substr(0, 40);
    if (c.status == STATUS_OK) {
      ASSERT_EQ(reply.objects.size(), 1u);
      EXPECT_EQ(reply.objects[0].nodeId, raw.service()) << "one object, one node";
    } else {
      EXPECT_TRUE(reply.objects.empty());
    }
  }
  // Looked up twice: two references. Both given back, the node is gone; a new lookup gets a
  // new id.
  raw.send(binder_transport::encodeDecRefs(raw.service(), 2));
  TransactionFrame ping;
  ping.code = 0x5f504e47;
  ping.target = raw.service();
  EXPECT_EQ(raw.transact(ping, {}).status, STATUS_BAD_VALUE);
  const ReplyFrame again = raw.lookup(kInstance);
  ASSERT_EQ(again.objects.size(), 1u);
  EXPECT_NE(again.objects[0].nodeId, raw.service());
  ping.target = again.objects[0].nodeId;
  EXPECT_EQ(raw.transact(ping, {}).status, STATUS_OK);
}

// A peer that ignores the credit and keeps sending oneway calls to a handler that holds is cut off
// once they exceed the room the daemon announced; with BINDER_HOST_LOG set, the daemon logs the
// drop with our pid and the reason, and others are still served.
TEST(HostilePeerLogTest, APeerIgnoringTheCreditIsCutOffAndTheDropIsLogged) {
  ScopedSocketDirectory dir;
  const std::string log = dir.path() + "/daemon.log";
  ChildProcess daemon({"/bin/sh", "-c", "BINDER_HOST_LOG=1 exec \"$0\" \"$1\" 2>\"$2\"",
                       TRANSPORT_TEST_DAEMON, kInstance, log});
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());

  RawClient raw(dir.path());
  ASSERT_TRUE(raw.accepted());
  EXPECT_EQ(raw.daemonRoom(), binder_transport::kDefaultOnewayRoom);
  const std::vector<int8_t> padding(128 * 1024);
  // 768 KiB: beyond the room, as at most the first, which holds, has started.
  for (int32_t i = 0; i < 6; ++i) {
    AParcel parcel;
    ASSERT_EQ(binder_host::writeInterfaceToken(&parcel, kServiceDescriptor), STATUS_OK);
    ASSERT_EQ(AParcel_writeInt32(&parcel, i), STATUS_OK);
    ASSERT_EQ(AParcel_writeInt32(&parcel, i == 0 ? 1 : 0), STATUS_OK);
    ASSERT_EQ(AParcel_writeByteArray(&parcel, padding.data(), static_cast<int32_t>(padding.size())),
              STATUS_OK);
    TransactionFrame header;
    header.transactionId = 100 + static_cast<uint64_t>(i);
    header.target = raw.service();
    header.code = kRecord;
    header.flags = FLAG_ONEWAY;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(binder_transport::encodeTransaction(
        header, ParcelView{parcel.data(), parcel.dataSize(), nullptr}, &frame));
    if (!raw.trySend(frame.data(), frame.size())) break;  // cut off already
  }
  EXPECT_TRUE(raw.closedByDaemon());

  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(service.get(), serviceClass(), kTransactionCount, nullptr, &reply), STATUS_OK);
  EXPECT_EQ(call(service.get(), serviceClass(), kReleaseRecords, nullptr, &reply), STATUS_OK);
  const std::string expected = "binder-host[" + std::to_string(daemon.pid()) +
                               "]: connection to pid " + std::to_string(::getpid()) + " uid " +
                               std::to_string(::getuid()) +
                               " dropped: oneway calls beyond the room given";
  // Written as the connection is dropped; the bound is only a safety net.
  std::string logged;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (;;) {
    std::ifstream in(log);
    logged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (logged.find(expected) != std::string::npos ||
        std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(logged.find(expected), std::string::npos) << logged;
}

// ---- file descriptors -----------------------------------------------------------------------

// A kUseDescriptor request as a raw peer sends it: `declared` descriptors of `fd` (the first
// followed by the string "x"), with the object table that declares them.
struct DescriptorRequest {
  std::vector<uint8_t> data;
  std::vector<WireObject> objects;
};
DescriptorRequest descriptorRequest(int fd, size_t declared) {
  AParcel parcel;
  EXPECT_EQ(binder_host::writeInterfaceToken(&parcel, kServiceDescriptor), STATUS_OK);
  for (size_t i = 0; i < declared; ++i) {
    EXPECT_EQ(AParcel_writeParcelFileDescriptor(&parcel, fd), STATUS_OK);
    if (i == 0) {
      EXPECT_EQ(AParcel_writeString(&parcel, "x", 1), STATUS_OK);
    }
  }
  DescriptorRequest request;
  request.data.assign(parcel.data(), parcel.data() + parcel.dataSize());
  for (const binder_host::ParcelDescriptor& d : parcel.descriptors()) {
    WireObject object;
    object.offset = static_cast<uint32_t>(d.offset);
    object.owner = ObjectOwner::kFileDescriptor;
    request.objects.push_back(object);
  }
  return request;
}

class HostileDescriptorTest : public HostilePeerTest {
 protected:
  void SetUp() override {
    HostilePeerTest::SetUp();
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    read_end_.reset(ends[0]);
    write_end_.reset(ends[1]);
  }
  int32_t daemonDescriptors() {
    ndk::ScopedAParcel reply;
    int32_t count = -1;
    if (call(service_.get(), serviceClass(), kOpenDescriptors, nullptr, &reply) == STATUS_OK) {
      AParcel_readInt32(reply.get(), &count);
    }
    return count;
  }
  // The daemon's count once it is back at `expected` (connections close as their last
  // reference goes), or the last count seen (safety bound: 30 s).
  int32_t daemonDescriptorsSettledAt(int32_t expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int32_t count = daemonDescriptors();
    while (count != expected && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      count = daemonDescriptors();
    }
    return count;
  }
  std::vector<int> copies(size_t n) { return std::vector<int>(n, write_end_.get()); }

  UniqueFd read_end_;
  UniqueFd write_end_;
};

TEST_F(HostileDescriptorTest, ADeclaredDescriptorArrivesAndOneComesBack) {
  RawClient raw(dir_.path());
  ASSERT_TRUE(raw.accepted());
  const int32_t before = daemonDescriptors();
  TransactionFrame t;
  t.transactionId = 1;
  t.target = raw.service();
  t.code = kUseDescriptor;
  const DescriptorRequest request = descriptorRequest(write_end_.get(), 1);
  std::vector<uint8_t> frame;
  ASSERT_TRUE(binder_transport::encodeTransaction(
      t, ParcelView{request.data.data(), request.data.size(), &request.objects}, &frame));
  raw.sendWithDescriptors(frame.data(), frame.size(), copies(1));
  Frame reply;
  ASSERT_TRUE(raw.receive(&reply));
  ASSERT_TRUE(std::holds_alternative<ReplyFrame>(reply));
  const ReplyFrame& r = std::get<ReplyFrame>(reply);
  EXPECT_EQ(r.status, STATUS_OK);
  ASSERT_EQ(r.descriptors.size(), 1u) << "the reply's pipe comes with its frame";
  ASSERT_EQ(r.objects.size(), 1u);
  EXPECT_EQ(r.objects[0].owner, ObjectOwner::kFileDescriptor);
  EXPECT_EQ(readAll(r.descriptors[0].get()), "from " + std::to_string(daemon_.pid()));
  char byte = 0;
  ASSERT_EQ(::read(read_end_.get(), &byte, 1), 1);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(daemonDescriptorsSettledAt(before), before);
}

TEST_F(HostileDescriptorTest, DescriptorsThatDoNotMatchTheirFrameCloseTheConnectionLeakingNone) {
  const int32_t daemon_before = daemonDescriptors();
  const int ours_before = openDescriptorCount();
  ASSERT_GT(daemon_before, 0);
  enum class Shape { kOneSend, kTwoSends, kLookup };
  struct Case {
    const char* name;
    size_t declared;  // descriptor entries of the transaction (254: one beyond the limit)
    size_t sent;      // descriptors passed with it
    Shape shape;
  } const cases[] = {
      {"declared, none passed", 1, 0, Shape::kOneSend},
      {"passed, none declared", 0, 2, Shape::kOneSend},
      {"more passed than declared", 1, 2, Shape::kOneSend},
      {"all a send may carry for one declared", 1, binder_base::kMaxDescriptorsPerSend,
       Shape::kOneSend},
      {"fewer passed than declared", 3, 2, Shape::kOneSend},
      {"one frame's descriptors in two sends", 2, 2, Shape::kTwoSends},
      {"more declared than a frame may carry", binder_transport::kMaxDescriptorsPerFrame + 1,
       binder_base::kMaxDescriptorsPerSend, Shape::kOneSend},
      {"a descriptor with a lookup", 0, 1, Shape::kLookup},
  };
  for (const Case& c : cases) {
    RawClient raw(dir_.path());
    ASSERT_TRUE(raw.accepted()) << c.name;
    std::vector<uint8_t> frame;
    if (c.shape == Shape::kLookup) {
      ASSERT_TRUE(binder_transport::encodeLookup(7, kInstance, &frame));
    } else {
      TransactionFrame t;
      t.transactionId = 1;
      t.target = raw.service();
      t.code = kUseDescriptor;
      DescriptorRequest request = descriptorRequest(write_end_.get(), c.declared);
      if (c.declared > binder_transport::kMaxDescriptorsPerFrame) {
        // No encoder writes such a table: the last entry goes as a node and is turned into a
        // descriptor in the bytes.
        request.objects.back().owner = ObjectOwner::kSenderNode;
      }
      ASSERT_TRUE(binder_transport::encodeTransaction(
          t, ParcelView{request.data.data(), request.data.size(), &request.objects}, &frame))
          << c.name;
      if (c.declared > binder_transport::kMaxDescriptorsPerFrame) {
        const uint32_t owner = static_cast<uint32_t>(ObjectOwner::kFileDescriptor);
        std::memcpy(frame.data() + frame.size() - 20 + 4, &owner, 4);
      }
    }
    if (c.shape == Shape::kTwoSends) {
      const size_t half = frame.size() / 2;
      raw.sendWithDescriptors(frame.data(), half, copies(1));
      raw.sendWithDescriptors(frame.data() + half, frame.size() - half, copies(1));
    } else {
      raw.sendWithDescriptors(frame.data(), frame.size(), copies(c.sent));
    }
    EXPECT_TRUE(raw.closedByDaemon()) << c.name;
  }
  EXPECT_EQ(daemonDescriptorsSettledAt(daemon_before), daemon_before)
      << "the daemon kept descriptors of refused frames open";
  EXPECT_EQ(openDescriptorCount(), ours_before);
  // Nobody else was disturbed, and the pipe has no writer left but ours.
  int32_t value = 0;
  std::string text;
  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(
                service_.get(), serviceClass(), kEcho,
                [](AParcel* in) {
                  binder_status_t s = AParcel_writeInt32(in, 5);
                  return s != STATUS_OK ? s : AParcel_writeString(in, "ok", 2);
                },
                &reply),
            STATUS_OK);
  ASSERT_EQ(AParcel_readInt32(reply.get(), &value), STATUS_OK);
  EXPECT_EQ(value, 5);
  if (HasFailure()) return;  // a descriptor left open in the daemon would block the read
  write_end_.reset();
  EXPECT_EQ(readAll(read_end_.get()), "") << "a refused frame's descriptor was used";
}

}  // namespace
}  // namespace transport_test
