// The Unix-socket binding of RPC servers (ARpcServerHost_bindUnixDomain, and
// ARpcServerHost_newUnixDomain on top of it): every place it must not take over is refused with
// its reason and left as it was; a stale socket file is replaced; the mode asked for is the
// file's from the start.
#include <android/binder_host.h>
#include <binder_rpc_unstable.hpp>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "echo_peer.h"

namespace {

// A socket bound at `path`; listening unless `listen` is false. Closed by the destructor, the
// file stays (as a crashed server leaves it).
class BoundSocket {
 public:
  BoundSocket(const std::string& path, bool listen) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
          (!listen || ::listen(fd_, 4) == 0);
  }
  ~BoundSocket() { close(); }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  [[nodiscard]] bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

mode_t fileType(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

class RpcUnixBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rpc-unix-binding-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    root_ = rpc_test::newEchoPeer();
  }
  void TearDown() override {
    AIBinder_decStrong(root_);
    std::filesystem::remove_all(dir_);
  }

  // The reason the binding gives for `path`, or "bound" when it binds.
  std::string bindOutcome(const std::string& path, mode_t mode = 0600) {
    char why[512] = "unset";
    const int socket = ARpcServerHost_bindUnixDomain(path.c_str(), mode, why, sizeof(why));
    if (socket < 0) return why;
    ::close(socket);
    return "bound";
  }

  std::string dir_;
  AIBinder* root_ = nullptr;
};

TEST_F(RpcUnixBindingTest, RefusesPlacesItMustNotTakeOver) {
  const std::string live = dir_ + "/live";
  const BoundSocket listening(live, true);
  ASSERT_TRUE(listening.ok());
  const std::string file = dir_ + "/file";
  std::ofstream(file) << "keep me\n";
  const std::string directory = dir_ + "/directory";
  ASSERT_EQ(::mkdir(directory.c_str(), 0700), 0);
  const std::string link = dir_ + "/link";
  ASSERT_EQ(::symlink(live.c_str(), link.c_str()), 0);
  const std::string dangling = dir_ + "/dangling";
  ASSERT_EQ(::symlink((dir_ + "/nothing").c_str(), dangling.c_str()), 0);
  const std::string tooLong = dir_ + "/" + std::string(sizeof(sockaddr_un::sun_path), 'x');
  const std::string closed = dir_ + "/closed";
  ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
  struct Case {
    std::string path;
    std::string reason;  // contained in what the binding says
    mode_t typeAfter;    // what the path is afterwards (0: nothing)
  };
  const Case cases[] = {
      {"", "no path for the Unix socket", 0},
      {tooLong, tooLong + ": too long for a Unix socket address", 0},
      {file, file + " exists and is not a socket; not replacing it", S_IFREG},
      {directory, directory + " exists and is not a socket", S_IFDIR},
      {link, link + " exists and is not a socket", S_IFLNK},
      {dangling, dangling + " exists and is not a socket", S_IFLNK},
      {live, live + " is in use: something accepts connections on it", S_IFSOCK},
      {dir_ + "/missing/socket", "cannot bind " + dir_ + "/missing/socket: ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_NE(bindOutcome(c.path).find(c.reason), std::string::npos) << bindOutcome(c.path);
    EXPECT_EQ(ARpcServerHost_newUnixDomain(root_, c.path.c_str()), nullptr);
    if (!c.path.empty()) {
      EXPECT_EQ(fileType(c.path), c.typeAfter);
    }
  }
  EXPECT_EQ(readFile(file), "keep me\n");
  EXPECT_EQ(std::filesystem::read_symlink(link), live);
}

TEST_F(RpcUnixBindingTest, ReplacesAStaleSocketAndMakesItWithTheModeAskedFor) {
  struct Case {
    const char* name;
    bool stale;  // a socket file left by a server that died is there first
    mode_t mode;
  };
  const Case cases[] = {
      {"new-0600", false, 0600},
      {"new-0660", false, 0660},
      {"stale-0600", true, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + "/" + c.name;
    if (c.stale) {
      BoundSocket died(path, true);
      ASSERT_TRUE(died.ok());
    }
    EXPECT_EQ(bindOutcome(path, c.mode), "bound");
    struct stat made {};
    ASSERT_EQ(::lstat(path.c_str(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    EXPECT_EQ(made.st_mode & 0777, c.mode);
  }
  // The server's own binding replaces a stale socket too, and serves there.
  const std::string path = dir_ + "/server";
  {
    BoundSocket died(path, true);
    ASSERT_TRUE(died.ok());
  }
  ARpcServer* server = ARpcServerHost_newUnixDomain(root_, path.c_str());
  ASSERT_NE(server, nullptr);
  ARpcServer_free(server);
}

TEST_F(RpcUnixBindingTest, CutsTheReasonToTheBufferGiven) {
  const std::string file = dir_ + "/file";
  std::ofstream(file) << "x";
  char why[8];
  std::memset(why, '#', sizeof(why));
  EXPECT_EQ(ARpcServerHost_bindUnixDomain(file.c_str(), 0600, why, sizeof(why)), -1);
  EXPECT_EQ(std::string(why), file.substr(0, sizeof(why) - 1));
  EXPECT_EQ(ARpcServerHost_bindUnixDomain(file.c_str(), 0600, nullptr, 0), -1);
  EXPECT_EQ(ARpcServerHost_bindUnixDomain(nullptr, 0600, why, sizeof(why)), -1);
}

}  // namespace
