// File descriptors across processes: passed both ways in calls and dumps, the per-transaction
// limit, and none leaking into children or outliving its peer.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <android/binder_host.h>

#include "process_fixture.h"

namespace transport_test {
namespace {

// ---- file descriptors -----------------------------------------------------------------------

// A pipe whose ends close with the test.
struct Pipe {
  Pipe() {
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    read_end.set(ends[0]);
    write_end.set(ends[1]);
  }
  ndk::ScopedFileDescriptor read_end;
  ndk::ScopedFileDescriptor write_end;
};

TEST_F(TransportTest, DescriptorsTravelBothWaysAndADumpWritesIntoTheCallersDescriptor) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  const std::string daemon_pid = std::to_string(daemon.pid());
  const int before = openDescriptorCount();
  for (int round = 0; round < 3; ++round) {
    {
      // Ours goes to the daemon, which writes into it; its own comes back and we read it.
      Pipe pipe;
      ndk::ScopedAParcel reply;
      ASSERT_EQ(call(
                    service.get(), serviceClass(), kUseDescriptor,
                    [&](AParcel* in) {
                      binder_status_t s =
                          AParcel_writeParcelFileDescriptor(in, pipe.write_end.get());
                      return s != STATUS_OK ? s : AParcel_writeString(in, "to daemon", 9);
                    },
                    &reply),
                STATUS_OK);
      EXPECT_GE(fcntl(pipe.write_end.get(), F_GETFD), 0) << "the writer keeps its descriptor";
      pipe.write_end.set(-1);  // the daemon's duplicate is closed too: the pipe ends
      EXPECT_EQ(readAll(pipe.read_end.get()), "to daemon");
      ndk::ScopedFileDescriptor received;
      ASSERT_EQ(AParcel_readParcelFileDescriptor(reply.get(), received.getR()), STATUS_OK);
      EXPECT_GE(fcntl(received.get(), F_GETFD) & FD_CLOEXEC, 1) << "received close-on-exec";
      EXPECT_EQ(readAll(received.get()), "from " + daemon_pid);
    }
    {
      Pipe pipe;
      const char* args[] = {"--all", "-v"};
      ASSERT_EQ(AIBinder_dump(service.get(), pipe.write_end.get(), args, 2), STATUS_OK);
      pipe.write_end.set(-1);
      EXPECT_EQ(readAll(pipe.read_end.get()), "dump of " + daemon_pid + " --all -v");
    }
  }
  EXPECT_EQ(openDescriptorCount(), before) << "a descriptor of a call stayed open";
  // The daemon kept none of them either (its reply parcels and requests are gone).
  ndk::ScopedAParcel reply;
  ASSERT_EQ(call(service.get(), serviceClass(), kOpenDescriptors, nullptr, &reply), STATUS_OK);
  int32_t daemon_open = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &daemon_open), STATUS_OK);
  ASSERT_EQ(call(service.get(), serviceClass(), kOpenDescriptors, nullptr, &reply), STATUS_OK);
  int32_t daemon_open_again = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &daemon_open_again), STATUS_OK);
  EXPECT_EQ(daemon_open, daemon_open_again);
}

TEST_F(TransportTest, ARequestWithMoreDescriptorsThanATransactionCarriesIsNotSent) {
  ChildProcess daemon = startDaemon();
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  Pipe pipe;
  const int before = openDescriptorCount();
  for (size_t count : {size_t{ABINDER_HOST_MAX_FDS_PER_TRANSACTION},
                       size_t{ABINDER_HOST_MAX_FDS_PER_TRANSACTION + 1}}) {
    ndk::ScopedAParcel reply;
    // kUseDescriptor uses the first descriptor and the string after it, and ignores the rest.
    const binder_status_t status = call(
        service.get(), serviceClass(), kUseDescriptor,
        [&](AParcel* in) {
          for (size_t i = 0; i < count; ++i) {
            if (binder_status_t s = AParcel_writeParcelFileDescriptor(in, pipe.write_end.get());
                s != STATUS_OK) {
              return s;
            }
            if (i == 0) {
              if (binder_status_t s = AParcel_writeString(in, "x", 1); s != STATUS_OK) return s;
            }
          }
          return binder_status_t{STATUS_OK};
        },
        &reply);
    if (count <= ABINDER_HOST_MAX_FDS_PER_TRANSACTION) {
      EXPECT_EQ(status, STATUS_OK);
      char byte = 0;
      EXPECT_EQ(::read(pipe.read_end.get(), &byte, 1), 1);
      EXPECT_EQ(byte, 'x');
    } else {
      EXPECT_EQ(status, STATUS_FDS_NOT_ALLOWED);
    }
  }
  EXPECT_EQ(openDescriptorCount(), before);
  EXPECT_TRUE(echoes(service.get()));
}

// ---- Descriptors ------------------------------------------------------------------------------

size_t openDescriptors() {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

TEST_F(TransportTest, NoDescriptorLeaksIntoChildrenOrOutlivesItsPeer) {
  // The transport's own descriptors, made once per process, exist from the first lookup on.
  EXPECT_EQ(checkService("test.transport.INobody/default").get(), nullptr);
  const size_t baseline = openDescriptors();
  {
    ChildProcess daemon = startDaemon();
    ndk::SpAIBinder service = waitForService(kInstance);
    ASSERT_TRUE(service.get() && echoes(service.get()));
    // Every descriptor of the transport is close-on-exec: a child started now sees no socket.
    ChildProcess lister({"/bin/sh", "-c", "ls -l /proc/self/fd/ | grep -c socket: ; true"});
    EXPECT_TRUE(lister.waitForLine("0")) << "a socket descriptor leaked into an exec'd child";
    daemon.kill();
    EXPECT_FALSE(AIBinder_isAlive(service.get()));
  }
  // Connections to peers that died are closed once their proxies are gone.
  for (int round = 0; round < 3; ++round) {
    ChildProcess again = startDaemon();
    ndk::SpAIBinder proxy = waitForService(kInstance);
    ASSERT_TRUE(proxy.get() && echoes(proxy.get()));
    again.kill();
    EXPECT_FALSE(AIBinder_isAlive(proxy.get()));
  }
  // The last references may still be dropped by the background thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (openDescriptors() > baseline && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(openDescriptors(), baseline);
}

}  // namespace
}  // namespace transport_test
