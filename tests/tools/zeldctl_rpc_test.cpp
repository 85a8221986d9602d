// zeldctl over RPC binder, against zeldd serving its root at a Unix socket and at a loopback TCP
// port beside its publication, and against a server whose root is one feature interface; and
// the places zeldd refuses to serve at. Everything runs in a socket directory of its own.
#include "child_process.h"
#include "shell.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using Json = nlohmann::json;
using tools_test::Outcome;
using tools_test::runShell;
using transport_test::ChildProcess;
using transport_test::ScopedSocketDirectory;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls until `ready` (safety bound: 30 s).
template <typename Ready>
bool eventually(Ready ready) {
  for (int i = 0; i < 1200; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

// A program started through the shell with stderr in a file, killed when the holder goes.
class Background {
 public:
  Background(const std::string& command, std::string errPath)
      : errPath_(std::move(errPath)),
        child_({"/bin/sh", "-c", "exec " + command + " 2> " + errPath_}) {}

  // The rest of the first stderr line that starts with `prefix`, once there; nullopt when it
  // never came or the program said it cannot serve first.
  std::optional<std::string> lineAfter(const std::string& prefix) const {
    std::optional<std::string> found;
    eventually([&] {
      std::ifstream err(errPath_);
      for (std::string line; std::getline(err, line);) {
        if (line.rfind(prefix, 0) == 0) {
          found = line.substr(prefix.size());
          return true;
        }
        if (line.find("cannot serve") != std::string::npos) return true;
      }
      return false;
    });
    return found;
  }
  std::string err() const { return readFile(errPath_); }
  pid_t pid() const { return child_.pid(); }
  int wait() { return child_.wait(); }

 private:
  std::string errPath_;
  ChildProcess child_;
};

class ZeldctlRpcTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory_ = new ScopedSocketDirectory;
    const std::string& dir = directory_->path();
    unixEndpoint_ = "unix:" + dir + "/zeldd.rpc";
    unixDaemon_ = new Background(std::string(ZELDD) + " --rpc-listen " + unixEndpoint_,
                                 dir + "/zeldd-unix.err");
    tcpDaemon_ =
        new Background(std::string(ZELDD) + " --instance tcp --rpc-listen inet:127.0.0.1:0",
                       dir + "/zeldd-tcp.err");
    if (const auto where = unixDaemon_->lineAfter("zeldd: rpc listening on ")) {
      EXPECT_EQ(*where, unixEndpoint_);
    }
    if (const auto where = tcpDaemon_->lineAfter("zeldd: rpc listening on ")) {
      inetEndpoint_ = *where;
    }
  }
  static void TearDownTestSuite() {
    delete tcpDaemon_;
    delete unixDaemon_;
    delete directory_;
  }
  void SetUp() override {
    ASSERT_EQ(unixDaemon_->lineAfter("zeldd: rpc listening on "), unixEndpoint_)
        << unixDaemon_->err();
    ASSERT_EQ(inetEndpoint_.rfind("inet:127.0.0.1:", 0), 0u) << tcpDaemon_->err();
  }

  static std::string dir() { return directory_->path(); }
  static Outcome zeldctl(const std::string& endpoint, const std::string& args) {
    return runShell(std::string(ZELDCTL) + " --rpc " + endpoint + " " + args);
  }
  static Json jsonOf(const Outcome& run) {
    Json json = Json::parse(run.out, nullptr, false);
    EXPECT_FALSE(json.is_discarded()) << run.out;
    return json;
  }

  static inline ScopedSocketDirectory* directory_ = nullptr;
  static inline Background* unixDaemon_ = nullptr;
  static inline Background* tcpDaemon_ = nullptr;
  static inline std::string unixEndpoint_, inetEndpoint_;
};

std::string addGeofence(int id) {
  return "call IZeldGeofenceInterface.addGeofences '[{\"value1\": " + std::to_string(id) +
         ", \"point\": {\"value1\": 48.8584, \"value2\": 2.2945}, \"value3\": 200}]'";
}

// Both endpoints reach the root and the sixteen features it hands out, as the socket directory
// does; a two-way call of the root and of a feature answers its result.
TEST_F(ZeldctlRpcTest, InfoAndCallsOverUnixAndTcp) {
  for (const std::string& endpoint : {unixEndpoint_, inetEndpoint_}) {
    SCOPED_TRACE(endpoint);
    const Outcome info = zeldctl(endpoint, "--json info");
    ASSERT_EQ(info.exitCode, 0) << info.out;
    const Json rows = jsonOf(info)["interfaces"];
    ASSERT_EQ(rows.size(), 17u) << info.out;
    EXPECT_EQ(rows[0]["interface"], "IZeldLbs");
    for (const Json& row : rows) {
      EXPECT_TRUE(row["answers"].get<bool>()) << row.dump();
      EXPECT_EQ(row["version"], 2) << row.dump();
      EXPECT_EQ(row["hash"], "3823c5775d9df17fd0d66ee5cfccc8cc3bf266f1") << row.dump();
    }
    EXPECT_EQ(jsonOf(zeldctl(endpoint, "--json call IZeldLbs.getSupportAblity")),
              Json({{"status", "ok"}, {"result", 65535}}));
    EXPECT_EQ(jsonOf(zeldctl(endpoint,
                             "--json call IDiagnosticInterface.sendDiagnosticCmd "
                             "'{\"value1\": 99}'")),
              Json({{"status", "ok"}, {"result", false}}));
  }
  const std::string nothing = dir() + "/nothing.rpc";
  const Outcome none = zeldctl("unix:" + nothing, "info");
  EXPECT_EQ(none.exitCode, 3);
  EXPECT_NE(none.out.find("no RPC binder root at unix:" + nothing + ": cannot connect to " +
                          nothing + ": No such file or directory"),
            std::string::npos)
      << none.out;
}

// A call over RPC reaches the wire trace like any other: zeldctl records it as the caller (zeldd
// here traces nothing), with the daemon as its peer, and its trace command shows it decoded.
TEST_F(ZeldctlRpcTest, TraceShowsACallOverRpc) {
  const std::string trace = dir() + "/rpc.trace";
  const Outcome call = runShell("BINDER_HOST_TRACE=" + trace + " " + ZELDCTL + " --rpc " +
                                unixEndpoint_ + " call IZeldLbs.sendVetraExtraInfo 4 '[1,2]'");
  ASSERT_EQ(call.exitCode, 0) << call.out;
  const Outcome run = runShell(std::string(ZELDCTL) + " --json trace " + trace);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  int shown = 0;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const Json pair = Json::parse(line, nullptr, false);
    ASSERT_FALSE(pair.is_discarded()) << line;
    if (pair["call"]["method"] != "sendVetraExtraInfo") continue;
    EXPECT_EQ(pair["call"]["interface"], "IZeldLbs");
    EXPECT_EQ(pair["call"]["arguments"], Json({4, {1, 2}}));
    EXPECT_EQ(pair["reply"]["status"], "ok");
    EXPECT_EQ(pair["to"], unixDaemon_->pid());
    EXPECT_NE(pair["from"], pair["to"]);
    ++shown;
  }
  EXPECT_EQ(shown, 1) << run.out;
  const Outcome text = runShell(std::string(ZELDCTL) + " trace " + trace);
  EXPECT_NE(text.out.find("IZeldLbs.sendVetraExtraInfo(4, [1,2]) → ok"), std::string::npos)
      << text.out;
}

// A monitor over RPC hears the callback another client's call causes: zeldd calls back on the
// monitor's own session, outside any call of the monitor's. zeldd's calls are a vendor
// daemon's (FLAG_PRIVATE_VENDOR), refused on a system-stability binder as on a device, so this
// holds only for callbacks that travel as vintf ones. The dump shows what the call left.
TEST_F(ZeldctlRpcTest, MonitorHearsCallbacksAndDumpShowsTheirEffect) {
  int id = 70;
  for (const std::string& endpoint : {unixEndpoint_, inetEndpoint_}) {
    SCOPED_TRACE(endpoint);
    ++id;
    const std::string out = dir() + "/monitor-" + std::to_string(id) + ".out";
    Background monitor(std::string(ZELDCTL) + " --rpc " + endpoint +
                           " monitor IZeldGeofenceInterface --count 1 --timeout 60 > " + out,
                       dir() + "/monitor-" + std::to_string(id) + ".err");
    ASSERT_TRUE(monitor.lineAfter("monitoring IZeldGeofenceCallback through ")) << monitor.err();
    ASSERT_EQ(zeldctl(endpoint, addGeofence(id)).exitCode, 0);
    EXPECT_EQ(monitor.wait(), 0) << monitor.err();
    const Json line = Json::parse(readFile(out), nullptr, false);
    ASSERT_FALSE(line.is_discarded()) << readFile(out);
    EXPECT_EQ(line["interface"], "IZeldGeofenceCallback");
    EXPECT_EQ(line["method"], "geofenceAddResultCb");
    EXPECT_EQ(line["arguments"],
              Json::parse("[[{\"value1\": " + std::to_string(id) + ", \"value2\": 0}]]"));
  }

  const Outcome dump = zeldctl(unixEndpoint_, "dump");
  ASSERT_EQ(dump.exitCode, 0) << dump.out;
  EXPECT_NE(dump.out.find("fence 71: circle (48.8584, 2.2945) radius 200 m"), std::string::npos)
      << dump.out;
  EXPECT_NE(dump.out.find("IZeldGeofenceInterface.addGeofences: "), std::string::npos) << dump.out;
  // The dump is written into a file handed to the daemon, which TCP cannot carry.
  const Outcome overTcp = zeldctl(inetEndpoint_, "dump");
  EXPECT_EQ(overTcp.exitCode, 1);
  EXPECT_NE(overTcp.out.find("only a unix: socket whose server accepts files carries one"),
            std::string::npos)
      << overTcp.out;
}

// --call-timeout gives up a call zeldd holds over RPC as over the host transport (how long the
// fault holds it does not matter: only its clearing ends it). A late reply could not be paired
// with its call, so that session ends; the daemon goes on serving others.
TEST_F(ZeldctlRpcTest, ACallTheDaemonHoldsIsGivenUpAtTheCallTimeout) {
  ASSERT_EQ(zeldctl(unixEndpoint_, "fault delay IZeldLbs.getSupportAblity=600000").exitCode, 0);
  const Outcome held = zeldctl(unixEndpoint_, "--call-timeout 200 call IZeldLbs.getSupportAblity");
  EXPECT_EQ(held.exitCode, 1) << held.out;
  EXPECT_NE(held.out.find("no answer within 200 ms"), std::string::npos) << held.out;
  ASSERT_EQ(zeldctl(unixEndpoint_, "fault clear").exitCode, 0);
  const Outcome answered = zeldctl(unixEndpoint_, "call IZeldLbs.getSupportAblity");
  EXPECT_EQ(answered.exitCode, 0) << answered.out;
}

// zeldctl fault travels as dump arguments with a file for the answer, so it too needs the
// session to carry files: over the Unix socket it does.
TEST_F(ZeldctlRpcTest, FaultCommandsReachZelddOverTheUnixSocket) {
  const Outcome added = zeldctl(unixEndpoint_, "fault delay IZeldLbs.getSupportAblity=1");
  ASSERT_EQ(added.exitCode, 0) << added.out;
  EXPECT_EQ(added.out, "delay IZeldLbs.getSupportAblity=1\n");
  const Outcome cleared = zeldctl(unixEndpoint_, "fault clear");
  EXPECT_EQ(cleared.exitCode, 0) << cleared.out;
  EXPECT_EQ(cleared.out, "none\n");
}

// A monitor's session ending is its death to zeldd, which drops the callback it registered.
TEST_F(ZeldctlRpcTest, ZelddDropsTheCallbackOfAMonitorThatDied) {
  auto geofenceCallbacks = [&] {
    const std::string dump = zeldctl(unixEndpoint_, "dump").out;
    const size_t section = dump.find("\nIZeldGeofenceInterface\n");
    const size_t line = dump.find("  callbacks: ", section);
    return section == std::string::npos || line == std::string::npos
               ? dump
               : dump.substr(line, dump.find('\n', line) - line);
  };
  // Earlier monitors' sessions may still be ending.
  ASSERT_TRUE(eventually([&] { return geofenceCallbacks() == "  callbacks: none"; }))
      << geofenceCallbacks();
  Background monitor(std::string(ZELDCTL) + " --rpc " + unixEndpoint_ +
                         " monitor IZeldGeofenceInterface --timeout 60",
                     dir() + "/dying-monitor.err");
  ASSERT_TRUE(monitor.lineAfter("monitoring IZeldGeofenceCallback")) << monitor.err();
  EXPECT_EQ(geofenceCallbacks().rfind("  callbacks: 1 (client pid ", 0), 0u) << geofenceCallbacks();
  ::kill(monitor.pid(), SIGKILL);
  EXPECT_TRUE(eventually([&] { return geofenceCallbacks() == "  callbacks: none"; }))
      << geofenceCallbacks();
}

// A root that is one feature interface is found by its descriptor: info shows it alone, call
// takes the method alone or with its interface, monitor registers with it and dump asks it.
TEST_F(ZeldctlRpcTest, AFeatureRootIsAddressedDirectly) {
  const std::string endpoint = "unix:" + dir() + "/feature.rpc";
  Background server(std::string(RPC_FEATURE_SERVER) + " " + endpoint, dir() + "/feature.err");
  ASSERT_EQ(server.lineAfter("rpc listening on "), endpoint) << server.err();

  const Json info = jsonOf(zeldctl(endpoint, "--json info"));
  ASSERT_EQ(info["interfaces"].size(), 1u) << info.dump();
  EXPECT_EQ(info["interfaces"][0]["interface"], "IDiagnosticInterface");
  EXPECT_EQ(info["interfaces"][0]["version"], 2);

  Background monitor(std::string(ZELDCTL) + " --rpc " + endpoint +
                         " monitor --count 1 --timeout 60 > " + dir() + "/feature-monitor.out",
                     dir() + "/feature-monitor.err");
  ASSERT_TRUE(
      monitor.lineAfter("monitoring IDiagnosticCallback through "
                        "IDiagnosticInterface.registerDiagnosticCallback"))
      << monitor.err();
  EXPECT_EQ(jsonOf(zeldctl(endpoint, "--json call sendDiagnosticCmd '{\"value1\": 7}'")),
            Json({{"status", "ok"}, {"result", true}}));
  EXPECT_EQ(monitor.wait(), 0) << monitor.err();
  const Json line = Json::parse(readFile(dir() + "/feature-monitor.out"), nullptr, false);
  EXPECT_EQ(line["method"], "onDiagnosticDataReport") << line.dump();
  EXPECT_EQ(line["arguments"], Json({"ran 7"})) << line.dump();

  EXPECT_EQ(
      zeldctl(endpoint, "call IDiagnosticInterface.sendDiagnosticCmd '{\"value1\": 8}'").exitCode,
      0);
  EXPECT_EQ(zeldctl(endpoint, "dump").out, "diagnostics: 2 command(s) ran\n");

  const Outcome elsewhere = zeldctl(endpoint, "call IZeldLbs.getSupportAblity");
  EXPECT_EQ(elsewhere.exitCode, 2);
  EXPECT_NE(elsewhere.out.find("the RPC root at " + endpoint +
                               " serves IDiagnosticInterface, not IZeldLbs"),
            std::string::npos)
      << elsewhere.out;

  // The session's end is the server's death: the monitor says so and exits 1.
  Background watching(std::string(ZELDCTL) + " --rpc " + endpoint + " monitor --timeout 60",
                      dir() + "/feature-death.err");
  ASSERT_TRUE(watching.lineAfter("monitoring IDiagnosticCallback")) << watching.err();
  ::kill(server.pid(), SIGKILL);
  EXPECT_EQ(watching.wait(), 1) << watching.err();
  EXPECT_TRUE(watching.lineAfter("zeldctl monitor: the daemon died")) << watching.err();
}

// zeldd's socket is its owner's alone unless asked otherwise: its file mode is who may connect.
TEST_F(ZeldctlRpcTest, TheUnixSocketIsOwnerOnlyUnlessAModeIsGiven) {
  struct stat made {};
  ASSERT_EQ(::lstat((dir() + "/zeldd.rpc").c_str(), &made), 0);
  EXPECT_TRUE(S_ISSOCK(made.st_mode));
  EXPECT_EQ(made.st_mode & 0777, 0600u);

  const std::string endpoint = "unix:" + dir() + "/group.rpc";
  Background shared(
      std::string(ZELDD) + " --instance group --rpc-socket-mode 0660 --rpc-listen " + endpoint,
      dir() + "/group.err");
  ASSERT_EQ(shared.lineAfter("zeldd: rpc listening on "), endpoint) << shared.err();
  ASSERT_EQ(::lstat((dir() + "/group.rpc").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0660u);
  // Stopped, zeldd takes its socket file with it.
  ::kill(shared.pid(), SIGTERM);
  EXPECT_EQ(shared.wait(), 0) << shared.err();
  EXPECT_NE(::lstat((dir() + "/group.rpc").c_str(), &made), 0);
}

// A Unix socket someone listens on, as another server's.
class Listening {
 public:
  explicit Listening(const std::string& path) : socket_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
    listening_ =
        ::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::listen(socket_, 1) == 0;
  }
  ~Listening() { ::close(socket_); }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
  bool listening() const { return listening_; }

 private:
  int socket_;
  bool listening_ = false;
};

// What zeldd will not serve at: each refusal exits 1 before serving, says why, and leaves the
// place as it was.
TEST(ZelddRpcTest, RefusesPlacesItMustNotServeAt) {
  const ScopedSocketDirectory directory;
  const std::string dir = directory.path();
  const std::string live = dir + "/live.rpc";
  const Listening other(live);
  ASSERT_TRUE(other.listening());
  const std::string file = dir + "/a-file";
  std::ofstream(file) << "keep me\n";
  const std::string subdirectory = dir + "/a-directory";
  ASSERT_EQ(::mkdir(subdirectory.c_str(), 0700), 0);
  const std::string link = dir + "/a-link";
  ASSERT_EQ(::symlink(live.c_str(), link.c_str()), 0);
  struct Case {
    std::string arguments;
    std::string message;
  };
  const Case cases[] = {
      {"--rpc-listen unix:" + file, file + " exists and is not a socket; not replacing it"},
      {"--rpc-listen unix:" + subdirectory, subdirectory + " exists and is not a socket"},
      {"--rpc-listen unix:" + link, link + " exists and is not a socket"},
      {"--rpc-listen unix:" + live, live + " is in use: something accepts connections on it"},
      {"--rpc-listen inet:0.0.0.0:0",
       "inet:0.0.0.0:0 is not a numeric loopback address: RPC "
       "binder has no authentication"},
      {"--rpc-listen inet:192.0.2.1:5000", "--rpc-allow-remote serves there anyway"},
      {"--rpc-listen inet:localhost:5000", "not a numeric loopback address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run =
        runShell("timeout 60 " + std::string(ZELDD) + " --instance refused " + c.arguments);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("zeldd: cannot serve RPC binder at "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
  EXPECT_EQ(readFile(file), "keep me\n");
  struct stat kept {};
  EXPECT_EQ(::lstat(link.c_str(), &kept), 0);
  EXPECT_TRUE(S_ISLNK(kept.st_mode));
  ASSERT_EQ(::lstat(live.c_str(), &kept), 0);
  EXPECT_TRUE(S_ISSOCK(kept.st_mode)) << "the live socket stays";
}

// Mistakes in endpoints on zeldctl's and zeldd's command lines are bad usage (2).
TEST(ZelddRpcTest, BadEndpointsAreUsageErrors) {
  const ScopedSocketDirectory directory;  // where a zeldd that wrongly starts would publish
  const std::string ctl = std::string(ZELDCTL) + " ";
  struct Case {
    std::string command;
    int exitCode;
    std::string message;
  };
  const Case cases[] = {
      {ctl + "--rpc tcp:1.2.3.4:5 info", 2, "expected unix:PATH or inet:HOST:PORT, got \"tcp:"},
      {ctl + "--rpc inet:127.0.0.1 info", 2, "expected unix:PATH or inet:HOST:PORT"},
      {ctl + "--rpc inet:127.0.0.1:70000 info", 2, "with a port of 0 to 65535"},
      {ctl + "--rpc inet:127.0.0.1:0 info", 2, "a client needs the server's port"},
      {ctl + "--rpc unix: info", 2, "no path after unix:"},
      {ctl + "--rpc unix:/x --service IZeldLbs info", 2, "excludes"},
      {"timeout 60 " + std::string(ZELDD) + " --rpc-listen nowhere", 2,
       "zeldd: --rpc-listen: expected unix:PATH or inet:HOST:PORT"},
      {"timeout 60 " + std::string(ZELDD) + " --rpc-socket-mode 9 --rpc-listen unix:/x", 2,
       "an octal mode"},
      {"timeout 60 " + std::string(ZELDD) + " --rpc-allow-remote", 2,
       "--rpc-allow-remote requires --rpc-listen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome run = runShell(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

}  // namespace
