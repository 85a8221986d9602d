// A raw client that writes frames (or junk) to the daemon's socket itself: malformed frames
// close only its own connection, and forged or stale handles fail only its own transaction.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <cstring>

#include "child_process.h"
#include "parcel_internal.h"
#include "test_service.h"
#include "transport/frame.h"
#include "transport/socket_dir.h"

namespace transport_test {
namespace {

using binder_transport::Frame;
using binder_transport::FrameReader;
using binder_transport::ObjectOwner;
using binder_transport::ParcelView;
using binder_transport::ReplyFrame;
using binder_transport::TransactionFrame;
using binder_transport::UniqueFd;
using binder_transport::WireObject;

constexpr char kInstance[] = "test.transport.IEchoService/raw";

class RawClient {
 public:
  explicit RawClient(const std::string& dir) {
    const std::string path = binder_transport::socketPathFor(
        dir, *binder_transport::encodeInstanceName(kInstance));
    fd_ = binder_transport::connectToSocket(path);
  }
  bool connected() const { return fd_.valid(); }

  void send(const void* bytes, size_t size) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
      const ssize_t n = ::send(fd_.get(), p, size, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        pollfd w{fd_.get(), POLLOUT, 0};
        ::poll(&w, 1, 1000);
        continue;
      }
      ASSERT_GT(n, 0) << std::strerror(errno);
      p += n;
      size -= static_cast<size_t>(n);
    }
  }
  void send(const std::vector<uint8_t>& frame) { send(frame.data(), frame.size()); }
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

  // Sends a two-way transaction and returns its reply (status INT32_MIN if none came).
  ReplyFrame transact(TransactionFrame header, const std::vector<uint8_t>& data,
                      const std::vector<WireObject>& objects = {}) {
    header.transaction_id = next_id_++;
    std::vector<uint8_t> frame;
    EXPECT_TRUE(binder_transport::encodeTransaction(
        header, ParcelView{data.data(), data.size(), &objects}, &frame));
    send(frame);
    Frame reply;
    if (!receive(&reply) || !std::holds_alternative<ReplyFrame>(reply)) {
      return ReplyFrame{0, INT32_MIN, {}, {}};
    }
    EXPECT_EQ(std::get<ReplyFrame>(reply).transaction_id, header.transaction_id);
    return std::get<ReplyFrame>(reply);
  }

  int32_t ping() {
    TransactionFrame header;
    header.code = 0x5f504e47;  // '_PNG'
    return transact(header, {}).status;
  }

 private:
  UniqueFd fd_;
  FrameReader reader_;
  uint64_t next_id_ = 1;
};

// A request for the test service: its interface token, then `slots` binder slots.
std::vector<uint8_t> request(int slots = 0) {
  AParcel parcel;
  EXPECT_EQ(binder_host::writeInterfaceToken(&parcel, kServiceDescriptor), STATUS_OK);
  std::vector<uint8_t> data(parcel.data(), parcel.data() + parcel.dataSize());
  for (int i = 0; i < slots; ++i) {
    uint8_t slot[binder_host::kBinderSlotSize];
    binder_host::encodeBinderSlot(binder_host::BinderSlot{binder_host::kBinderTypeHandle, 0, 0, 0, 0},
                                  slot);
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
    binder_transport::encodeTransaction(t, ParcelView{data.data(), data.size(), &objects},
                                        &huge_count);
    const uint32_t count = 0x7fffffff;
    std::memcpy(huge_count.data() + 8 + 36, &count, 4);
  }
  std::vector<uint8_t> truncated = header(100, 1);
  truncated.resize(truncated.size() + 10, 0);
  std::vector<uint8_t> stray_reply;
  binder_transport::encodeReply(12345, 0, ParcelView{}, &stray_reply);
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
      {"DEC_REFS of the published node", binder_transport::encodeDecRefs(0, 1), false},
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
    uint64_t target;
    uint32_t flags;
    std::vector<WireObject> objects;
  } const cases[] = {
      {"target never sent", 999, 0, {}},
      {"receiver node never sent", 0, 0, {{slot_at, ObjectOwner::kReceiverNode, 77, ""}}},
      {"sender node 0 from a client", 0, 0, {{slot_at, ObjectOwner::kSenderNode, 0, ""}}},
      {"misaligned slot", 0, 0, {{slot_at + 2, ObjectOwner::kSenderNode, 1, ""}}},
      {"slot past the end", 0, 0, {{slot_at + 4, ObjectOwner::kSenderNode, 1, ""}}},
      {"overlapping slots",
       0,
       0,
       {{slot_at, ObjectOwner::kSenderNode, 1, ""}, {slot_at + 4, ObjectOwner::kSenderNode, 2, ""}}},
      {"unknown flag", 0, 0x100, {}},
  };
  for (const Case& c : cases) {
    TransactionFrame t;
    t.target = c.target;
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
  t.code = kNewToken;
  const ReplyFrame reply = raw.transact(t, request());
  ASSERT_EQ(reply.status, STATUS_OK);
  ASSERT_EQ(reply.objects.size(), 1u);
  const uint64_t token = reply.objects[0].node_id;
  EXPECT_EQ(reply.objects[0].owner, ObjectOwner::kSenderNode);
  EXPECT_EQ(reply.objects[0].descriptor, kTokenDescriptor);

  // Held: the token answers pings. Given back: it is freed and its handle names nothing.
  TransactionFrame ping;
  ping.code = 0x5f504e47;
  ping.target = token;
  EXPECT_EQ(raw.transact(ping, {}).status, STATUS_OK);
  raw.send(binder_transport::encodeDecRefs(token, 1));
  ndk::ScopedAParcel counts;
  ASSERT_EQ(call(service_.get(), serviceClass(), kWaitCounts,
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

}  // namespace
}  // namespace transport_test
