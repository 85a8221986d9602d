// Each way of reaching an RPC server, in one process: a bound TCP socket on loopback, a Unix
// socket at a path of ours, a bootstrap socketpair; and what the API refuses.
#include <android/binder_host.h>
#include <android/binder_parcel.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "echo_peer.h"

namespace {

// ADD(2, 3) on a root of the echo peer's class.
int32_t add(AIBinder* root) {
  // Every failure ends in -1, which cannot be mistaken for the expected 5.
  if (!AIBinder_associateClass(root, rpc_test::echoPeerClass())) return -1;
  AParcel* request = nullptr;
  AParcel* reply = nullptr;
  int32_t sum = -1;
  if (AIBinder_prepareTransaction(root, &request) != STATUS_OK) return -1;
  AParcel_writeInt32(request, 2);
  AParcel_writeInt32(request, 3);
  // The transaction takes over the request, whatever its result, so only the reply is deleted
  // here. If the call fails, the sum keeps its -1.
  if (AIBinder_transact(root, rpc_test::kAdd, &request, &reply, 0) == STATUS_OK) {
    AParcel_readInt32(reply, &sum);
  }
  AParcel_delete(reply);
  return sum;
}

// The fixture holds its own reference to the root until the server has been freed. server_ stays
// null when a test fails early or never makes a server, and TearDown allows for that.
class RpcTransportsTest : public testing::Test {
 protected:
  void SetUp() override { root_ = rpc_test::newEchoPeer(); }
  void TearDown() override {
    if (server_ != nullptr) ARpcServer_free(server_);
    AIBinder_decStrong(root_);
  }
  AIBinder* root_ = nullptr;
  ARpcServer* server_ = nullptr;
};

TEST_F(RpcTransportsTest, InetOnLoopback) {
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is left at 0, so the kernel picks a free one and parallel runs do not collide.
  // getsockname then writes the chosen port into the same struct, where the client's setup reads
  // it.
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  socklen_t size = sizeof(address);
  ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size), 0);
  // The socket is handed over bound but not listening; the rest is up to the server.
  server_ = ARpcServer_newBoundSocket(root_, socket);
  ASSERT_NE(server_, nullptr);
  ARpcServer_start(server_);
  ARpcSession* session = ARpcSession_new();
  AIBinder* remote = ARpcSession_setupInet(session, "127.0.0.1", ntohs(address.sin_port));
  ARpcSession_free(session);
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(AIBinder_isRemote(remote));
  EXPECT_EQ(add(remote), 5);
  AIBinder_decStrong(remote);
}

TEST_F(RpcTransportsTest, UnixSocketAtAnyPath) {
  char pattern[] = "/tmp/rpc-transports-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  // The connect callback is a plain function pointer and cannot capture, but it can reach a
  // static. Assigning it separately gives a repeated run its new directory, which an initializer
  // would do only the first time.
  static std::string path;
  path = dir + "/echo";
  server_ = ARpcServerHost_newUnixDomain(root_, path.c_str());
  ASSERT_NE(server_, nullptr);
  ARpcServer_start(server_);
  ARpcSession* session = ARpcSession_new();
  AIBinder* remote = ARpcSession_setupPreconnectedClient(
      session,
      [](void*) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 ? fd : -1;
      },
      nullptr);
  // A session is set up once.
  EXPECT_EQ(ARpcSession_setupInet(session, "127.0.0.1", 1), nullptr);
  // Freed only after the second setup attempt above, which needs the session; the proxy from the
  // first goes on working without this handle.
  ARpcSession_free(session);
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(add(remote), 5);
  AIBinder_decStrong(remote);
  std::filesystem::remove_all(dir);
}

TEST_F(RpcTransportsTest, BootstrapSocketPair) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  // The server takes pair[0], so the test does not close it. The client uses the other end to set
  // up its session, with no path or port involved.
  server_ = ARpcServer_newUnixDomainBootstrap(root_, pair[0]);
  ASSERT_NE(server_, nullptr);
  ARpcServer_start(server_);
  ARpcSession* session = ARpcSession_new();
  AIBinder* remote = ARpcSession_setupUnixDomainBootstrapClient(session, pair[1]);
  ARpcSession_free(session);
  ::close(pair[1]);  // not owned by the session
  ASSERT_NE(remote, nullptr);
  EXPECT_EQ(add(remote), 5);
  AIBinder_decStrong(remote);
}

TEST_F(RpcTransportsTest, RefusedSetups) {
  EXPECT_EQ(ARpcServer_newInet(root_, "localhost", 1234), nullptr);  // numeric addresses only
  // 70000 is above the largest port, 65535. Cut to 16 bits it would become 4464, a valid port, so
  // the range has to be checked before any narrowing.
  EXPECT_EQ(ARpcServer_newInet(root_, "127.0.0.1", 70000), nullptr);
  EXPECT_EQ(ARpcServer_newBoundSocket(root_, -1), nullptr);
  ARpcSession* session = ARpcSession_new();
  // A callback that returns -1 has no connection to offer, so the setup must return null.
  EXPECT_EQ(ARpcSession_setupPreconnectedClient(
                session, [](void*) { return -1; }, nullptr),
            nullptr);
  ARpcSession_free(session);
  // Nothing listens there: the setup fails rather than waits.
  session = ARpcSession_new();
  EXPECT_EQ(ARpcSession_setupUnixDomainClient(session, "zeld-rpc-test-no-such-socket"), nullptr);
  ARpcSession_free(session);
}

}  // namespace
