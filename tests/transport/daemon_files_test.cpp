// A daemon's files: the wire trace, which holds every call's data, goes only to a file of its
// user's alone and never blocks on what the path names; the socket and lock a daemon removes when
// it stops are only those that are still its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <android/binder_host.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "child_process.h"
#include "test_service.h"
#include "transport/socket_dir.h"

namespace transport_test {
namespace {

constexpr char kInstance[] = "test.transport.IEchoService/trace";

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TraceCase {
  const char* name;
  // Makes what the trace path names; false when it cannot on this machine (the test is skipped).
  std::function<bool(const std::string& path)> prepare;
  bool traced;          // records land in the file
  const char* refusal;  // what the log says when it is refused
};

class TraceFileTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceFileTest, OnlyAFileOfTheUsersAloneIsTraced) {
  const TraceCase& c = GetParam();
  ScopedSocketDirectory dir;
  const std::string trace = dir.path() + "/zeld.trace";
  if (!c.prepare(trace)) GTEST_SKIP() << "needs root";
  const std::string log = dir.path() + "/daemon.log";
  ChildProcess daemon({"/bin/sh", "-c",
                       "BINDER_HOST_LOG=1 BINDER_HOST_TRACE=\"$2\" exec \"$0\" \"$1\" 2>\"$3\"",
                       TRANSPORT_TEST_DAEMON, kInstance, trace, log});
  ASSERT_TRUE(daemon.waitForLine("ready"));
  ABinderHost_setThreadCallTimeout(30000);  // a daemon blocked on the trace fails, not hangs
  ndk::SpAIBinder service = waitForService(kInstance);
  ASSERT_TRUE(service.get());
  ndk::ScopedAParcel reply;
  EXPECT_EQ(call(service.get(), serviceClass(), kTransactionCount, nullptr, &reply), STATUS_OK);
  ABinderHost_setThreadCallTimeout(-1);
  struct stat st {};
  const bool regular = ::lstat(trace.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (c.traced) {
    ASSERT_TRUE(regular);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(readFile(trace).find(" in call "), std::string::npos) << readFile(trace);
  } else {
    if (regular) {
      EXPECT_EQ(st.st_size, 0) << "the refused file was written";
    }
    EXPECT_NE(readFile(log).find("BINDER_HOST_TRACE=" + trace + " refused (" + c.refusal),
              std::string::npos)
        << readFile(log);
  }
}

bool makeFile(const std::string& path, mode_t mode) {
  std::ofstream(path).close();
  return ::chmod(path.c_str(), mode) == 0;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TraceFileTest,
    ::testing::Values(TraceCase{"Missing", [](const std::string&) { return true; }, true, ""},
                      TraceCase{"OwnPrivateFile",
                                [](const std::string& p) { return makeFile(p, 0600); }, true, ""},
                      TraceCase{"OwnFileOpenToOthers",
                                [](const std::string& p) { return makeFile(p, 0666); }, false,
                                "open to group or others"},
                      TraceCase{"AnotherUsersFile",
                                [](const std::string& p) {
                                  return ::geteuid() == 0 && makeFile(p, 0600) &&
                                         ::chown(p.c_str(), 12345, 12345) == 0;
                                },
                                false, "another user's file"},
                      TraceCase{"Fifo",
                                [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
                                false, "not a regular file"},
                      TraceCase{"Symlink",
                                [](const std::string& p) {
                                  return makeFile(p + ".target", 0600) &&
                                         ::symlink((p + ".target").c_str(), p.c_str()) == 0;
                                },
                                false, "a symlink"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PublisherFilesTest, AStoppedPublisherLeavesTheFilesOfItsSuccessor) {
  ScopedSocketDirectory dir;
  const std::string encoded = *binder_transport::encodeInstanceName(kInstance);
  ChildProcess first({TRANSPORT_TEST_DAEMON, kInstance});
  ASSERT_TRUE(first.waitForLine("ready"));
  ASSERT_TRUE(waitForService(kInstance).get());
  // Someone removes its files, and another daemon publishes the name anew.
  ASSERT_EQ(::unlink(binder_transport::socketPathFor(dir.path(), encoded).c_str()), 0);
  ASSERT_EQ(::unlink(binder_transport::lockPathFor(dir.path(), encoded).c_str()), 0);
  ChildProcess second({TRANSPORT_TEST_DAEMON, kInstance});
  ASSERT_TRUE(second.waitForLine("ready"));
  const std::vector<std::string> published = {encoded + ".lock", encoded + ".sock"};
  // Its socket shows once its pool serves, just after it says it is ready.
  for (int i = 0; i < 3000 && dir.entries() != published; ++i) ::usleep(10000);
  ASSERT_EQ(dir.entries(), published);

  ASSERT_EQ(::kill(first.pid(), SIGTERM), 0);
  EXPECT_EQ(first.wait(), -1);  // died of the signal, having removed what was still its own
  EXPECT_EQ(dir.entries(), published);
  ndk::SpAIBinder successor = checkService(kInstance);
  EXPECT_TRUE(successor.get());
}

}  // namespace
}  // namespace transport_test
