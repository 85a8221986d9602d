// The captured client bytes of each transcript, played against our server (serving the test
// interface of echo_peer.h on a Unix socket): our server must answer with the captured server
// bytes, exactly, except the random session id, which is compared by its place and size.
#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "echo_peer.h"
#include "vector_file.h"

namespace {

using rpc_test::receiveExactly;

using rpc_test::Direction;
using rpc_test::stepBytes;
using rpc_test::VectorFile;
using rpc_test::VectorLine;

std::string vectorPath(const std::string& name) { return std::string(RPC_VECTOR_DIR "/") + name; }

// Both conditions count: other lines may mention the session id, such as one giving its size, but
// only a 32-byte line holds the id itself.
bool isSessionIdLine(const VectorLine& line) {
  return line.meaning.find("session id") != std::string::npos && line.bytes.size() == 32;
}

// Cleans up in the destructor because a failed ASSERT returns from the test early. mkdtemp writes
// the final name into its argument, hence the writable array.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/rpc-replay-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Returns a descriptor the caller owns, or -1. The address starts zeroed and the copy stops one
// byte short, so the path is always terminated; a longer one is cut.
int connectUnix(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Sends the bytes and the descriptor in one message, so that they arrive together; a negative
// `passed` sends bytes alone. A partial send counts as failure, and MSG_NOSIGNAL turns a closed
// peer into an error instead of a signal that would end the test.
bool sendWithDescriptor(int fd, const std::vector<uint8_t>& bytes, int passed) {
  iovec piece{const_cast<uint8_t*>(bytes.data()), bytes.size()};
  msghdr message{};
  message.msg_iov = &piece;
  message.msg_iovlen = 1;
  // The buffer is read as a cmsghdr, so it needs that alignment. CMSG_SPACE includes the padding
  // after the data, while cmsg_len below takes CMSG_LEN, which does not.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (passed >= 0) {
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &passed, sizeof(int));
  }
  return ::sendmsg(fd, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Names a transcript and the server settings it is replayed under. Replies are compared byte for
// byte, so a setting that changes an answer breaks the case.
struct ReplayCase {
  std::string file;
  size_t serverThreads;
  bool unixFds;
};

class ServerReplayTest : public testing::TestWithParam<ReplayCase> {};

TEST_P(ServerReplayTest, OurServerAnswersTheCapturedClientBytesWithTheCapturedServerBytes) {
  const VectorFile file = rpc_test::readVectorFile(vectorPath(GetParam().file));
  const VectorFile single = rpc_test::readVectorFile(vectorPath("01-single-connection.txt"));
  TempDir dir;
  const std::string socketPath = dir.path() + "/echo";
  AIBinder* root = rpc_test::newEchoPeer();
  ARpcServer* server = ARpcServerHost_newUnixDomain(root, socketPath.c_str());
  AIBinder_decStrong(root);
  ASSERT_NE(server, nullptr);
  ARpcServerHost_setMaxThreads(server, GetParam().serverThreads);
  if (GetParam().unixFds) {
    const ARpcSession_FileDescriptorTransportMode modes[] = {
        ARpcSession_FileDescriptorTransportMode::None,
        ARpcSession_FileDescriptorTransportMode::Unix};
    ARpcServer_setSupportedFileDescriptorTransportModes(server, modes, 2);
  }
  ARpcServer_start(server);

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Every case prepares this pipe, but its read end is sent only with runs that carry a descriptor
  // in the transcript.
  ASSERT_EQ(::write(pipeFds[1], "fd-data", 7), 7);
  ::close(pipeFds[1]);

  std::map<int, int> sockets;  // the transcript's descriptor -> ours
  // Connects when a descriptor first appears, so connections open in the transcript's order. A
  // failed connect is stored as -1 and caught by the checks on use.
  auto socketFor = [&](int fd) {
    auto it = sockets.find(fd);
    if (it == sockets.end()) it = sockets.emplace(fd, connectUnix(socketPath)).first;
    return it->second;
  };
  // Empty until the server's first id line is read. A client line that needs the id earlier fails
  // on the size check.
  std::vector<uint8_t> sessionId;
  const std::vector<VectorLine>& lines = file.lines;
  for (size_t i = 0; i < lines.size();) {
    const VectorLine& line = lines[i];
    if (line.isMarker) {
      // One transcript leaves out a request it shows the answer to: play the single-connection
      // transcript's identical request on the first connection.
      const bool answerFollows = i + 1 < lines.size() && !lines[i + 1].isMarker &&
                                 lines[i + 1].direction == Direction::kServerToClient;
      // rfind from position 0 is a starts-with test. If a client line follows the marker, the
      // request is in the transcript and nothing is borrowed.
      if (line.meaning.rfind("two-way ECHO", 0) == 0 && answerFollows) {
        const std::vector<uint8_t> request =
            stepBytes(single, line.meaning, Direction::kClientToServer);
        ASSERT_FALSE(request.empty());
        ASSERT_TRUE(sendWithDescriptor(socketFor(file.connections[0]), request, -1));
      }
      ++i;
      continue;
    }
    // A run of lines of one connection and direction: one write, or one read.
    std::vector<uint8_t> bytes;
    // Offset and size of each id within the joined run: an id line after 16 bytes of header gives
    // (16, 32).
    std::vector<std::pair<size_t, size_t>> idRanges;
    bool passesDescriptor = false;
    size_t j = i;
    // The line at i always matches itself, so j ends beyond i and the outer loop moves on.
    for (; j < lines.size() && !lines[j].isMarker && lines[j].fd == line.fd &&
           lines[j].direction == line.direction;
         ++j) {
      if (isSessionIdLine(lines[j])) idRanges.emplace_back(bytes.size(), lines[j].bytes.size());
      bytes.insert(bytes.end(), lines[j].bytes.begin(), lines[j].bytes.end());
      passesDescriptor = passesDescriptor || lines[j].carriesDescriptors;
    }
    SCOPED_TRACE("lines from: " + line.meaning);
    const int socket = socketFor(line.fd);
    ASSERT_GE(socket, 0);
    if (line.direction == Direction::kClientToServer) {
      for (const auto& [at, size] : idRanges) {
        // Our server knows only the id it gave out itself, so that one replaces the captured id
        // before sending. Equal sizes keep the copy inside its range.
        ASSERT_EQ(sessionId.size(), size);
        std::copy(sessionId.begin(), sessionId.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
      }
      ASSERT_TRUE(sendWithDescriptor(socket, bytes, passesDescriptor ? pipeFds[0] : -1));
    } else {
      std::vector<uint8_t> received = receiveExactly(socket, bytes.size());
      // Has to come before the id ranges are used, since their offsets would run past the end of a
      // short read.
      ASSERT_EQ(received.size(), bytes.size());
      for (const auto& [at, size] : idRanges) {
        sessionId.assign(received.begin() + static_cast<ptrdiff_t>(at),
                         received.begin() + static_cast<ptrdiff_t>(at + size));
        // Random: compared by place and size only.
        std::copy(bytes.begin() + static_cast<ptrdiff_t>(at),
                  bytes.begin() + static_cast<ptrdiff_t>(at + size),
                  received.begin() + static_cast<ptrdiff_t>(at));
      }
      ASSERT_EQ(received, bytes);
    }
    i = j;
  }
  // Nothing more comes before the client hangs up (checked on all before any closes: closing
  // one ends the session, and so the others).
  for (const auto& [fd, socket] : sockets) {
    // A zero timeout looks without waiting. A connection closed by the server is also readable, so
    // this catches an early hangup as well as extra bytes.
    pollfd ready{socket, POLLIN, 0};
    EXPECT_EQ(::poll(&ready, 1, 0), 0) << "unexpected bytes on connection fd " << fd;
  }
  for (const auto& [fd, socket] : sockets) ::close(socket);
  ::close(pipeFds[0]);
  ARpcServer_free(server);
}

INSTANTIATE_TEST_SUITE_P(Vectors, ServerReplayTest,
                         testing::Values(ReplayCase{"01-single-connection.txt", 1, false},
                                         ReplayCase{"02-three-connections.txt", 2, false},
                                         ReplayCase{"03-fd-unix-mode.txt", 1, true}));

}  // namespace
