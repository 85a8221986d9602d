// One Connection in this process over a socketpair whose other end the test writes itself: a
// connection killed by what its peer sent keeps the reason, for the host's diagnostics.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "parcel_internal.h"
#include "transport/connection.h"
#include "transport/frame.h"
#include "transport/process_state.h"

namespace binder_transport {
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

}  // namespace
}  // namespace binder_transport
