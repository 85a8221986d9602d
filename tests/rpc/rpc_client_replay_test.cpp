// Our client driven through each transcript's steps against a scripted server that plays the
// captured server bytes: every byte our client writes must be the captured client bytes (the
// session id it echoes back being the one the script handed out).
#include <android/binder_parcel.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "echo_peer.h"
#include "vector_file.h"

namespace {

using rpc_test::call;
using rpc_test::receiveExactly;

using rpc_test::Direction;
using rpc_test::stepBytes;
using rpc_test::VectorFile;
using rpc_test::VectorLine;

std::string vectorPath(const std::string& name) { return std::string(RPC_VECTOR_DIR "/") + name; }

// Hands out one end of a fresh socketpair per connection the client asks for; the script gets
// the other ends in the same order.
struct Connector {
  std::mutex mutex;
  std::condition_variable opened;
  std::deque<int> serverEnds;
  static int request(void* self) {
    auto* connector = static_cast<Connector*>(self);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
    std::lock_guard<std::mutex> lock(connector->mutex);
    connector->serverEnds.push_back(pair[1]);
    connector->opened.notify_all();
    return pair[0];
  }
  // The server end of the next connection the client opens (-1 if none comes in 10 s).
  int next() {
    std::unique_lock<std::mutex> lock(mutex);
    if (!opened.wait_for(lock, std::chrono::seconds(10), [&] { return !serverEnds.empty(); })) {
      return -1;
    }
    const int fd = serverEnds.front();
    serverEnds.pop_front();
    return fd;
  }
};

// Plays the server side of `file`; records the first mismatch.
void playServer(const VectorFile& file, const VectorFile& single, Connector* connector,
                std::string* failure) {
  std::map<int, int> sockets;
  auto socketFor = [&](int fd) {
    auto it = sockets.find(fd);
    if (it == sockets.end()) it = sockets.emplace(fd, connector->next()).first;
    return it->second;
  };
  std::vector<uint8_t> sessionId;
  const std::vector<VectorLine>& lines = file.lines;
  auto expect = [&](int socket, const std::vector<uint8_t>& bytes, const std::string& what) {
    const std::vector<uint8_t> received = receiveExactly(socket, bytes.size());
    if (received != bytes && failure->empty()) *failure = "client bytes differ at: " + what;
  };
  for (size_t i = 0; i < lines.size() && failure->empty();) {
    const VectorLine& line = lines[i];
    if (line.isMarker) {
      const bool answerFollows = i + 1 < lines.size() && !lines[i + 1].isMarker &&
                                 lines[i + 1].direction == Direction::kServerToClient;
      if (line.meaning.rfind("two-way ECHO", 0) == 0 && answerFollows) {
        expect(socketFor(file.connections[0]),
               stepBytes(single, line.meaning, Direction::kClientToServer), line.meaning);
      }
      ++i;
      continue;
    }
    std::vector<uint8_t> bytes;
    size_t j = i;
    for (; j < lines.size() && !lines[j].isMarker && lines[j].fd == line.fd &&
           lines[j].direction == line.direction;
         ++j) {
      std::vector<uint8_t> piece = lines[j].bytes;
      if (lines[j].meaning.find("session id") != std::string::npos && piece.size() == 32) {
        if (line.direction == Direction::kServerToClient) {
          sessionId = piece;
        } else {
          piece = sessionId;
        }
      }
      bytes.insert(bytes.end(), piece.begin(), piece.end());
    }
    const int socket = socketFor(line.fd);
    if (socket < 0) {
      *failure = "the client never opened connection fd " + std::to_string(line.fd);
      break;
    }
    if (line.direction == Direction::kClientToServer) {
      expect(socket, bytes, line.meaning);
    } else if (::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
               static_cast<ssize_t>(bytes.size())) {
      *failure = "the client hung up before: " + line.meaning;
    }
    i = j;
  }
  // After its last step the client sends nothing more and hangs up.
  for (const auto& [fd, socket] : sockets) {
    if (failure->empty()) {
      uint8_t extra;
      pollfd ready{socket, POLLIN, 0};
      if (::poll(&ready, 1, 10000) != 1 || ::recv(socket, &extra, 1, 0) != 0) {
        *failure = "connection fd " + std::to_string(fd) + " did not just close at the end";
      }
    }
    ::close(socket);
  }
}

void writeString(AParcel* parcel, const char* s) {
  ASSERT_EQ(AParcel_writeString(parcel, s, static_cast<int32_t>(std::strlen(s))), STATUS_OK);
}

void echo(AIBinder* root) {
  EXPECT_EQ(call(
                root, rpc_test::kEcho,
                [](AParcel* in) {
                  AParcel_writeInt32(in, 41);
                  writeString(in, "hello");
                },
                [](const AParcel* out) {
                  int32_t x = 0;
                  AParcel_readInt32(out, &x);
                  EXPECT_EQ(x, 42);
                }),
            STATUS_OK);
}

struct ClientCase {
  std::string file;
  size_t maxOutgoing;
  size_t incomingThreads;
  bool unixFds;
  std::function<void(AIBinder* root)> steps;  // after setup and associateClass
};

class ClientReplayTest : public testing::TestWithParam<ClientCase> {};

TEST_P(ClientReplayTest, OurClientWritesTheCapturedClientBytes) {
  const ClientCase& c = GetParam();
  const VectorFile file = rpc_test::readVectorFile(vectorPath(c.file));
  const VectorFile single = rpc_test::readVectorFile(vectorPath("01-single-connection.txt"));
  Connector connector;
  std::string failure;
  std::thread script([&] { playServer(file, single, &connector, &failure); });

  ARpcSession* session = ARpcSession_new();
  ARpcSession_setMaxOutgoingConnections(session, c.maxOutgoing);
  ARpcSession_setMaxIncomingThreads(session, c.incomingThreads);
  if (c.unixFds) {
    ARpcSession_setFileDescriptorTransportMode(session,
                                               ARpcSession_FileDescriptorTransportMode::Unix);
  }
  AIBinder* root = ARpcSession_setupPreconnectedClient(session, Connector::request, &connector);
  ARpcSession_free(session);
  EXPECT_NE(root, nullptr);
  if (root != nullptr) {
    EXPECT_TRUE(AIBinder_associateClass(root, rpc_test::echoPeerClass()));
    c.steps(root);
    AIBinder_decStrong(root);
  }
  script.join();
  EXPECT_EQ(failure, "");
}

void singleConnectionSteps(AIBinder* root) {
  echo(root);
  for (int32_t value : {7, 8}) {
    EXPECT_EQ(call(
                  root, rpc_test::kRecord, [value](AParcel* in) { AParcel_writeInt32(in, value); },
                  nullptr, FLAG_ONEWAY),
              STATUS_OK);
  }
  AIBinder* child = nullptr;
  EXPECT_EQ(call(
                root, rpc_test::kNewChild, [](AParcel* in) { writeString(in, "kid"); },
                [&](const AParcel* out) { AParcel_readStrongBinder(out, &child); }),
            STATUS_OK);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(AIBinder_associateClass(child, rpc_test::childClass()));
  EXPECT_EQ(call(
                child, 1, [](AParcel*) {}, nullptr),
            STATUS_OK);
  AIBinder_decStrong(child);
  AIBinder* callback = rpc_test::newDoublingCallback();
  EXPECT_EQ(call(
                root, rpc_test::kCallBack,
                [&](AParcel* in) {
                  AParcel_writeStrongBinder(in, callback);
                  AParcel_writeInt32(in, 21);
                },
                [](const AParcel* out) {
                  int32_t x = 0;
                  AParcel_readInt32(out, &x);
                  EXPECT_EQ(x, 42);
                }),
            STATUS_OK);
  AIBinder_decStrong(callback);
  EXPECT_EQ(call(
                root, rpc_test::kAdd,
                [](AParcel* in) {
                  AParcel_writeInt32(in, 2);
                  AParcel_writeInt32(in, 3);
                },
                nullptr),
            STATUS_OK);
}

void fdSteps(AIBinder* root) {
  echo(root);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_EQ(call(
                root, rpc_test::kReadFd,
                [&](AParcel* in) { AParcel_writeParcelFileDescriptor(in, pipeFds[0]); }, nullptr),
            STATUS_OK);
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

INSTANTIATE_TEST_SUITE_P(Vectors, ClientReplayTest,
                         testing::Values(ClientCase{"01-single-connection.txt", 1, 0, false,
                                                    singleConnectionSteps},
                                         ClientCase{"02-three-connections.txt", 2, 1, false, echo},
                                         ClientCase{"03-fd-unix-mode.txt", 1, 0, true, fdSteps}));

}  // namespace
