// zeldctl as a user runs it, against zeldd in a socket directory of its own, with the wire trace
// on for every process. The tests share one zeldd; each uses geofence and cell fence ids of its
// own.
#include "api_dump.h"
#include "shell.h"
#include "trace_file.h"
#include "values.h"
#include "wire.h"

#include <zeld/catalog.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

namespace {

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;
using zeldctl::Json;

using tools_test::Outcome;
using tools_test::runShell;

// Runs zeldctl with `args` (a shell word list, quoted by the caller).
Outcome zeldctl(const std::string& args) { return runShell(std::string(ZELDCTL) + " " + args); }

// A daemon meant to refuse to start; the timeout only ends one that starts after all.
std::string refusedDaemon(const std::string& program, const std::string& args) {
  // `timeout` passes its environment on, so a BINDER_HOST_DIR= prefix placed before this string
  // still reaches the daemon. When the minute runs out it exits with 124, while the callers expect
  // 1 or 2, so a daemon that does start fails its own row instead of hanging the suite.
  return "timeout 60 " + program + " " + args;
}

// Starts the shared zeldd before the first test and ends it after the last. The directory and the
// trace path reach every child process through the environment, which is how a plain zeldctl
// command finds this daemon.
class Daemon : public ::testing::Environment {
 public:
  void SetUp() override {
    char dirTemplate[] = "/tmp/zeldctl-test-XXXXXX";
    // mkdtemp creates the directory with mode 0700. The daemon depends on that: it refuses to
    // publish in a directory open to group or others, as RefusalsNameTheExceptionAndTheReason
    // checks.
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir = dirTemplate;
    trace = dir + "/wire.trace";
    // Both variables are set before fork, so that the daemon inherits them as well as each zeldctl
    // the tests start later.
    setenv("BINDER_HOST_DIR", dir.c_str(), 1);
    setenv("BINDER_HOST_TRACE", trace.c_str(), 1);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      execl(ZELDCTL_TEST_DAEMON, ZELDCTL_TEST_DAEMON, static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit ends the child without running the exit handlers or
      // flushing the streams it copied from the test process.
      _exit(127);
    }
    // 800 tries with 25 ms between them bound the wait at 20 s plus the time the zeldctl runs
    // themselves take.
    for (int i = 0; i < 800; ++i) {
      // Exit code 3 says that no daemon publishes the root yet. Any other code ends the wait, even
      // an error, and leaves the judging to the tests.
      if (zeldctl("info").exitCode != 3) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    FAIL() << "the daemon did not publish its root";
  }
  void TearDown() override {
    if (pid_ > 0) {
      // With WNOHANG, waitpid returns 0 while the child still runs, so any other result means that
      // the daemon ended before it was told to.
      EXPECT_EQ(waitpid(pid_, nullptr, WNOHANG), 0) << "the daemon died during the tests";
      // SIGKILL leaves the daemon no chance to remove its socket, so the directory is deleted
      // below with whatever is in it. The blocking waitpid comes first, so that the daemon no
      // longer writes there.
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    // The error_code overload reports a failure instead of throwing, so a directory that cannot be
    // removed does not fail the run.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Static so that the tests and Monitor can build paths without holding the object. Both are
  // empty until SetUp fills them, so they are for use inside tests, not in static initializers.
  static inline std::string dir, trace;

 private:
  // Stays -1 when SetUp fails before or at fork. TearDown checks for that, because kill with pid
  // -1 would signal every process this user may signal.
  pid_t pid_ = -1;
};

// The registration runs during static initialization, before main starts the tests. gtest takes
// ownership of the object and deletes it; nothing reads the variable, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const gDaemon =
    ::testing::AddGlobalTestEnvironment(new Daemon);

// `run.out` carries stderr as well as stdout, so a stray diagnostic beside the JSON makes the
// parse fail too. The parse yields a discarded value instead of throwing; the check then prints
// the text, and the caller goes on with that discarded value.
Json jsonOf(const Outcome& run) {
  Json json = Json::parse(run.out, nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << run.out;
  return json;
}

TEST(ZeldctlTest, ListShowsTheLibraryTables) {
  const Json listed = jsonOf(zeldctl("--json list"));
  // The sizes are asserted, here and for the methods below, because the loops index a const Json,
  // and reading past its end is undefined rather than an error.
  ASSERT_EQ(listed["interfaces"].size(), catalog::interfaces().size());
  for (size_t i = 0; i < catalog::interfaces().size(); ++i) {
    const catalog::Interface& expected = catalog::interfaces()[i];
    const Json& got = listed["interfaces"][i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(got["descriptor"], expected.descriptor);
    ASSERT_EQ(got["methods"].size(), expected.methods.size());
    for (size_t m = 0; m < expected.methods.size(); ++m) {
      EXPECT_EQ(got["methods"][m]["code"], expected.methods[m].code);
      EXPECT_EQ(got["methods"][m]["name"], expected.methods[m].name);
      EXPECT_EQ(got["methods"][m]["kind"], expected.methods[m].oneway ? "oneway" : "two-way");
      // Wrapping the string vector in Json turns it into an array, so types and names are compared
      // in order and in number with one check.
      EXPECT_EQ(got["methods"][m]["arguments"], Json(expected.methods[m].argumentTypes));
      EXPECT_EQ(got["methods"][m]["argument_names"], Json(expected.methods[m].argumentNames));
    }
  }
  EXPECT_EQ(listed["records"].size(), catalog::records().size());
  const Outcome text = zeldctl("list IZeldLbsCallback");
  EXPECT_NE(text.out.find("wlanScanCommandCallback(int int1, WlanScanInfo wlanScanInfo2)"),
            std::string::npos);
  EXPECT_NE(text.out.find("LppeBitString { int value1, String value2 }"), std::string::npos);
  // The command's whole output has to equal the library's text, byte for byte, so nothing may be
  // printed around it.
  EXPECT_EQ(zeldctl("dump-api").out, zeldctl::apiDump());
  // What zeldd reads the numbers as, beside them.
  EXPECT_NE(
      zeldctl("list --explain IZeldGeofenceCallback")
          .out.find("gnssGeofenceTransitionCb(int int1, GnssLocation gnssLocation2, int int3, "
                    "long long4)\n"
                    "      zeldd reads argument 3: 1 kGeofenceEntered 2 kGeofenceExited 4 "
                    "kGeofenceUncertain\n"),
      std::string::npos);
  // Naming one interface leaves it alone in the listing, at index 0. JSON object keys are strings,
  // so the number 6 is looked up as "6".
  const Json explained = jsonOf(zeldctl("--json list --explain IDiagnosticInterface"));
  EXPECT_EQ(explained["interfaces"][0]["methods"][1]["zeldd_reads"][0]["values"]["6"],
            "kRequestSdmData");
}

TEST(ZeldctlTest, InfoShowsTheRootAndSixteenFeaturesAtVersionTwo) {
  const Outcome run = zeldctl("--json info");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Json info = jsonOf(run);
  // One root and sixteen features make 17 rows, with the root in the first.
  ASSERT_EQ(info["interfaces"].size(), 17u);
  EXPECT_EQ(info["interfaces"][0]["interface"], "IZeldLbs");
  // The root and the features are held to the same version and hash, so a feature object that
  // reported its own would fail with its row printed.
  for (const Json& row : info["interfaces"]) {
    SCOPED_TRACE(row.dump());
    EXPECT_TRUE(row["answers"].get<bool>());
    EXPECT_EQ(row["version"], 2);
    EXPECT_EQ(row["hash"], "3823c5775d9df17fd0d66ee5cfccc8cc3bf266f1");
  }
}

TEST(ZeldctlTest, CallsTwoWayMethodsAndPrintsTheirResults) {
  const Json record =
      jsonOf(zeldctl("--json call IZeldLbs.sendWlanApLocationInfo "
                     "'[{\"value2\": \"x\", \"lppeBitString\": {\"value2\": \"ap\"}}, {}]'"));
  // The whole object is compared, so a method that returns nothing must print no "result" key. The
  // call above also shows that record fields may be left out, down to an empty {}.
  EXPECT_EQ(record, Json({{"status", "ok"}}));
  const Json getter = jsonOf(zeldctl("--json call IZeldLbs.getZeldGeofenceInterface"));
  EXPECT_EQ(getter["result"], "IZeldGeofenceInterface");
  // The last argument begins with a minus sign and must still be taken as a number, not as an
  // option.
  const Json boolean = jsonOf(zeldctl("--json call IZeldLbs.sendMapMatchingResult 1 2.5 3 4 -5"));
  EXPECT_EQ(boolean["status"], "ok");
  EXPECT_EQ(boolean["result"], true);

  // Two-way methods whose answer depends on a record argument or on what an earlier call left.
  ASSERT_EQ(zeldctl("call IZeldGeofenceInterface.addGeofences "
                    "'[{\"value1\": 11, \"point\": {\"value1\": 48.8584, \"value2\": 2.2945}, "
                    "\"value3\": 200}]'")
                .exitCode,
            0);
  struct Case {
    const char* call;
    Json result;
  };
  // The row for fence 11 needs the addGeofences call above; 12 must stay an id that no test adds,
  // since all tests share one zeldd. A refusal such as false or -2 is a result here, not an error,
  // so every row exits with 0.
  const Case cases[] = {
      {"IDiagnosticInterface.sendDiagnosticCmd '{\"value1\": 1, \"value4\": 9}'", true},
      {"IDiagnosticInterface.sendDiagnosticCmd '{\"value1\": 99}'", false},  // unknown command
      {"IZeldGeofenceInterface.getGeofenceStatus 11", 4},   // uncertain: no location yet
      {"IZeldGeofenceInterface.getGeofenceStatus 12", -2},  // unknown id
      {"IGnssBatchingInterface.stopBatching 5", false},     // no such session
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const Outcome run = zeldctl(std::string("--json call ") + c.call);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(jsonOf(run), Json({{"status", "ok"}, {"result", c.result}}));
  }
}

TEST(ZeldctlTest, BadArgumentsGiveClearErrorsAndExitTwo) {
  struct Case {
    const char* args;
    const char* message;
  };
  // In the messages arguments count from 1 and array elements from 0: '[1, "a"]' as second
  // argument fails at "argument 2[1]". 4294967296 is 2^32, which no 32-bit int holds; 1e400 is
  // beyond a double, so the parser itself rejects it. /dev/zero has no end, so that row finishes
  // only if reading stops at the limit of 4 * 1024 * 1024 = 4194304 bytes.
  const Case cases[] = {
      {"call IZeldLbs.sendMccCode '{bad'", "argument 1: not JSON"},
      {"call IZeldLbs.sendMccCode '\"x\"'", "argument 1: expected int, got string"},
      {"call IZeldLbs.sendMccCode 4294967296",
       "argument 1: expected int, got 4294967296 (out of range)"},
      {"call IZeldLbs.sendVetraExtraInfo 1 '[1, \"a\"]'",
       "argument 2[1]: expected int, got string"},
      {"call IZeldLbs.sendVetraExtraInfo 1", "takes 2 argument(s) (int, int[]), got 1"},
      {"call IZeldLbs.sendWlanApLocationInfo '[{\"nope\": 1}]'",
       "argument 1[0]: WlanApLocationInfo has no field \"nope\""},
      {"call IZeldLbs.sendWlanApLocationInfo '[{\"lppeBitString\": {\"value1\": true}}]'",
       "argument 1[0] → field lppeBitString → field value1: expected int, got boolean"},
      {"call IZeldLbs.noSuchMethod", "IZeldLbs has no method \"noSuchMethod\""},
      {"call INoSuch.method", "unknown interface \"INoSuch\""},
      {"decode IZeldLbs 25 request 0400000", "odd number of hex digits"},
      {"call IZeldLbs.sendBatteryState 1e400", "argument 1: not JSON"},  // a number overflow
      {"decode IZeldLbs 25 request < /dev/zero",
       "bytes: more than 4194304 bytes on standard input"},
      {"call IZeldLbsCallback.gpsStateCallback 1",
       "IZeldLbsCallback is not handed out by IZeldLbs"},
      {"monitor IGnssBatchingInterface", "IGnssBatchingInterface has no method that registers"},
      {"bogus", "unknown command \"bogus\""},
      {"call", "INTERFACE.METHOD is required"},
      {"call IZeldGeofenceInterface.addgeofences", "(did you mean addGeofences?)"},
      {"call IZeldGeofenceInterfce.addGeofences", "(did you mean IZeldGeofenceInterface?)"},
      {"infoo", "unknown command \"infoo\" (did you mean info?)"},
      {"info IZeldGeofenceCallback", "IZeldGeofenceCallback is not served here"},
      {"--service IZeldLbs call IZeldGeofenceInterface.getGeofenceSize",
       "vendor.tavlo.hardware.zeld.IZeldLbs/default serves IZeldLbs, not IZeldGeofenceInterface"},
      {"--service some.other.IThing dump", "some.other.IThing/default is not an instance of one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = zeldctl(c.args);
    // Code 2 stands for a command line that cannot be carried out as written, apart from 1 for a
    // call or data that failed and 3 for a daemon that was not found.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

// What a newcomer tripped over, one line each: each form gives what the documented one does.
TEST(ZeldctlTest, SmallInconsistenciesStayFixed) {
  const std::string notATrace = Daemon::dir + "/not-a-trace.txt";
  // The temporary stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before zeldctl reads it.
  std::ofstream(notATrace) << "hello\n";
  // The rows hold complete shell commands, because one of them starts the daemon instead of
  // zeldctl.
  auto ctl = [](const std::string& args) { return std::string(ZELDCTL) + " " + args; };
  struct Case {
    std::string command;
    int exitCode;
    std::string output;  // a part of stdout and stderr
  };
  // The order of the last rows matters. A fault set by one row stays in the shared zeldd for the
  // next, which shows its effect, and the closing "fault clear" has to come last so that other
  // tests meet a daemon without faults. 65535 is 0xFFFF, the answer of an unfaulted daemon.
  const Case cases[] = {
      {ctl("info IZeldGeofenceInterface"), 0, "IZeldGeofenceInterface           version 2"},
      {ctl("call --json IZeldLbs.getSupportAblity"), 0, R"({"status":"ok","result":65535})"},
      {ctl("call IZeldLbs.getSupportAblity --json"), 0, R"({"status":"ok","result":65535})"},
      {ctl("call IZeldLbs.sendMccCode 460 --json"), 0, R"({"status":"sent"})"},
      {ctl("call IZeldLbs.sendMccCode 460"), 0, "status: sent (oneway: no reply)"},
      {ctl("trace " + notATrace), 1, "not-a-trace.txt:1: "},
      {ctl("list IInterferenceWeakInterface"), 0, "IInterferenceWeakInterface, 1 method)"},
      {refusedDaemon(ZELDCTL_TEST_DAEMON, "--threads 0"), 2, "--threads: Value 0 not in"},
      {ctl("trace " + Daemon::dir), 2, Daemon::dir + " is a directory, not a trace file"},
      {ctl("--json call IZeldGeofenceInterface.getGeofenceStatus -1"), 0, R"({"status":"ok")"},
      {ctl("--json call IZeldGeofenceInterface.getGeofenceStatus -- -1"), 0, R"({"status":"ok")"},
      // A status_t in a description is named as the platform names it.
      {ctl("fault fail getSupportAblity=STATUS_UNKNOWN_TRANSACTION"), 0, "STATUS_UNKNOWN"},
      {ctl("call IZeldLbs.getSupportAblity"), 1, "EX_TRANSACTION_FAILED): 'UNKNOWN_TRANSACTION: '"},
      // A call the daemon holds is given up after --call-timeout: how long it is held does not
      // matter, since only the fault's clearing ends it.
      {ctl("fault delay getSupportAblity=600000"), 0, "delay IZeldLbs.getSupportAblity=600000"},
      {ctl("--call-timeout 200 call IZeldLbs.getSupportAblity"), 1, "no answer within 200 ms"},
      {ctl("fault clear"), 0, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome run = runShell(c.command);
    // A failed row must not end the loop, or the row that clears the faults would be skipped;
    // hence EXPECT and not ASSERT.
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find(c.output), std::string::npos) << run.out;
  }
}

// A refused publish says which exception and why; a lookup that finds nothing says where it
// looked and why, and where to look further.
TEST(ZeldctlTest, RefusalsNameTheExceptionAndTheReason) {
  const std::string open = Daemon::dir + "/made-with-mkdir";
  // Mode 0755 lets group and others read and enter the directory, which is the condition both the
  // daemon and zeldctl refuse.
  ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
  const std::string empty = Daemon::dir + "/empty";
  // This one passes the permission check but holds no socket, so a lookup gets as far as finding
  // nothing there.
  ASSERT_EQ(::mkdir(empty.c_str(), 0700), 0);
  const std::string root = "vendor.tavlo.hardware.zeld.IZeldLbs/default";
  // An assignment in front of a shell command holds for that command alone. It overrides the
  // directory set by Daemon, and the rows without it still use the shared daemon.
  auto in = [](const std::string& dir) { return "BINDER_HOST_DIR=" + dir + " "; };
  const std::string ctl = std::string(ZELDCTL) + " ";
  struct Case {
    std::string command;
    int exitCode;
    std::string message;
  };
  // A daemon that cannot publish exits with 1 and a failed lookup with 3. Listing an empty
  // directory is no failure and gives 0, while one that is refused gives 3. A refused trace path
  // costs only the trace: "info" still does its work and exits with 0.
  const Case cases[] = {
      {in(open) + refusedDaemon(ZELDCTL_TEST_DAEMON, ""), 1,
       "zeldd: cannot publish " + root + ": EX_SECURITY: socket directory " + open +
           " is open to group or others (chmod 700 it)"},
      {refusedDaemon(ZELDCTL_TEST_DAEMON, ""), 1,
       "zeldd: cannot publish " + root + ": EX_ILLEGAL_STATE: taken in " + Daemon::dir +
           " by live process "},
      {refusedDaemon(ZELDCTL_TEST_DAEMON, "--instance 'bad name'"), 1,
       "EX_ILLEGAL_ARGUMENT: not a valid instance name (1 to 127 of A-Z a-z 0-9 _ - . /)"},
      {in(open) + ctl + "info", 3,
       "no daemon publishes " + root + " in " + open + ": socket directory " + open +
           " is open to group or others (chmod 700 it)"},
      {in("relative/dir") + ctl + "info", 3,
       "in BINDER_HOST_DIR, which is not an absolute path: BINDER_HOST_DIR is not an absolute "
       "path"},
      {ctl + "--instance 'bad name' info", 3, "not a valid instance name"},
      {in(empty) + ctl + "info", 3,
       "in " + empty + ": no socket in " + empty +
           " (is zeldd running with the same BINDER_HOST_DIR? BINDER_HOST_LOG=1 shows the "
           "transport's diagnostics)"},
      {in(empty) + ctl + "services", 0, "nothing is published in " + empty},
      {in(open) + ctl + "services", 3, "socket directory " + open + " is open to"},
      {"BINDER_HOST_TRACE=relative.trace " + ctl + "info", 0,
       "]: BINDER_HOST_TRACE=relative.trace refused (not an absolute path); nothing is traced\n"},
      {"BINDER_HOST_TRACE=" + Daemon::dir + " " + ctl + "info", 0,
       "]: BINDER_HOST_TRACE=" + Daemon::dir + " refused (not a regular file); nothing is traced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome run = runShell(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    // Searching again from one past the first match finds a second copy of the message. If there
    // was no match at all, npos + 1 wraps to 0 and the search again finds nothing, so the check
    // above alone reports the missing text.
    EXPECT_EQ(run.out.find(c.message, run.out.find(c.message) + 1), std::string::npos)
        << "said more than once: " << run.out;
  }
  ::rmdir(open.c_str());
  ::rmdir(empty.c_str());
}

TEST(ZeldctlTest, DecodeNamesFieldsAndSaysWhereBytesStop) {
  // A request as the proxy writes it for wlanScanCommandCallback(10, {value1: 3, ...}).
  const catalog::Method& method =
      *catalog::findInterface("IZeldLbsCallback")->method("wlanScanCommandCallback");
  std::string error;
  // Builds the values from JSON by the catalog's argument types, just as they could be typed on a
  // command line. Fields not given, such as lppeBitString1, keep their defaults but still take up
  // bytes in the parcel.
  std::vector<catalog::Value> values{
      *zeldctl::fromJson(*method.arguments[0], 10, "", &error),
      *zeldctl::fromJson(*method.arguments[1],
                         Json::parse(R"({"value1": 3, "wlanApRequestLocInfo": {"value2": true,
                                         "lppeBitString3": {"value2": "ap"}}})"),
                         "", &error)};
  ndk::ScopedAParcel parcel(AParcel_create());
  // This writes the arguments alone, with no interface token before them, so offsets in the
  // decoder's errors count from the first argument. DecodeReadsARequestCapturedByTheTrace covers a
  // request that has the token.
  ASSERT_EQ(method.writeArguments(parcel.get(), values), STATUS_OK);
  std::vector<uint8_t> bytes(AParcel_getDataSize(parcel.get()));
  ASSERT_EQ(AParcel_marshal(parcel.get(), bytes.data(), 0, bytes.size()), STATUS_OK);
  const std::string whole = zeldctl::hexOf(bytes.data(), bytes.size());

  const Json decoded =
      jsonOf(zeldctl("--json decode IZeldLbsCallback wlanScanCommandCallback request " + whole));
  ASSERT_FALSE(decoded.contains("error")) << decoded.dump();
  EXPECT_EQ(decoded["arguments"][0], 10);
  EXPECT_EQ(decoded["arguments"][1]["value1"], 3);
  EXPECT_EQ(decoded["arguments"][1]["wlanApRequestLocInfo"]["value2"], true);
  EXPECT_EQ(decoded["arguments"][1]["wlanApRequestLocInfo"]["lppeBitString3"]["value2"], "ap");

  const Outcome cut =
      zeldctl("--json decode IZeldLbsCallback 8 request " + whole.substr(0, 2 * 28));
  // Two hex digits make a byte, so the 56 digits kept are 28 bytes. They end just where
  // lppeBitString1 begins, hence offset 28 and 0 bytes left. The method is given by its code, 8,
  // instead of its name; bytes that do not decode exit with 1, not 2.
  EXPECT_EQ(cut.exitCode, 1);
  const Json failure = jsonOf(cut)["error"];
  EXPECT_EQ(failure["where"], "argument 2 → field wlanApRequestLocInfo → field lppeBitString1");
  EXPECT_EQ(failure["offset"], 28);
  EXPECT_NE(failure["why"].get<std::string>().find("needs 4 bytes, 0 left"), std::string::npos);

  const Json reply =
      jsonOf(zeldctl("--json decode IZeldLbs getSupportAblity reply 00000000 07000000"));
  // The first four bytes are the status, 0 for ok, and the next four the result. Integers are
  // little-endian, so 07000000 is 7. The two hex words on the command line are joined.
  EXPECT_EQ(reply["status"], "ok");
  EXPECT_EQ(reply["result"], 7);
}

// A `zeldctl monitor` in the background, its stdout and stderr in files of the daemon's directory;
// killed when it goes.
class Monitor {
 public:
  // `name` becomes a file name and must differ between monitors, since the shell truncates the
  // files it redirects to. `interfaces` goes into the command unquoted, so it can hold several
  // names or an option such as --service. The --timeout ends a monitor that outlives its test
  // process.
  Monitor(const std::string& name, const std::string& interfaces)
      : out_(Daemon::dir + "/" + name + ".out"), err_(Daemon::dir + "/" + name + ".err") {
    const std::string command = "exec " + std::string(ZELDCTL) + " monitor " + interfaces +
                                " --timeout 60 > " + out_ + " 2> " + err_;
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Monitor() { kill(SIGKILL); }
  // A copy would hold the same pid, and both destructors would kill and reap it.
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  // Meant for signals that end the process, because waitpid blocks until it is gone. Resetting
  // pid_ makes a second call do nothing, so a test may kill the monitor early and still leave the
  // destructor to run.
  void kill(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Waits until `registrations` "monitoring ..." lines are on stderr.
  bool registered(size_t registrations) const {
    // Each try counts the whole file anew and wants the exact number: a monitor that registered
    // more often than expected does not pass either. Tests call this before they trigger anything,
    // since a report made before registration would be lost.
    return eventually([&] {
      std::ifstream err(err_);
      size_t lines = 0;
      // rfind with position 0 tests only the start of the line, and the bool adds 1 or 0.
      for (std::string line; std::getline(err, line);) lines += line.rfind("monitoring ", 0) == 0;
      return lines == registrations;
    });
  }

  // Waits for the line of a callback `method` with `arguments`; checks the line's other fields.
  // With `reads`, the line's zeldd_reads (zeldd's names for its numbers) must be those.
  bool saw(const std::string& interface, const std::string& method, const Json& arguments,
           const Json& reads = nullptr) const {
    // The output is read from its start on each try and no line is used up, so an earlier event
    // with the same arguments would match as well. That is why each test uses ids of its own.
    return eventually([&] {
      std::ifstream lines(out_);
      for (std::string line; std::getline(lines, line);) {
        // The monitor may be in the middle of writing its last line. Such a piece does not parse
        // and is skipped, and a later try reads it whole.
        const Json event = Json::parse(line, nullptr, false);
        if (event.is_discarded() || event["method"] != method || event["arguments"] != arguments) {
          continue;
        }
        // From here on the line is the one looked for. A wrong field in it is recorded as a
        // failure, but the wait still ends with true instead of running to its limit.
        EXPECT_TRUE(event["time"].is_string()) << line;
        EXPECT_EQ(event["interface"], interface) << line;
        if (!reads.is_null()) {
          EXPECT_EQ(event["zeldd_reads"], reads) << line;
        }
        return true;
      }
      return false;
    });
  }

  std::string output() const {
    std::ifstream out(out_), err(err_);
    return readAll(err) + readAll(out);
  }

  pid_t pid() const { return pid_; }  // zeldctl's own: the shell execs it

 private:
  template <typename Ready>
  static bool eventually(Ready ready) {
    // 400 tries with 25 ms between them give about 10 s before the caller sees false.
    for (int i = 0; i < 400; ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
  }
  static std::string readAll(std::ifstream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string out_, err_;
  pid_t pid_ = -1;
};

// The single quotes keep the JSON one shell word. Centre and radius are the same for every fence;
// only the id tells the tests' fences apart.
std::string addGeofence(int id) {
  return "call IZeldGeofenceInterface.addGeofences '[{\"value1\": " + std::to_string(id) +
         ", \"point\": {\"value1\": 48.8584, \"value2\": 2.2945}, \"value3\": 200}]'";
}

// Two monitors beside each other, as a monitor beside a real client: each hears what another
// client's calls make zeldd report, and one of them killed leaves zeldd serving the other.
// A request as the wire trace captured it, interface token included: decoded with its fields
// named, and cut short, stopped at the field and byte where the bytes end.
TEST(ZeldctlTest, DecodeReadsARequestCapturedByTheTrace) {
  ASSERT_EQ(zeldctl(addGeofence(31)).exitCode, 0);
  const catalog::Interface& fences = *catalog::findInterface("IZeldGeofenceInterface");
  const uint32_t code = fences.method("addGeofences")->code;
  std::string captured;
  // The trace holds the lines of every process since the daemon started, those of other tests
  // included, so the request has to be picked out by interface and code.
  std::ifstream trace(Daemon::trace);
  for (std::string text; std::getline(trace, text);) {
    std::string error;
    const std::optional<zeldctl::TraceLine> line = zeldctl::parseTraceLine(text, &error);
    // Caller and daemon both record a call. `out` together with `call` keeps the sender's copy of
    // the request and passes over replies; a line that does not parse is skipped.
    if (line && line->out && line->call && line->descriptor == fences.descriptor &&
        line->code == code) {
      captured = zeldctl::hexOf(line->data.data(), line->data.size());  // the last one is ours
    }
  }
  ASSERT_FALSE(captured.empty());

  const Outcome run =
      zeldctl("--json decode IZeldGeofenceInterface addGeofences request " + captured);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Json request = jsonOf(run)["arguments"][0][0];
  EXPECT_EQ(request["value1"], 31);
  EXPECT_EQ(request["point"], Json({{"value1", 48.8584}, {"value2", 2.2945}}));
  EXPECT_EQ(request["value3"], 200.0);

  // The token takes 116 bytes, the count 4, the record's size 4, value1 and value2 8; then the
  // point's size 4, its value1 8, and 2 of its value2's 8.
  const Outcome cut =
      zeldctl("--json decode IZeldGeofenceInterface 1 request " + captured.substr(0, 2 * 150));
  // The 300 digits kept are 150 bytes. value2 of the point begins at 148 and needs 8, so 2 are
  // left, and the error gives the offset where the field starts, not where the bytes end.
  EXPECT_EQ(cut.exitCode, 1);
  const Json failure = jsonOf(cut)["error"];
  EXPECT_EQ(failure["where"], "argument 1[0] → field point → field value2");
  EXPECT_EQ(failure["offset"], 148);
  EXPECT_NE(failure["why"].get<std::string>().find("2 bytes left"), std::string::npos);

  const Outcome elsewhere = zeldctl("decode IZeldLbs 1 request " + captured);
  // The captured token names the interface the request was sent to. Asking for another one is a
  // wrong command line, exit 2, and is found before any argument is decoded under the wrong
  // method.
  EXPECT_EQ(elsewhere.exitCode, 2);
  EXPECT_NE(elsewhere.out.find("a request to " + fences.descriptor + ", not to IZeldLbs"),
            std::string::npos)
      << elsewhere.out;
}

TEST(ZeldctlTest, MonitorPrintsTheCallbacksAnotherClientsCallTriggers) {
  Monitor several("several", "IZeldGeofenceInterface IDiagnosticInterface ICellFenceInterface");
  Monitor fences("fences", "IZeldGeofenceInterface");
  // One line per interface is expected, so the first monitor has to show three. Calls made before
  // this point might be reported to nobody.
  ASSERT_TRUE(several.registered(3)) << several.output();
  ASSERT_TRUE(fences.registered(1)) << fences.output();

  struct Case {
    std::string call;
    const char* interface;
    const char* method;
    Json arguments;
  };
  // The diagnostic row sets two of the command's fields, 42 and 7; the report shows the others as
  // 0. In the two add reports the number after the id is the outcome, 0 for a fence that was
  // taken.
  const Case cases[] = {
      {addGeofence(41), "IZeldGeofenceCallback", "geofenceAddResultCb",
       Json::parse(R"([[{"value1": 41, "value2": 0}]])")},
      {"call IDiagnosticInterface.sendDiagnosticCmd '{\"value1\": 42, \"value2\": 7}'",
       "IDiagnosticCallback", "onDiagnosticDataReport",
       Json({"command 42, 7, 0, 0: unknown command"})},
      {"call ICellFenceInterface.addCellFence 1 '[{\"value1\": 43}]'", "ICellFenceCallback",
       "onCellfenceAdd", Json({43, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    ASSERT_EQ(zeldctl(c.call).exitCode, 0);
    EXPECT_TRUE(several.saw(c.interface, c.method, c.arguments)) << several.output();
  }
  // The same report has to reach both monitors, so a second registration must not replace the
  // first.
  EXPECT_TRUE(fences.saw("IZeldGeofenceCallback", "geofenceAddResultCb", cases[0].arguments))
      << fences.output();

  // A process ended by SIGKILL cannot unregister its callback. The next report therefore meets a
  // dead client, and must still reach the other monitor.
  fences.kill(SIGKILL);
  ASSERT_EQ(zeldctl(addGeofence(44)).exitCode, 0);
  EXPECT_TRUE(several.saw("IZeldGeofenceCallback", "geofenceAddResultCb",
                          Json::parse(R"([[{"value1": 44, "value2": 0}]])")))
      << several.output();
  EXPECT_EQ(zeldctl("info").exitCode, 0);
}

// The example daemon publishes one feature, IDiagnosticInterface/default, and no root: zeldctl
// lists it beside zeldd's root and reaches it with --service; killed, it shows as stale.
TEST(ZeldctlTest, ServicesListsWhatIsPublishedAndServiceReachesAnyOfIt) {
  // Killed when the test ends, however it ends.
  struct Child {
    // The fork happens while `child` is being constructed, so both processes get a copy of it. In
    // the child pid is 0, and stop() does nothing there.
    pid_t pid = fork();
    ~Child() { stop(); }
    void stop() {
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  } child;
  ASSERT_GE(child.pid, 0);
  if (child.pid == 0) {
    execl(ONE_FEATURE_DAEMON, ONE_FEATURE_DAEMON, static_cast<char*>(nullptr));
    _exit(127);
  }
  // Kept apart because stop() sets child.pid to -1.
  const pid_t daemon = child.pid;
  const std::string diagnostics = "vendor.tavlo.hardware.zeld.IDiagnosticInterface/default";
  bool published = false;
  for (int i = 0; i < 800 && !published; ++i) {
    // Any exit code but 3 means that the name was found, so the example daemon has published its
    // feature.
    published = zeldctl("--service IDiagnosticInterface info").exitCode != 3;
    if (!published) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(published);

  // Each call runs zeldctl again and returns the rows by name, so the test can compare the state
  // before and after the daemon is killed.
  auto listed = [&] {
    std::map<std::string, Json> rows;
    const Json listing = jsonOf(zeldctl("services --json"));
    for (const Json& row : listing["services"]) {
      rows[row["name"].get<std::string>()] = row;
    }
    return rows;
  };
  std::map<std::string, Json> rows = listed();
  // Asserted first because operator[] on the map would insert an empty row for a name that is not
  // listed.
  ASSERT_EQ(rows.count(diagnostics), 1u) << zeldctl("services --json").out;
  EXPECT_EQ(rows[diagnostics],
            Json({{"name", diagnostics},
                  {"descriptor", "vendor.tavlo.hardware.zeld.IDiagnosticInterface"},
                  {"interface", "IDiagnosticInterface"},
                  {"state", "serving"},
                  {"pid", daemon}}));
  EXPECT_EQ(rows["vendor.tavlo.hardware.zeld.IZeldLbs/default"]["state"], "serving");
  EXPECT_NE(zeldctl("services").out.find(diagnostics), std::string::npos);

  // Every form of the name reaches it; info, call and monitor work on it as on the root's.
  for (const std::string& name : {std::string("IDiagnosticInterface"),
                                  std::string("IDiagnosticInterface/default"), diagnostics}) {
    SCOPED_TRACE(name);
    const Json info = jsonOf(zeldctl("--json --service " + name + " info"));
    ASSERT_EQ(info["interfaces"].size(), 1u) << info.dump();
    EXPECT_EQ(info["interfaces"][0]["version"], 2);
    // With --service naming a single feature, the method needs no interface in front of it.
    EXPECT_EQ(jsonOf(zeldctl("--service " + name +
                             " --json call sendDiagnosticCmd "
                             "'{\"value1\": 5}'")),
              Json({{"status", "ok"}, {"result", true}}));
  }
  // No interface is named here: the service has a single feature, and the monitor is expected to
  // register with it once.
  Monitor monitor("one-feature", "--service IDiagnosticInterface");
  ASSERT_TRUE(monitor.registered(1)) << monitor.output();
  ASSERT_EQ(zeldctl("--service IDiagnosticInterface call "
                    "IDiagnosticInterface.sendDiagnosticCmd '{\"value1\": 7}'")
                .exitCode,
            0);
  // "ran 7" is the example daemon's own wording. zeldd words its report differently, so the text
  // also shows which of the two daemons answered.
  EXPECT_TRUE(monitor.saw("IDiagnosticCallback", "onDiagnosticDataReport", Json({"ran 7"})))
      << monitor.output();

  // SIGKILL leaves the socket file behind with nobody listening. The listing must still show it,
  // as stale, while a lookup treats it as nothing published and exits with 3.
  child.stop();
  rows = listed();
  EXPECT_EQ(rows[diagnostics]["state"], "stale") << "its socket stays until the next publisher";
  EXPECT_EQ(zeldctl("--service IDiagnosticInterface info").exitCode, 3);
}

TEST(ZeldctlTest, DumpShowsFencesSessionsCallbacksAndCalls) {
  Monitor monitor("dumped", "IZeldGeofenceInterface");
  ASSERT_TRUE(monitor.registered(1)) << monitor.output();
  ASSERT_EQ(zeldctl(addGeofence(51)).exitCode, 0);
  EXPECT_TRUE(monitor.saw("IZeldGeofenceCallback", "geofenceAddResultCb",
                          Json::parse(R"([[{"value1": 51, "value2": 0}]])"),
                          Json::parse(R"([{"where": "argument 1[].value2", "value": 0,
                                           "name": "kFenceDone"}])")))
      << monitor.output();
  // The pause serves two of the lines looked for below: the word "paused" on fence 51 and the
  // entry for pauseGeofence among the calls.
  ASSERT_EQ(zeldctl("call IZeldGeofenceInterface.pauseGeofence 51").exitCode, 0);
  ASSERT_EQ(zeldctl("call IGnssBatchingInterface.startBatching 61 '{\"value1\": 1000}'").exitCode,
            0);
  const Outcome run = zeldctl("dump");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // The fence is "uncertain" because no location was given to zeldd. The client line carries the
  // monitor's pid and its one registered callback, so the monitor has to be alive while the dump
  // is taken.
  for (const std::string& part : {
           std::string("fence 51: circle (48.8584, 2.2945) radius 200 m, uncertain, paused"),
           std::string("session 61: FlpBatchOpts{value1: 1000,"),
           "client pid " + std::to_string(monitor.pid()) + ": 1",
           std::string("IZeldGeofenceInterface.pauseGeofence: "),
       }) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
  }
  const Json json = jsonOf(zeldctl("dump --service IZeldLbs --json"));
  EXPECT_NE(json["dump"].get<std::string>().find("fence 51: circle"), std::string::npos);
}

TEST(ZeldctlTest, TraceShowsACallBesideItsReplyDecoded) {
  ASSERT_EQ(zeldctl("call IZeldLbs.sendVetraExtraInfo 4 '[1,2]'").exitCode, 0);
  const Outcome run = zeldctl("--json trace " + Daemon::trace);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Counts the calls to sendVetraExtraInfo in a trace shared by all tests. It comes to 1 only
  // while no other test sends one: the bad-argument rows that name this method must be turned down
  // before anything goes on the wire.
  int shown = 0;  // both processes recorded the call; it is shown once, from the caller's side
  int64_t previous = 0;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const Json pair = Json::parse(line, nullptr, false);
    ASSERT_FALSE(pair.is_discarded()) << line;
    // Checked for every pair, before the lines of other methods are skipped. Equal times are
    // allowed, going back is not.
    EXPECT_GE(pair["time_ns"].get<int64_t>(), previous) << "out of time order: " << line;
    previous = pair["time_ns"];
    if (pair["call"]["method"] != "sendVetraExtraInfo") continue;
    EXPECT_EQ(pair["call"]["interface"], "IZeldLbs");
    // The brace list becomes the array [4, [1, 2]]: a list turns into an object only if each of
    // its elements is a pair that begins with a string.
    EXPECT_EQ(pair["call"]["arguments"], Json({4, {1, 2}}));
    EXPECT_EQ(pair["reply"]["status"], "ok");
    EXPECT_NE(pair["from"], pair["to"]);
    ++shown;
  }
  EXPECT_EQ(shown, 1) << run.out;
  const Outcome text = zeldctl("trace " + Daemon::trace);
  EXPECT_NE(text.out.find("IZeldLbs.sendVetraExtraInfo(4, [1,2]) → ok"), std::string::npos)
      << text.out;
}

// The filters keep the calls of one process or one interface; a binder argument shows the
// descriptor of its interface.
TEST(ZeldctlTest, TraceFiltersByProcessAndInterface) {
  Monitor monitor("traced", "IDiagnosticInterface");
  ASSERT_TRUE(monitor.registered(1)) << monitor.output();
  const std::string pid = std::to_string(monitor.pid());
  const Outcome run = zeldctl("--json trace " + Daemon::trace + " --pid " + pid);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  bool registration = false;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const Json pair = Json::parse(line);
    // The filter keeps both directions: calls the monitor makes, and callbacks zeldd makes to it.
    EXPECT_TRUE(pair["from"] == monitor.pid() || pair["to"] == monitor.pid()) << line;
    if (pair["call"]["method"] == "registerDiagnosticCallback") {
      EXPECT_EQ(pair["call"]["arguments"],
                Json({"binder vendor.tavlo.hardware.zeld.IDiagnosticCallback"}));
      registration = true;
    }
  }
  EXPECT_TRUE(registration) << run.out;
  const Outcome diagnostics =
      zeldctl("trace " + Daemon::trace + " --interface IDiagnosticInterface --pid " + pid);
  EXPECT_NE(diagnostics.out.find("IDiagnosticInterface.registerDiagnosticCallback"),
            std::string::npos)
      << diagnostics.out;
  // The two filters apply together: of this process's calls, those to the root must be gone.
  EXPECT_EQ(diagnostics.out.find("IZeldLbs."), std::string::npos) << diagnostics.out;
}

}  // namespace
