// Our RPC client against our RPC server in another process (rpc_echo_server), over a Unix
// socket in a directory of the test's own: calls both ways, oneway order across connections,
// a callback passed back and called, a descriptor, and death.
#include <android/binder_host.h>
#include <android/binder_parcel.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "echo_peer.h"

namespace {

using rpc_test::call;

using transport_test::ChildProcess;
using transport_test::ScopedSocketDirectory;

// Tests fill this by position, so the order of the fields matters: {3, 0, false} means three
// outgoing connections, no incoming thread and no descriptors, while {} keeps the defaults.
struct ClientOptions {
  size_t maxOutgoing = 10;
  size_t incomingThreads = 0;
  bool unixFds = false;
};

// Members are destroyed in reverse order, so the server's process object goes before the directory
// that holds its socket. Tests own the reference start() returns and release it themselves.
class RpcProcessTest : public testing::Test {
 protected:
  // Starts the server with `threads` per session and connects a session to it.
  AIBinder* start(int threads, ClientOptions options) {
    socketPath_ = directory_.path() + "/echo";
    server_.emplace(
        std::vector<std::string>{RPC_ECHO_SERVER, socketPath_, std::to_string(threads)});
    // Connecting waits for the child's "ready" line, since before that the socket may not exist
    // yet. A server that never reports it makes start() return null, which every test asserts on
    // first.
    if (!server_->waitForLine("ready")) return nullptr;
    ARpcSession* session = ARpcSession_new();
    // The limits and the descriptor mode have to be in place before the setup call below, which
    // opens the connections according to them.
    ARpcSession_setMaxOutgoingConnections(session, options.maxOutgoing);
    ARpcSession_setMaxIncomingThreads(session, options.incomingThreads);
    if (options.unixFds) {
      ARpcSession_setFileDescriptorTransportMode(session,
                                                 ARpcSession_FileDescriptorTransportMode::Unix);
    }
    // The session is given a way to connect rather than a connected socket, because it may open
    // several connections to the same path. The path is a member, so the pointer stays valid for
    // the whole setup.
    AIBinder* root =
        ARpcSession_setupPreconnectedClient(session, rpc_test::connectToUnixPath, &socketPath_);
    ARpcSession_free(session);
    // A proxy needs its class before a transaction can be prepared on it. If the class does not
    // fit, the reference is dropped here, so callers get either a usable root or null and never
    // have to clean up after a failure.
    if (root != nullptr && !AIBinder_associateClass(root, rpc_test::echoPeerClass())) {
      AIBinder_decStrong(root);
      return nullptr;
    }
    return root;
  }

  ScopedSocketDirectory directory_;
  std::string socketPath_;
  std::optional<ChildProcess> server_;
};

// The length counts the terminating zero, so "hello" asks for 6 bytes. A null string comes with a
// negative length; refusing it makes the read fail, and readString then returns "<unreadable>".
bool allocateString(void* data, int32_t length, char** buffer) {
  auto* out = static_cast<std::string*>(data);
  if (length < 0) return false;
  out->resize(static_cast<size_t>(length));
  *buffer = out->data();
  return true;
}

// Drops the terminating zero that the parcel copies into the buffer: 6 bytes for "hello" become a
// string of 5. The empty check is needed because pop_back on an empty string is undefined.
std::string readString(const AParcel* parcel) {
  std::string value;
  if (AParcel_readString(parcel, &value, allocateString) != STATUS_OK) return "<unreadable>";
  if (!value.empty()) value.pop_back();
  return value;
}

// Here the length counts elements, not bytes. The vector is resized to fit on each read, so the
// polling loop in the oneway test can pass the same one again and again.
bool allocateInts(void* data, int32_t length, int32_t** buffer) {
  auto* out = static_cast<std::vector<int32_t>*>(data);
  if (length < 0) return false;
  out->resize(static_cast<size_t>(length));
  *buffer = out->data();
  return true;
}

TEST_F(RpcProcessTest, TwoWayCallsAnswer) {
  AIBinder* root = start(1, {});
  ASSERT_NE(root, nullptr);
  std::string answer;
  int32_t number = 0;
  EXPECT_EQ(call(
                root, rpc_test::kEcho,
                [](AParcel* in) {
                  AParcel_writeInt32(in, 41);
                  AParcel_writeString(in, "hello", 5);
                },
                [&](const AParcel* out) {
                  AParcel_readInt32(out, &number);
                  answer = readString(out);
                }),
            STATUS_OK);
  EXPECT_EQ(number, 42);
  EXPECT_EQ(answer, "echo: hello");
  EXPECT_EQ(AIBinder_ping(root), STATUS_OK);
  // 0x00ffffff is the highest code open to user transactions. The peer does not know it, and the
  // error must stay with this one call: the proxy is still alive afterwards.
  EXPECT_EQ(call(
                root, 0x00ffffff, [](AParcel*) {}, nullptr),
            STATUS_UNKNOWN_TRANSACTION);
  EXPECT_TRUE(AIBinder_isAlive(root));
  AIBinder_decStrong(root);
}

// Oneway calls rotate over the connections and may overtake one another on the way; their
// async numbers put them back in order.
TEST_F(RpcProcessTest, OnewayCallsRunInTheOrderSentOverSeveralConnections) {
  // Three server threads and three outgoing connections: with a single connection the calls could
  // not overtake one another, and the test would prove nothing about the async numbers.
  AIBinder* root = start(3, {3, 0, false});
  ASSERT_NE(root, nullptr);
  std::vector<int32_t> sent;
  for (int32_t i = 0; i < 300; ++i) {
    // For a oneway call STATUS_OK says only that it was sent, not that it ran, which is why the
    // results are fetched separately below.
    ASSERT_EQ(call(
                  root, rpc_test::kRecord, [i](AParcel* in) { AParcel_writeInt32(in, i); }, nullptr,
                  FLAG_ONEWAY),
              STATUS_OK);
    sent.push_back(i);
  }
  // A two-way call may overtake oneway ones still queued: ask until all have run (each answer
  // is a prefix of what was sent, in order).
  std::vector<int32_t> recorded;
  // Bounds the polling. If some calls never run, the loop ends after 30 seconds and the final
  // comparison shows which values are missing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (recorded.size() < sent.size() && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(
        call(
            root, rpc_test::kRecorded, [](AParcel*) {},
            [&](const AParcel* out) { AParcel_readInt32Array(out, &recorded, allocateInts); }),
        STATUS_OK);
    // Checks order on every round, not just at the end: if 120 calls have run, the answer must be
    // exactly 0 to 119, so a swapped pair fails at once.
    ASSERT_EQ(recorded, std::vector<int32_t>(
                            sent.begin(), sent.begin() + static_cast<ptrdiff_t>(recorded.size())));
  }
  EXPECT_EQ(recorded, sent);
  AIBinder_decStrong(root);
}

TEST_F(RpcProcessTest, ObjectsComeBackAsProxiesAndCallbacksAreCalled) {
  // Runs the same steps with and without an incoming thread, because a callback from the server
  // takes a different route in each: a connection of its own, or the one on which the caller is
  // waiting for its reply.
  for (size_t incoming : {size_t{0}, size_t{1}}) {
    SCOPED_TRACE(incoming ? "with an incoming thread" : "nested on the caller's connection");
    AIBinder* root = start(2, {2, incoming, false});
    ASSERT_NE(root, nullptr);
    AIBinder* child = nullptr;
    ASSERT_EQ(call(
                  root, rpc_test::kNewChild, [](AParcel* in) { AParcel_writeString(in, "kid", 3); },
                  [&](const AParcel* out) { AParcel_readStrongBinder(out, &child); }),
              STATUS_OK);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(AIBinder_isRemote(child));
    EXPECT_TRUE(AIBinder_associateClass(child, rpc_test::childClass()));
    std::string name;
    EXPECT_EQ(call(
                  child, 1, [](AParcel*) {}, [&](const AParcel* out) { name = readString(out); }),
              STATUS_OK);
    EXPECT_EQ(name, "kid");
    AIBinder_decStrong(child);

    AIBinder* callback = rpc_test::newDoublingCallback();
    int32_t answer = 0;
    // Our reference to the callback is held until the call has returned. The answer 42 is the 21
    // sent here, doubled by the callback in this process, so it shows that the server really
    // called back.
    EXPECT_EQ(call(
                  root, rpc_test::kCallBack,
                  [&](AParcel* in) {
                    AParcel_writeStrongBinder(in, callback);
                    AParcel_writeInt32(in, 21);
                  },
                  [&](const AParcel* out) { AParcel_readInt32(out, &answer); }),
              STATUS_OK);
    EXPECT_EQ(answer, 42);
    AIBinder_decStrong(callback);
    AIBinder_decStrong(root);
    // The next round starts another server on the same socket path, so this one is ended first,
    // after its proxies have been released.
    server_.reset();
  }
}

TEST_F(RpcProcessTest, DescriptorsTravelInUnixMode) {
  AIBinder* root = start(1, {1, 0, true});
  ASSERT_NE(root, nullptr);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Seven bytes fit in the pipe's buffer, so the write does not block without a reader. With the
  // write end then closed, whoever reads the other end meets end of file after "fd-data" instead
  // of waiting for more.
  ASSERT_EQ(::write(pipeFds[1], "fd-data", 7), 7);
  ::close(pipeFds[1]);
  std::string read;
  // Writing the descriptor to the parcel does not give it away: pipeFds[0] is still ours and is
  // closed after the call.
  EXPECT_EQ(call(
                root, rpc_test::kReadFd,
                [&](AParcel* in) { AParcel_writeParcelFileDescriptor(in, pipeFds[0]); },
                [&](const AParcel* out) { read = readString(out); }),
            STATUS_OK);
  EXPECT_EQ(read, "fd-data");
  ::close(pipeFds[0]);
  // A dump writes into a descriptor sent with the request.
  const char* args[] = {"-a"};
  EXPECT_EQ(AIBinder_dump(root, STDOUT_FILENO, args, 1), STATUS_OK);
  AIBinder_decStrong(root);
}

TEST_F(RpcProcessTest, DescriptorsAreRefusedWithoutUnixMode) {
  // The default options leave unixFds false, so start() never asks for a descriptor mode and the
  // parcel may not carry one.
  AIBinder* root = start(1, {});
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(call(
                root, rpc_test::kReadFd,
                [&](AParcel* in) { AParcel_writeParcelFileDescriptor(in, STDIN_FILENO); }, nullptr),
            STATUS_FDS_NOT_ALLOWED);
  // The session is still good.
  EXPECT_EQ(AIBinder_ping(root), STATUS_OK);
  AIBinder_decStrong(root);
}

// Shared between the test's thread and the thread that reports the death; the mutex guards the
// flag. The flag also keeps a notification that comes before the test starts to wait.
struct DeathLatch {
  std::mutex mutex;
  std::condition_variable changed;
  bool died = false;
};

TEST_F(RpcProcessTest, ProxiesDieWithTheServer) {
  // The incoming thread is required: without one, linkToDeath is refused, as
  // DeathRecipientsNeedAnIncomingThread checks.
  AIBinder* root = start(1, {1, 1, false});
  ASSERT_NE(root, nullptr);
  DeathLatch latch;
  // The callback is a plain function pointer, so the lambda cannot capture; the latch reaches it
  // as the cookie given to linkToDeath.
  AIBinder_DeathRecipient* recipient = AIBinder_DeathRecipient_new([](void* cookie) {
    auto* l = static_cast<DeathLatch*>(cookie);
    std::lock_guard<std::mutex> lock(l->mutex);
    l->died = true;
    l->changed.notify_all();
  });
  ASSERT_EQ(AIBinder_linkToDeath(root, recipient, &latch), STATUS_OK);
  server_->kill();
  {
    std::unique_lock<std::mutex> lock(latch.mutex);
    // The predicate is checked before waiting, so a death already reported passes at once.
    EXPECT_TRUE(latch.changed.wait_for(lock, std::chrono::seconds(30), [&] { return latch.died; }));
  }
  EXPECT_FALSE(AIBinder_isAlive(root));
  EXPECT_EQ(AIBinder_ping(root), STATUS_DEAD_OBJECT);
  AIBinder_DeathRecipient_delete(recipient);
  AIBinder_decStrong(root);
}

TEST_F(RpcProcessTest, DeathRecipientsNeedAnIncomingThread) {
  AIBinder* root = start(1, {});
  ASSERT_NE(root, nullptr);
  AIBinder_DeathRecipient* recipient = AIBinder_DeathRecipient_new([](void*) {});
  EXPECT_EQ(AIBinder_linkToDeath(root, recipient, nullptr), STATUS_INVALID_OPERATION);
  AIBinder_DeathRecipient_delete(recipient);
  AIBinder_decStrong(root);
}

// A two-way call to a server that stopped answering gives up at the thread's call timeout. The
// protocol pairs a reply with its call only by its order on the connection, so the session ends
// rather than hand the late reply to the next call.
TEST_F(RpcProcessTest, ACallToAFrozenServerTimesOutAndEndsTheSession) {
  AIBinder* root = start(1, {});
  ASSERT_NE(root, nullptr);
  // The peer answers x + 1, and the variable is written only when a reply is read, so its value
  // tells whether an answer came and to which call.
  const auto echo = [&](int32_t x, int32_t* answered) {
    return call(
        root, rpc_test::kEcho,
        [x](AParcel* in) {
          AParcel_writeInt32(in, x);
          AParcel_writeString(in, "", 0);
        },
        [answered](const AParcel* out) { AParcel_readInt32(out, answered); });
  };
  int32_t answered = 0;
  // Shows that the session works before the server is frozen, so the timeout below can only come
  // from the freeze.
  EXPECT_EQ(echo(1, &answered), STATUS_OK);
  EXPECT_EQ(answered, 2);
  ASSERT_TRUE(server_->stop());
  // The limit applies to this thread and is changed back right after the one call, so the last
  // call's failure is not a matter of the 200 ms.
  ABinderHost_setThreadCallTimeout(200);
  EXPECT_EQ(echo(41, &answered), STATUS_TIMED_OUT);
  ABinderHost_setThreadCallTimeout(-1);
  // Lets the server run again, so that it can still answer the call that was given up.
  ASSERT_EQ(::kill(server_->pid(), SIGCONT), 0);
  answered = 0;
  // A reply matched to the wrong call would show up here as 42 (41 + 1), and a session that had
  // gone on normally would give 8. Neither may happen: the call fails and the variable keeps its
  // 0.
  EXPECT_EQ(echo(7, &answered), STATUS_DEAD_OBJECT);
  EXPECT_EQ(answered, 0);  // not the late answer, 42
  EXPECT_FALSE(AIBinder_isAlive(root));
  AIBinder_decStrong(root);
}

}  // namespace
