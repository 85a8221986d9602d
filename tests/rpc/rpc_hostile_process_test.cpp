// Hostile RPC clients against a daemon in another process (rpc_echo_server, serving the same
// object over RPC and over the host transport), each with small limits of its own: every attack
// is refused and logged, the daemon's descriptors and memory stay within the limits, and a
// well-behaved RPC call and host-transport call are answered, while the attack goes on where
// the limits leave room for them, and after it in every case. Verdicts never rest on speed: the
// hostile side takes far longer than the limits it meets, the well-behaved one gets the default
// ones.
#include <android/binder_host.h>
#include <android/binder_manager.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/io.h"
#include "child_process.h"
#include "echo_peer.h"
#include "raw_rpc_peer.h"
#include "rpc/rpc_session.h"
#include "rpc/rpc_wire.h"
#include "transport/socket_dir.h"

namespace {

using rpc_test::Bytes;
using rpc_test::connectionHeader;
using rpc_test::header;
using rpc_test::RawConnection;
using rpc_test::RawSession;
using rpc_test::operator+;
using transport_test::ChildProcess;
using transport_test::ScopedSocketDirectory;

constexpr char kInstance[] = "test.rpc.IEchoPeer/hostile";
constexpr uint8_t kUnixFds = 1;

// The descriptors `pid` has open below `limit` (those above it, inherited from the test's own
// environment, take none of its room).
size_t openDescriptors(pid_t pid, size_t limit = 1024) {
  const std::filesystem::path dir = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (std::stoul(it->path().filename().string()) < limit) ++count;
  }
  return count;
}

size_t residentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      size_t kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

binder_status_t add(AIBinder* binder, int32_t* sum) {
  return rpc_test::call(
      binder, rpc_test::kAdd,
      [](AParcel* in) {
        AParcel_writeInt32(in, 20);
        AParcel_writeInt32(in, 22);
      },
      [&](const AParcel* out) { AParcel_readInt32(out, sum); });
}

// Public: the cases of the table drive it.
class RpcHostilePeerTest : public testing::Test {
 public:
  // A fresh daemon, its environment prefixed by `environment` ("NAME=value ..."), with at most
  // `descriptorLimit` descriptors.
  void startDaemon(const std::string& environment, int descriptorLimit) {
    daemon_.reset();
    socketPath_ = directory_->path() + "/echo";
    ::unlink(socketPath_.c_str());
    logPath_ = directory_->path() + "/log";
    daemon_.emplace(std::vector<std::string>{
        "/bin/sh", "-c",
        "ulimit -n \"$4\" && " + environment +
            " BINDER_HOST_LOG=1 exec \"$0\" \"$1\" 2 \"$2\" 2>\"$3\"",
        RPC_ECHO_SERVER, socketPath_, kInstance, logPath_, std::to_string(descriptorLimit)});
    ASSERT_TRUE(daemon_->waitForLine("ready"));
  }
  pid_t daemonPid() const { return daemon_->pid(); }
  std::string log() const {
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Whether the daemon's log says `text` within 10 s: a refusal may be logged just after the
  // connection it refused is closed.
  bool logShows(const std::string& text) const {
    for (int i = 0; i < 200; ++i) {
      if (log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // A new RPC session's call and a host-transport call, each answered.
  void expectWellBehavedCallsAnswered() {
    {
      SCOPED_TRACE("an RPC call");
      ARpcSession* session = ARpcSession_new();
      AIBinder* root =
          ARpcSession_setupPreconnectedClient(session, rpc_test::connectToUnixPath, &socketPath_);
      ARpcSession_free(session);
      ASSERT_NE(root, nullptr) << log();
      ASSERT_TRUE(AIBinder_associateClass(root, rpc_test::echoPeerClass()));
      int32_t sum = 0;
      EXPECT_EQ(add(root, &sum), STATUS_OK);
      EXPECT_EQ(sum, 42);
      AIBinder_decStrong(root);
    }
    {
      SCOPED_TRACE("a host-transport call");
      AIBinder* service = AServiceManager_getService(kInstance);
      ASSERT_NE(service, nullptr) << log();
      ASSERT_TRUE(AIBinder_associateClass(service, rpc_test::echoPeerClass()));
      int32_t sum = 0;
      EXPECT_EQ(add(service, &sum), STATUS_OK);
      EXPECT_EQ(sum, 42);
      AIBinder_decStrong(service);
    }
  }
  // A plain connection to the daemon's host-transport socket.
  std::unique_ptr<RawConnection> hostConnection() const {
    const std::string path = binder_transport::socketPathFor(
        directory_->path(), *binder_transport::encodeInstanceName(kInstance));
    return std::make_unique<RawConnection>(path);
  }

  std::optional<ScopedSocketDirectory> directory_;
  std::string socketPath_;
  std::string logPath_;
  std::optional<ChildProcess> daemon_;
};

// What an attack leaves open until the checks are done.
using Held = std::vector<std::shared_ptr<void>>;

// A session's GET_ROOT, then `count` empty oneway calls to the root numbered from 1: number 0
// never comes, so every one of them waits.
Bytes onewaysBehindAMissingOne(uint64_t count) {
  binder_rpc::Transaction getRoot;
  getRoot.code = binder_rpc::kGetRoot;
  Bytes calls = binder_rpc::encodeTransaction(getRoot);
  binder_rpc::Transaction oneway;
  oneway.address = binder_rpc::makeAddress(true, 0);
  oneway.code = rpc_test::kRecord;
  oneway.flags = FLAG_ONEWAY;
  for (uint64_t number = 1; number <= count; ++number) {
    oneway.asyncNumber = number;
    const Bytes call = binder_rpc::encodeTransaction(oneway);
    calls.insert(calls.end(), call.begin(), call.end());
  }
  return calls;
}

// Opens `count` connections for the server's calls in `session`, kept in `held`; answers how
// many the server took (it opens one it takes with "cci"; one it refuses ends).
size_t openServerCallConnections(const std::string& socketPath, const RawSession& session,
                                 int count, Held* held) {
  size_t kept = 0;
  for (int i = 0; i < count; ++i) {
    auto connection = std::make_shared<RawConnection>(socketPath);
    // A connection the daemon refuses may be closed before its header is all sent.
    static_cast<void>(connection->send(connectionHeader(session.id, binder_rpc::kOptionIncoming)));
    if (connection->receive(binder_rpc::kConnectionInitSize).size() ==
        binder_rpc::kConnectionInitSize) {
      ++kept;
    }
    held->push_back(std::move(connection));
  }
  return kept;
}

// A descriptor everyone may send: the same one, many times over.
int devNull() {
  static const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  return fd;
}

TEST_F(RpcHostilePeerTest, AttacksAreRefusedWithinTheLimitsAndCallsStillAnswer) {
  struct Case {
    const char* name;
    const char* environment;
    int descriptorLimit;
    // Runs the attack; fills `held` with what it keeps open; EXPECTs what the daemon does.
    std::function<void(RpcHostilePeerTest&, Held* held, size_t baseline)> attack;
    const char* logged;
    // Whether well-behaved calls are answered while the attack holds what it got.
    bool answeredDuringTheAttack;
  };
  const Case cases[] = {
      {"descriptor hoard: an unfinished message sent a byte at a time, each with 253 descriptors",
       "", 1024,
       [](RpcHostilePeerTest& t, Held*, size_t baseline) {
         RawSession session(t.socketPath_, kUnixFds);
         ASSERT_EQ(session.id.size(), 32u);
         const std::vector<int> batch(binder_base::kMaxDescriptorsPerSend, devNull());
         size_t peak = 0;
         bool refused =
             !session.first.sendWithDescriptors(header(binder_rpc::kTransact, 100000), batch);
         for (int piece = 0; piece < 12 && !refused; ++piece) {
           refused = !session.first.sendWithDescriptors(Bytes(1, 0), batch);
           peak = std::max(peak, openDescriptors(t.daemonPid()));
         }
         EXPECT_TRUE(session.first.closedByServer());
         // Two batches held, a third read and closed at once.
         EXPECT_LE(peak, baseline + 3 * 253 + 8);
       },
       "more descriptors than a message carries", true},
      {"connection flood: more connections for the server's calls than a session takes", "", 1024,
       [](RpcHostilePeerTest& t, Held* held, size_t baseline) {
         auto session = std::make_shared<RawSession>(t.socketPath_);
         ASSERT_EQ(session->id.size(), 32u);
         const size_t kept = openServerCallConnections(t.socketPath_, *session, 64, held);
         EXPECT_EQ(kept, binder_rpc::kMaxServerCallConnections);
         EXPECT_LE(openDescriptors(t.daemonPid()),
                   baseline + 1 + binder_rpc::kMaxServerCallConnections + 8);
         held->push_back(session);
       },
       "beyond the session's cap", true},
      {"connection flood: connections for the server's calls counted with the host transport's",
       "BINDER_HOST_MAX_CONNECTIONS=8", 1024,
       [](RpcHostilePeerTest& t, Held* held, size_t) {
         auto session = std::make_shared<RawSession>(t.socketPath_);
         ASSERT_EQ(session->id.size(), 32u);
         held->push_back(session);
         const size_t kept = openServerCallConnections(t.socketPath_, *session, 12, held);
         EXPECT_EQ(kept, 7u);  // with the session's first connection, 8
         // The host transport counts them too: its listener refuses while they are open.
         std::unique_ptr<RawConnection> host = t.hostConnection();
         ASSERT_TRUE(host->connected());
         EXPECT_TRUE(host->closedByServer());
         EXPECT_TRUE(t.logShows("refused: too many connections")) << t.log();
       },
       "beyond BINDER_HOST_MAX_CONNECTIONS", false},
      {"exhaustion: every descriptor taken, then given back", "BINDER_HOST_FRAME_TIMEOUT_MS=600000",
       128,
       [](RpcHostilePeerTest& t, Held* held, size_t) {
         // The first message of a session carries exactly as many descriptors as the daemon
         // has left, and stays unfinished: the daemon is out of descriptors until it ends.
         auto session = std::make_shared<RawSession>(t.socketPath_, kUnixFds);
         ASSERT_EQ(session->id.size(), 32u);
         held->push_back(session);
         const size_t open = openDescriptors(t.daemonPid(), 128);
         ASSERT_LT(open, 128u);
         ASSERT_TRUE(session->first.sendWithDescriptors(header(binder_rpc::kTransact, 1000),
                                                        std::vector<int>(128 - open, devNull())));
         for (int i = 0; i < 100 && openDescriptors(t.daemonPid(), 128) < 128; ++i) {
           std::this_thread::sleep_for(std::chrono::milliseconds(50));
         }
         ASSERT_EQ(openDescriptors(t.daemonPid(), 128), 128u);
         // Both listeners refuse what comes rather than leave it waiting or spin on it.
         RawConnection rpc(t.socketPath_);
         ASSERT_TRUE(rpc.connected());
         EXPECT_TRUE(rpc.closedByServer());
         EXPECT_TRUE(t.logShows("an RPC connection refused: out of descriptors")) << t.log();
         std::unique_ptr<RawConnection> host = t.hostConnection();
         ASSERT_TRUE(host->connected());
         EXPECT_TRUE(host->closedByServer());
         EXPECT_TRUE(
             t.logShows("uid " + std::to_string(::getuid()) + " refused: out of descriptors"))
             << t.log();
         EXPECT_LE(openDescriptors(t.daemonPid(), 128), 128u);
       },
       "out of descriptors", false},
      {"empty oneway calls queued out of order, beyond the budget",
       "BINDER_HOST_MAX_BUFFERED_BYTES=1048576", 1024,
       [](RpcHostilePeerTest& t, Held*, size_t) {
         const size_t before = residentKiB(t.daemonPid());
         RawSession session(t.socketPath_);
         ASSERT_EQ(session.id.size(), 32u);
         // 4000 calls at their fixed cost are more than the budget of 1 MiB.
         static_cast<void>(session.first.send(onewaysBehindAMissingOne(4000)));
         EXPECT_TRUE(session.first.closedByServer());
         EXPECT_LE(residentKiB(t.daemonPid()), before + 64 * 1024);
       },
       "queued oneway calls beyond BINDER_HOST_MAX_BUFFERED_BYTES", true},
      {"empty oneway calls queued out of order, beyond the cap of one object", "", 1024,
       [](RpcHostilePeerTest& t, Held*, size_t) {
         RawSession session(t.socketPath_);
         ASSERT_EQ(session.id.size(), 32u);
         static_cast<void>(
             session.first.send(onewaysBehindAMissingOne(binder_rpc::kMaxQueuedOneway + 1)));
         EXPECT_TRUE(session.first.closedByServer());
       },
       "more than 10000 queued oneway calls to one object", true},
      {"a message sent a byte every 100 ms against a 500 ms deadline",
       "BINDER_HOST_FRAME_TIMEOUT_MS=500", 1024,
       [](RpcHostilePeerTest& t, Held*, size_t) {
         RawSession session(t.socketPath_);
         ASSERT_EQ(session.id.size(), 32u);
         // A whole GET_ROOT would take 5.6 s in these pieces.
         binder_rpc::Transaction getRoot;
         getRoot.code = binder_rpc::kGetRoot;
         const Bytes message = binder_rpc::encodeTransaction(getRoot);
         size_t sent = 0;
         while (sent < message.size() && session.first.send(Bytes(1, message[sent]))) {
           ++sent;
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }
         EXPECT_TRUE(session.first.closedByServer());
       },
       "a message stalled", true},
      {"a setup sent a byte every 100 ms against a 500 ms deadline",
       "BINDER_HOST_HANDSHAKE_TIMEOUT_MS=500", 1024,
       [](RpcHostilePeerTest& t, Held*, size_t) {
         RawConnection connection(t.socketPath_);
         ASSERT_TRUE(connection.connected());
         // The whole setup would take 2.4 s in these pieces.
         const Bytes setup = connectionHeader({}) + binder_rpc::encodeConnectionInit();
         for (size_t sent = 0; sent < setup.size() && connection.send(Bytes(1, setup[sent]));
              ++sent) {
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
         }
         // No session: the connection closes without its new-session answer.
         EXPECT_TRUE(connection.receive(binder_rpc::kNewSessionResponseSize).empty());
       },
       "did not come in time", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    directory_.reset();  // each daemon publishes in a directory of its own
    directory_.emplace();
    startDaemon(c.environment, c.descriptorLimit);
    const size_t baseline = openDescriptors(daemonPid(), c.descriptorLimit);
    Held held;
    c.attack(*this, &held, baseline);
    EXPECT_TRUE(logShows(c.logged)) << log();
    if (c.answeredDuringTheAttack) expectWellBehavedCallsAnswered();
    // All the attack held is given back once the daemon sees its connections close; what stays
    // is the test's own host-transport connection, if a call made it.
    held.clear();
    const size_t settled = baseline + (c.answeredDuringTheAttack ? 1 : 0);
    for (int i = 0; i < 200 && openDescriptors(daemonPid(), c.descriptorLimit) > settled; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LE(openDescriptors(daemonPid(), c.descriptorLimit), settled);
    expectWellBehavedCallsAnswered();
  }
}

}  // namespace
