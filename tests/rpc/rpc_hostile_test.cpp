// A hostile or broken RPC client against our server: each case ends the connection or the whole
// session it belongs to, within the host transport's limits (shortened here), logged under
// BINDER_HOST_LOG, and the server goes on serving others.
#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "echo_peer.h"
#include "raw_rpc_peer.h"
#include "rpc/rpc_wire.h"

namespace {

// Before anything reads the limits (they are read once per process).
const bool kShortLimits = [] {
  ::setenv("BINDER_HOST_HANDSHAKE_TIMEOUT_MS", "300", 1);
  ::setenv("BINDER_HOST_FRAME_TIMEOUT_MS", "300", 1);
  ::setenv("BINDER_HOST_LOG", "1", 1);
  return true;
}();

using rpc_test::Bytes;
using rpc_test::connectionHeader;
using rpc_test::header;
using rpc_test::RawConnection;
using rpc_test::RawSession;
using rpc_test::operator+;

class RpcHostileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kShortLimits);
    char pattern[] = "/tmp/rpc-hostile-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    path_ = dir_ + "/echo";
    AIBinder* root = rpc_test::newEchoPeer();
    server_ = ARpcServerHost_newUnixDomain(root, path_.c_str());
    AIBinder_decStrong(root);
    ASSERT_NE(server_, nullptr);
    ARpcServerHost_setMaxThreads(server_, 2);
    ARpcServer_start(server_);
    // The server's log lines land in a file of the test's.
    logPath_ = dir_ + "/log";
    savedStderr_ = ::dup(STDERR_FILENO);
    const int log = ::open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(log, STDERR_FILENO);
    ::close(log);
  }
  void TearDown() override {
    ARpcServer_free(server_);
    ::dup2(savedStderr_, STDERR_FILENO);
    ::close(savedStderr_);
    std::filesystem::remove_all(dir_);
  }
  std::string log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The server still serves a new, well-behaved session.
  bool stillServes() {
    RawSession session(path_);
    return session.id.size() == 32;
  }

  std::string dir_;
  std::string path_;
  std::string logPath_;
  int savedStderr_ = -1;
  ARpcServer* server_ = nullptr;
};

// Input sent on a fresh connection, before any session: that connection is closed.
TEST_F(RpcHostileTest, BrokenConnectionSetupClosesThatConnection) {
  const RawSession existing(path_);
  ASSERT_EQ(existing.id.size(), 32u);
  Bytes unknownId(32, 0x5a);
  Bytes badIdSize = connectionHeader({});
  badIdSize[14] = 31;
  const struct {
    const char* name;
    Bytes bytes;
    const char* logged;
  } cases[] = {
      {"a session id size other than 0 or 32", badIdSize, "bad session id size"},
      {"a session id that matches nothing", connectionHeader(unknownId), "matches no session"},
      {"a new session on an incoming connection", connectionHeader({}, binder_rpc::kOptionIncoming),
       "incoming connection"},
      {"an fd mode the server does not accept", connectionHeader({}, 0, 1), "descriptor mode"},
      {"a connection that does not start with cci", connectionHeader({}) + Bytes(8, 'x'),
       "did not start with cci"},
      {"a header cut short, then silence", Bytes(7, 0), "did not come in time"},
      {"silence", Bytes(), "did not come in time"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection connection(path_);
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(c.bytes.empty() || connection.send(c.bytes));
    EXPECT_TRUE(connection.closedByServer());
    EXPECT_NE(log().find(c.logged), std::string::npos) << log();
  }
  EXPECT_TRUE(stillServes());
}

// Input on an established session: the whole session ends, its other connection too.
TEST_F(RpcHostileTest, BrokenCommandsEndTheWholeSession) {
  binder_rpc::Transaction toNowhere;
  toNowhere.address = binder_rpc::makeAddress(true, 77);
  toNowhere.code = 1;
  binder_rpc::Transaction getRoot;
  getRoot.code = binder_rpc::kGetRoot;
  binder_rpc::Transaction oneway;
  oneway.address = binder_rpc::makeAddress(true, 0);
  oneway.code = rpc_test::kRecord;
  oneway.flags = FLAG_ONEWAY;
  const Bytes onewayAgain = binder_rpc::encodeTransaction(getRoot) +
                            binder_rpc::encodeTransaction(oneway) +
                            binder_rpc::encodeTransaction(oneway);
  binder_rpc::Transaction claimsClient;
  claimsClient.address = binder_rpc::makeAddress(false, 0);
  claimsClient.code = 1;
  const struct {
    const char* name;
    Bytes bytes;
    const char* logged;
  } cases[] = {
      {"an unknown command", header(7, 0), "unknown command"},
      {"a decrement of the wrong size", header(2, 12) + Bytes(12, 0), "reference-count"},
      {"a body over the limit", header(0, binder_rpc::kMaxBodySize + 1), "over 100000"},
      {"a transaction shorter than its head", header(0, 8) + Bytes(8, 0), "malformed transaction"},
      {"a transaction to an address never sent", binder_rpc::encodeTransaction(toNowhere),
       "never sent"},
      {"a transaction to an address of the client's", binder_rpc::encodeTransaction(claimsClient),
       "never sent"},
      {"a reply to no call", binder_rpc::encodeReply({}), "a reply to no call"},
      {"a oneway call numbered as one already run", onewayAgain, "out of order"},
      {"a message cut short, then silence", header(0, 40) + Bytes(10, 0), "stalled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawSession session(path_);
    ASSERT_EQ(session.id.size(), 32u);
    RawConnection second(path_);
    ASSERT_TRUE(second.send(connectionHeader(session.id) + binder_rpc::encodeConnectionInit()));
    ASSERT_TRUE(session.first.send(c.bytes));
    EXPECT_TRUE(session.first.closedByServer());
    EXPECT_TRUE(second.closedByServer());
    EXPECT_NE(log().find(c.logged), std::string::npos) << log();
  }
  EXPECT_TRUE(stillServes());
}

// More connections than the session serves: the extra one is dropped, the session goes on.
TEST_F(RpcHostileTest, ConnectionsBeyondTheSessionsThreadsAreDropped) {
  RawSession session(path_);
  ASSERT_EQ(session.id.size(), 32u);
  binder_rpc::Transaction getThreads;
  getThreads.code = binder_rpc::kGetMaxThreads;
  RawConnection second(path_);
  // Answered on the second connection: it is served before the third arrives.
  ASSERT_TRUE(second.send(connectionHeader(session.id) + binder_rpc::encodeConnectionInit() +
                          binder_rpc::encodeTransaction(getThreads)));
  ASSERT_EQ(second.receive(16 + 20 + 4).size(), 40u);
  RawConnection third(path_);
  ASSERT_TRUE(third.send(connectionHeader(session.id) + binder_rpc::encodeConnectionInit()));
  EXPECT_TRUE(third.closedByServer());
  EXPECT_NE(log().find("beyond the session's threads"), std::string::npos) << log();
  ASSERT_TRUE(session.first.send(binder_rpc::encodeTransaction(getThreads)));
  EXPECT_EQ(session.first.receive(16 + 20 + 4).size(), 40u);
}

}  // namespace

namespace {

// A scripted server on the other end of a socketpair our client connects through.
struct SilentServerEnd {
  int clientEnd = -1;
  int serverEnd = -1;
  SilentServerEnd() {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == 0) {
      clientEnd = pair[0];
      serverEnd = pair[1];
    }
  }
  ~SilentServerEnd() { ::close(serverEnd); }
  static int hand(void* self) {
    auto* end = static_cast<SilentServerEnd*>(self);
    return std::exchange(end->clientEnd, -1);
  }
};

AIBinder* setupThrough(SilentServerEnd* end) {
  ARpcSession* session = ARpcSession_new();
  AIBinder* root = ARpcSession_setupPreconnectedClient(session, SilentServerEnd::hand, end);
  ARpcSession_free(session);
  return root;
}

// Our client against servers that stop talking: its setup or call gives up within the limits.
TEST(RpcHostileServerTest, ClientGivesUpOnSilentAndHalfOpenServers) {
  ASSERT_TRUE(kShortLimits);
  {
    SCOPED_TRACE("no answer to the new session");
    SilentServerEnd end;
    EXPECT_EQ(setupThrough(&end), nullptr);
  }
  {
    SCOPED_TRACE("half a reply, then silence");
    SilentServerEnd end;
    // The session answer, then the first 20 bytes of the answer to GET_MAX_THREADS.
    const Bytes script = binder_rpc::encodeNewSessionResponse(1) + header(1, 24) + Bytes(4, 0);
    ASSERT_EQ(::send(end.serverEnd, script.data(), script.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(script.size()));
    EXPECT_EQ(setupThrough(&end), nullptr);
  }
  {
    SCOPED_TRACE("a new-session answer of another version");
    SilentServerEnd end;
    const Bytes script = binder_rpc::encodeNewSessionResponse(2);
    ASSERT_EQ(::send(end.serverEnd, script.data(), script.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(script.size()));
    EXPECT_EQ(setupThrough(&end), nullptr);
  }
}

}  // namespace
