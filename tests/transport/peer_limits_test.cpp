// What one peer may take of a daemon: connections that never finish their handshake, frames sent
// but for their last bytes, lookups whose answers are never read, and a frozen daemon seen from a
// client with a call deadline. Each attack runs at a small scale against a daemon whose limits
// are set small through its BINDER_HOST_* settings, while a well-behaved client is served.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <android/binder_host.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
using binder_transport::WelcomeFrame;

constexpr char kInstance[] = "test.transport.IEchoService/limits";

// A daemon of the test service run with `settings` ("NAME=value" each) in its environment and
// its stderr in `log`; `prefix` runs in its shell first (say, "ulimit -n 128").
ChildProcess startDaemon(const std::vector<std::string>& settings, const std::string& log,
                         const std::string& prefix = "true") {
  std::string command = prefix + " && exec env BINDER_HOST_LOG=1";
  for (const std::string& setting : settings) command += " " + setting;
  command += " \"$0\" \"$1\" 2>\"$2\"";
  return ChildProcess({"/bin/sh", "-c", command, TRANSPORT_TEST_DAEMON, kInstance, log});
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The daemon's resident memory in KiB, from /proc.
long residentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// A socket to the daemon driven by hand.
class RawPeer {
 public:
  explicit RawPeer(const std::string& dir) {
    const std::string path =
        binder_transport::socketPathFor(dir, *binder_transport::encodeInstanceName(kInstance));
    fd_ = UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      fd_.reset();
    }
  }

  bool connected() const { return fd_.valid(); }

  // Reads the daemon's HELLO and answers it; true when WELCOME 1 came back.
  bool handshake() {
    Frame frame;
    if (!receive(&frame) || !std::holds_alternative<HelloFrame>(frame)) {
      ADD_FAILURE() << "no HELLO; connected " << connected();
      return false;
    }
    HelloFrame hello;
    std::mt19937_64 random{std::random_device{}()};
    for (uint8_t& byte : hello.token) byte = static_cast<uint8_t>(random());
    if (!send(binder_transport::encodeHello(hello))) return false;
    return receive(&frame) && std::holds_alternative<WelcomeFrame>(frame) &&
           std::get<WelcomeFrame>(frame).accepted;
  }

  // Sends all of `bytes`; false when the daemon closed the connection first.
  bool send(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_.get(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  // True once the daemon has closed the connection, whatever it sent before (safety bound 30 s).
  bool closedByDaemon() {
    char sink[4096];
    for (;;) {
      pollfd r{fd_.get(), POLLIN, 0};
      if (::poll(&r, 1, 30000) <= 0) return false;
      const ssize_t n = ::recv(fd_.get(), sink, sizeof sink, 0);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return true;
    }
  }

 private:
  bool receive(Frame* frame) {
    for (;;) {
      const FrameReader::Result result = reader_.readFrame(fd_.get(), frame);
      if (result == FrameReader::Result::kFrame) return true;
      if (result != FrameReader::Result::kWouldBlock) return false;
      pollfd r{fd_.get(), POLLIN, 0};
      if (::poll(&r, 1, 30000) <= 0) return false;
    }
  }

  UniqueFd fd_;
  FrameReader reader_;
};

// kEcho(value, "hello") on the service; true when it answered `value`.
bool echoes(AIBinder* service, int32_t value) {
  ndk::ScopedAParcel reply;
  const binder_status_t status = call(
      service, serviceClass(), kEcho,
      [&](AParcel* in) {
        binder_status_t written = AParcel_writeInt32(in, value);
        return written == STATUS_OK ? AParcel_writeString(in, "hello", 5) : written;
      },
      &reply);
  int32_t answered = 0;
  return status == STATUS_OK && AParcel_readInt32(reply.get(), &answered) == STATUS_OK &&
         answered == value;
}

class PeerLimitsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Every call this test makes gives up rather than hang if a daemon is held by an attacker.
    ABinderHost_setThreadCallTimeout(30000);
  }
  std::string logPath() const { return dir_.path() + "/daemon.log"; }
  std::string log() const { return readFile(logPath()); }
  // Waits (safety bound 30 s) until the daemon has logged `what` at least `count` times.
  bool waitForLogged(const std::string& what, size_t count) const {
    for (int i = 0; i < 600; ++i) {
      const std::string text = log();
      size_t seen = 0;
      for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++seen;
      }
      if (seen >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  ScopedSocketDirectory dir_;
};

TEST_F(PeerLimitsTest, SilentConnectionsNeverKeepAWellBehavedClientOut) {
  // 300 connections that never say HELLO, against a daemon with 128 descriptors: without a cap
  // on connections still in their handshake, it runs out of descriptors and serves nobody.
  ChildProcess daemon = startDaemon(
      {"BINDER_HOST_MAX_PENDING_HANDSHAKES=16", "BINDER_HOST_HANDSHAKE_TIMEOUT_MS=60000"},
      logPath(), "ulimit -n 128");
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ASSERT_TRUE(waitForService(kInstance).get());
  std::vector<RawPeer> silent;
  for (int i = 0; i < 300; ++i) {
    silent.emplace_back(dir_.path());
    ASSERT_TRUE(silent.back().connected()) << i;
  }
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get()) << log();
  EXPECT_TRUE(echoes(service.get(), 7));
  // The oldest silent ones made room: all but the newest 16 were closed.
  int closed = 0;
  for (size_t i = 0; i + 16 < silent.size(); ++i) closed += silent[i].closedByDaemon() ? 1 : 0;
  EXPECT_EQ(closed, 300 - 16);
  EXPECT_NE(log().find("dropped: still in its handshake when a newer connection came"),
            std::string::npos)
      << log();
}

TEST_F(PeerLimitsTest, AHandshakeNotFinishedInTimeClosesTheConnection) {
  ChildProcess daemon = startDaemon({"BINDER_HOST_HANDSHAKE_TIMEOUT_MS=200"}, logPath());
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ASSERT_TRUE(waitForService(kInstance).get());
  RawPeer silent(dir_.path());
  ASSERT_TRUE(silent.connected());
  EXPECT_TRUE(silent.closedByDaemon());
  const std::string expected = "connection to pid " + std::to_string(::getpid()) + " uid " +
                               std::to_string(::getuid()) +
                               " dropped: no handshake within the deadline";
  EXPECT_NE(log().find(expected), std::string::npos) << log();
}

TEST_F(PeerLimitsTest, ConnectionsBeyondTheCapOfAUidAreRefused) {
  ChildProcess daemon = startDaemon({"BINDER_HOST_MAX_CONNECTIONS_PER_UID=5"}, logPath());
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ASSERT_TRUE(waitForService(kInstance).get());  // this process's connection is the first
  std::vector<RawPeer> peers;
  for (int i = 0; i < 4; ++i) {
    peers.emplace_back(dir_.path());
    ASSERT_TRUE(peers.back().handshake()) << i;
  }
  RawPeer sixth(dir_.path());
  ASSERT_TRUE(sixth.connected());
  EXPECT_TRUE(sixth.closedByDaemon());
  EXPECT_NE(log().find("connection from pid " + std::to_string(::getpid()) + " uid " +
                       std::to_string(::getuid()) + " refused: too many connections"),
            std::string::npos)
      << log();
  peers.pop_back();  // a place frees up once the daemon sees it go
  ASSERT_TRUE(waitForLogged("dropped: the peer closed the connection", 1)) << log();
  RawPeer again(dir_.path());
  EXPECT_TRUE(again.handshake());
}

// A TRANSACTION frame declaring `data_size` bytes of parcel data, all of it but the last
// `missing` bytes.
std::vector<uint8_t> halfSentTransaction(size_t data_size, size_t missing) {
  binder_transport::TransactionFrame header;
  header.transactionId = 1;
  header.target = 1;
  header.code = kEcho;
  std::vector<uint8_t> data(data_size, 0x5a);
  const std::vector<binder_transport::WireObject> objects;
  std::vector<uint8_t> frame;
  EXPECT_TRUE(binder_transport::encodeTransaction(
      header, binder_transport::ParcelView{data.data(), data.size(), &objects}, &frame));
  frame.resize(frame.size() - missing);
  return frame;
}

TEST_F(PeerLimitsTest, HalfSentFramesHoldNoMoreThanTheBudget) {
  // 96 frames of 1 MB, each sent but for its last bytes: without a budget the daemon holds all
  // 96 MB. With 8 MB of budget (plus 256 KiB free per connection, 24 MB for all) most are cut
  // off. Under AddressSanitizer, freed memory would stay resident in its quarantine.
  ChildProcess daemon =
      startDaemon({"BINDER_HOST_MAX_BUFFERED_BYTES=8388608", "BINDER_HOST_FRAME_TIMEOUT_MS=600000",
                   "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"},
                  logPath());
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  [[maybe_unused]] const long before = residentKib(daemon.pid());
  const std::vector<uint8_t> frame = halfSentTransaction(binder_transport::kMaxParcelData, 16);
  std::vector<RawPeer> peers;
  for (int i = 0; i < 96; ++i) {
    peers.emplace_back(dir_.path());
    ASSERT_TRUE(peers.back().handshake()) << i;
    (void)peers.back().send(frame);  // false once the daemon cut it off
  }
  // The budget covers ten of them (about 760 KiB each beyond what a connection holds free);
  // every other one is cut off.
  EXPECT_TRUE(waitForLogged("more held of partial frames and queued calls than the budget allows",
                            peers.size() - 10))
      << log();
  [[maybe_unused]] const long after = residentKib(daemon.pid());
#if !defined(__SANITIZE_THREAD__)  // its shadow memory grows with every byte ever touched
  EXPECT_LT(after - before, 48 * 1024) << "KiB before " << before << ", after " << after;
#endif
  EXPECT_TRUE(echoes(service.get(), 11));
}

TEST_F(PeerLimitsTest, AFrameNotFinishedInTimeClosesTheConnection) {
  ChildProcess daemon = startDaemon({"BINDER_HOST_FRAME_TIMEOUT_MS=200"}, logPath());
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  RawPeer peer(dir_.path());
  ASSERT_TRUE(peer.handshake());
  ASSERT_TRUE(peer.send(halfSentTransaction(64 * 1024, 1)));
  EXPECT_TRUE(peer.closedByDaemon());
  EXPECT_NE(log().find("dropped: a frame not finished within the deadline"), std::string::npos)
      << log();
  EXPECT_TRUE(echoes(service.get(), 5));
}

TEST_F(PeerLimitsTest, LookupsWhoseAnswersAreNeverReadHoldNoThread) {
  // Six peers that send lookups and never read the answers: each answer the daemon cannot write
  // at once cuts its peer off, so the lookups of others are still answered.
  ChildProcess daemon = startDaemon({}, logPath());
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ASSERT_TRUE(waitForService(kInstance).get());
  std::vector<uint8_t> lookups;
  for (uint64_t id = 1; id <= 20000; ++id) {
    std::vector<uint8_t> frame;
    ASSERT_TRUE(binder_transport::encodeLookup(id, kInstance, &frame));
    lookups.insert(lookups.end(), frame.begin(), frame.end());
  }
  std::vector<RawPeer> deaf;
  for (int i = 0; i < 6; ++i) {
    deaf.emplace_back(dir_.path());
    ASSERT_TRUE(deaf.back().handshake());
  }
  for (RawPeer& peer : deaf) (void)peer.send(lookups);  // false once the daemon cut it off
  // Every one of them is cut off: a daemon thread that waited on one would never reach the next.
  // Read from the log, so that no answer is drained from their sockets here.
  EXPECT_TRUE(waitForLogged("dropped: a peer with no room for its lookup answers", deaf.size()))
      << log();
  // A fresh lookup through this process's own connection, answered by the same daemon thread.
  EXPECT_TRUE(checkService(kInstance).get()) << log();
  for (RawPeer& peer : deaf) EXPECT_TRUE(peer.closedByDaemon());
}

TEST_F(PeerLimitsTest, ACallDeadlineGivesUpOnAFrozenDaemonAndDiscardsTheLateReply) {
  ChildProcess daemon = startDaemon({}, logPath());
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ASSERT_TRUE(echoes(service.get(), 1));
  ASSERT_TRUE(daemon.stop());
  ABinderHost_setThreadCallTimeout(200);
  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(service.get(), serviceClass(), kTransactionCount, nullptr, &reply),
            STATUS_TIMED_OUT);
  ABinderHost_setThreadCallTimeout(30000);
  ASSERT_EQ(::kill(daemon.pid(), SIGCONT), 0);
  // The late reply is dropped without harm: the connection goes on.
  EXPECT_TRUE(echoes(service.get(), 2));
  EXPECT_TRUE(echoes(service.get(), 3));
  EXPECT_EQ(log().find("dropped"), std::string::npos) << log();
}

}  // namespace
}  // namespace transport_test
