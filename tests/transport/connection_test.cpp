// One Connection in this process over a socketpair whose other end the test writes itself: a
// connection killed by what its peer sent keeps the reason, for the host's diagnostics; oneway
// calls of several threads that queue behind a send leave together.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "child_process.h"
#include "parcel_internal.h"
#include "transport/connection.h"
#include "transport/frame.h"
#include "transport/process_state.h"

namespace binder_transport {

using binder_base::UniqueFd;

namespace {

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    peer_.reset(fds[1]);
    connection_ = Connection::create(UniqueFd(fds[0]), PeerCredentials{::getpid(), ::getuid()},
                                     /*established=*/true, kDefaultOnewayRoom);
    ProcessState::instance().addConnection(connection_);
  }
  void send(const std::vector<uint8_t>& bytes) {
    ASSERT_EQ(::send(peer_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // A two-way call: the calling thread reads the connection while it waits.
  binder_status_t call() {
    AParcel request;
    AParcel reply;
    return connection_->transact(1, 1, request, &reply, 0);
  }
  UniqueFd peer_;
  std::shared_ptr<Connection> connection_;
};

TEST_F(ConnectionTest, AMalformedFrameKillsWithItsReason) {
  const uint32_t junk[3] = {4, 99, 0};  // a frame of an unknown kind
  send(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(junk),
                            reinterpret_cast<const uint8_t*>(junk) + sizeof junk));
  EXPECT_EQ(call(), STATUS_DEAD_OBJECT);
  EXPECT_TRUE(connection_->dead());
  EXPECT_EQ(connection_->killReason(), "a malformed frame");
  const std::vector<std::string> kills = ProcessState::instance().recentKills();
  ASSERT_FALSE(kills.empty());
  EXPECT_EQ(kills.back(), "pid " + std::to_string(::getpid()) + ": a malformed frame");
}

TEST_F(ConnectionTest, AReplyNobodyAskedForKillsWithItsReason) {
  std::vector<uint8_t> stray;
  ASSERT_TRUE(encodeReply(12345, 0, ParcelView{}, &stray));
  send(stray);
  EXPECT_EQ(call(), STATUS_DEAD_OBJECT);
  EXPECT_EQ(connection_->killReason(), "a reply nobody waits for");
}

TEST_F(ConnectionTest, TheReplyIsReadByTheWaitingCaller) {
  // The reply to our first call (id 1) is already there: the caller reads it itself.
  std::vector<uint8_t> reply;
  const uint8_t four[4] = {7, 0, 0, 0};
  ASSERT_TRUE(encodeReply(1, 0, ParcelView{four, sizeof four, nullptr}, &reply));
  send(reply);
  AParcel request;
  AParcel out;
  ASSERT_EQ(connection_->transact(1, 1, request, &out, 0), STATUS_OK);
  int32_t value = 0;
  EXPECT_EQ(AParcel_readInt32(&out, &value), STATUS_OK);
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(connection_->dead());
  EXPECT_TRUE(connection_->killReason().empty());
  connection_->kill("the test is over");
  EXPECT_EQ(connection_->killReason(), "the test is over");
}

// A peer that announced room for exactly kFitting small oneway calls and does not read until
// told: a large two-way call is stuck in its send (socket buffer made small), holding the write
// lock, while the oneway calls queue behind it one at a time.
class JoinedSendTest : public ::testing::Test {
 protected:
  static constexpr size_t kFitting = 6;
  static constexpr size_t kRefused = 4;
  static constexpr size_t kLargeBytes = 256 * 1024;

  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    peer_.reset(fds[1]);
    const auto room = static_cast<uint32_t>(kFitting * transactionFrameSize(4, {}));
    connection_ = Connection::create(UniqueFd(fds[0]), PeerCredentials{::getpid(), ::getuid()},
                                     /*established=*/true, room);
    ProcessState::instance().addConnection(connection_);
    const int small = 4096;
    ASSERT_EQ(::setsockopt(connection_->fd(), SOL_SOCKET, SO_SNDBUF, &small, sizeof small), 0);
  }
  void TearDown() override { connection_->kill("the test is over"); }

  binder_status_t oneway(int32_t sequence) {
    AParcel request;
    if (AParcel_writeInt32(&request, sequence) != STATUS_OK) return STATUS_NO_MEMORY;
    return connection_->transact(1, 1, request, nullptr, FLAG_ONEWAY);
  }
  // Waits for a state only other threads bring about (bounded for safety, not for timing).
  template <typename Condition>
  static bool eventually(Condition condition) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::yield();
    }
    return true;
  }
  bool receive(Frame* frame) {
    for (;;) {
      const FrameReader::Result result = reader_.readFrame(peer_.get(), frame);
      if (result == FrameReader::Result::kFrame) return true;
      if (result != FrameReader::Result::kWouldBlock) return false;
      pollfd ready{peer_.get(), POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) return false;
    }
  }

  transport_test::ScopedSocketDirectory dir_;  // BINDER_HOST_DIR of its own
  UniqueFd peer_;
  std::shared_ptr<Connection> connection_;
  FrameReader reader_;
};

TEST_F(JoinedSendTest, OnewayCallsQueuedBehindASendLeaveInOneSendInOrderAndTheRestAreRefused) {
  const uint64_t sends_before = connection_->sendsMade();
  binder_status_t large_status = STATUS_UNKNOWN_ERROR;
  std::thread large([&] {
    AParcel request;
    const std::vector<int8_t> bytes(kLargeBytes, 0x5a);
    ASSERT_EQ(AParcel_writeByteArray(&request, bytes.data(), static_cast<int32_t>(bytes.size())),
              STATUS_OK);
    AParcel reply;
    large_status = connection_->transact(1, 1, request, &reply, 0);
  });
  // Its first bytes are in: it holds the write lock until the peer reads.
  pollfd ready{peer_.get(), POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 30000), 1);

  std::vector<binder_status_t> fitting_status(kFitting, STATUS_UNKNOWN_ERROR);
  std::vector<std::thread> fitting;
  for (size_t i = 0; i < kFitting; ++i) {
    fitting.emplace_back([&, i] { fitting_status[i] = oneway(static_cast<int32_t>(i)); });
    ASSERT_TRUE(eventually([&] { return connection_->framesWaitingToJoin() == i + 1; }));
  }
  // The room is taken: these wait for credit that does not come, and are refused unsent.
  std::vector<binder_status_t> refused_status(kRefused, STATUS_UNKNOWN_ERROR);
  std::vector<std::thread> refused;
  for (size_t i = 0; i < kRefused; ++i) {
    refused.emplace_back(
        [&, i] { refused_status[i] = oneway(static_cast<int32_t>(kFitting + i)); });
  }
  for (std::thread& t : refused) t.join();
  for (binder_status_t status : refused_status) EXPECT_EQ(status, STATUS_FAILED_TRANSACTION);
  EXPECT_EQ(connection_->framesWaitingToJoin(), kFitting);

  // The peer reads: the large call, then every queued call in the order queued.
  Frame frame;
  ASSERT_TRUE(receive(&frame));
  ASSERT_TRUE(std::holds_alternative<TransactionFrame>(frame));
  const uint64_t large_id = std::get<TransactionFrame>(frame).transactionId;
  EXPECT_EQ(std::get<TransactionFrame>(frame).flags & FLAG_ONEWAY, 0u);
  for (size_t i = 0; i < kFitting; ++i) {
    ASSERT_TRUE(receive(&frame));
    ASSERT_TRUE(std::holds_alternative<TransactionFrame>(frame));
    const TransactionFrame& call = std::get<TransactionFrame>(frame);
    EXPECT_NE(call.flags & FLAG_ONEWAY, 0u);
    ASSERT_EQ(call.data.size(), 4u);
    int32_t sequence = -1;
    std::memcpy(&sequence, call.data.data(), sizeof sequence);
    EXPECT_EQ(sequence, static_cast<int32_t>(i));
  }
  for (std::thread& t : fitting) t.join();
  for (binder_status_t status : fitting_status) EXPECT_EQ(status, STATUS_OK);
  EXPECT_EQ(connection_->framesWaitingToJoin(), 0u);
  EXPECT_EQ(connection_->sendsMade() - sends_before, 2u) << "the queued calls left in one send";

  std::vector<uint8_t> reply;
  ASSERT_TRUE(encodeReply(large_id, 0, ParcelView{}, &reply));
  ASSERT_EQ(::send(peer_.get(), reply.data(), reply.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(reply.size()));
  large.join();
  EXPECT_EQ(large_status, STATUS_OK);
  EXPECT_FALSE(connection_->dead());
  // Nothing else was sent: the refused calls never left.
  pollfd more{peer_.get(), POLLIN, 0};
  EXPECT_EQ(::poll(&more, 1, 0), 0);
}

}  // namespace
}  // namespace binder_transport
