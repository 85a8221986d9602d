// The interface library over RPC binder: a root served with ARpcServer and reached with
// ARpcSession is an ordinary binder to it (fromBinder, calls, a callback passed and called back).
// Through the shared libraries, as a client author meets them.
#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "generated/recorders.h"

namespace {

namespace zeld = aidl::vendor::tavlo::hardware::zeld;

std::string gSocketPath;

int connectToServer(void*) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, gSocketPath.c_str(), sizeof(address.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(RpcLibraryTest, TheLibrarysProxyWorksOnAnRpcRoot) {
  char pattern[] = "/tmp/rpc-library-XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  gSocketPath = dir + "/lbs";
  auto service = ndk::SharedRefBase::make<zeld_test::RecordingZeldLbs>();
  service->setResult("getSupportAblity", int32_t{7});
  ARpcServer* server = ARpcServerHost_newUnixDomain(service->asBinder().get(), gSocketPath.c_str());
  ASSERT_NE(server, nullptr);
  ARpcServerHost_setMaxThreads(server, 2);
  ARpcServer_start(server);
  {
    ARpcSession* session = ARpcSession_new();
    ARpcSession_setMaxIncomingThreads(session, 1);
    AIBinder* root = ARpcSession_setupPreconnectedClient(session, connectToServer, nullptr);
    ARpcSession_free(session);
    ASSERT_NE(root, nullptr);
    const ndk::SpAIBinder binder(root);
    const std::shared_ptr<zeld::IZeldLbs> lbs = zeld::IZeldLbs::fromBinder(binder);
    ASSERT_NE(lbs, nullptr);
    EXPECT_TRUE(lbs->isRemote());
    int32_t support = 0;
    ASSERT_TRUE(lbs->getSupportAblity(&support).isOk());
    EXPECT_EQ(support, 7);

    // A callback of ours, held by the service and called back on the session's incoming thread.
    auto callback = ndk::SharedRefBase::make<zeld_test::RecordingZeldLbsCallback>();
    ASSERT_TRUE(lbs->registerLbsServiceCallback(callback).isOk());
    auto held = service->callback.get();
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isRemote());
    ASSERT_TRUE(held->gpsStateCallback(3).isOk());
    EXPECT_EQ(callback->last(), "gpsStateCallback(3)");
    held.reset();
    service->callback.set(nullptr);
  }
  ARpcServer_free(server);
  std::filesystem::remove_all(dir);
}

}  // namespace
