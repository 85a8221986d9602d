// zeldctl as a user runs it, against a daemon in a socket directory of its own, with the wire
// trace on for every process.
#include "api_dump.h"
#include "values.h"
#include "wire.h"

#include <zeld/catalog.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;
using zeldctl::Json;

struct Outcome {
  int exitCode;
  std::string out;
};

// Runs zeldctl with `args` (a shell word list, quoted by the caller) and stderr folded into out.
Outcome zeldctl(const std::string& args) {
  const std::string command = std::string(ZELDCTL) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class Daemon : public ::testing::Environment {
 public:
  void SetUp() override {
    char dirTemplate[] = "/tmp/zeldctl-test-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir = dirTemplate;
    trace = dir + "/wire.trace";
    setenv("BINDER_HOST_DIR", dir.c_str(), 1);
    setenv("BINDER_HOST_TRACE", trace.c_str(), 1);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      execl(ZELDCTL_TEST_DAEMON, ZELDCTL_TEST_DAEMON, static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 800; ++i) {
      if (zeldctl("info").exitCode != 3) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    FAIL() << "the daemon did not publish its root";
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  static inline std::string dir, trace;

 private:
  pid_t pid_ = -1;
};

[[maybe_unused]] ::testing::Environment* const gDaemon =
    ::testing::AddGlobalTestEnvironment(new Daemon);

Json jsonOf(const Outcome& run) {
  Json json = Json::parse(run.out, nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << run.out;
  return json;
}

TEST(ZeldctlTest, ListShowsTheLibraryTables) {
  const Json listed = jsonOf(zeldctl("--json list"));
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
      EXPECT_EQ(got["methods"][m]["arguments"], Json(expected.methods[m].argumentTypes));
    }
  }
  EXPECT_EQ(listed["records"].size(), catalog::records().size());
  const Outcome text = zeldctl("list IZeldLbsCallback");
  EXPECT_NE(text.out.find("wlanScanCommandCallback(int, WlanScanInfo)"), std::string::npos);
  EXPECT_NE(text.out.find("LppeBitString { int value1, String value2 }"), std::string::npos);
  EXPECT_EQ(zeldctl("dump-api").out, zeldctl::apiDump());
}

TEST(ZeldctlTest, InfoShowsTheRootAndSixteenFeaturesAtVersionTwo) {
  const Outcome run = zeldctl("--json info");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const Json info = jsonOf(run);
  ASSERT_EQ(info["interfaces"].size(), 17u);
  EXPECT_EQ(info["interfaces"][0]["interface"], "IZeldLbs");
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
  EXPECT_EQ(record, Json({{"status", "ok"}}));
  const Json getter = jsonOf(zeldctl("--json call IZeldLbs.getZeldGeofenceInterface"));
  EXPECT_EQ(getter["result"], "IZeldGeofenceInterface");
  const Json boolean = jsonOf(zeldctl("--json call IZeldLbs.sendMapMatchingResult 1 2.5 3 4 -5"));
  EXPECT_EQ(boolean["status"], "ok");
  EXPECT_TRUE(boolean["result"].is_boolean());
}

TEST(ZeldctlTest, BadArgumentsGiveClearErrorsAndExitTwo) {
  struct Case {
    const char* args;
    const char* message;
  };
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome run = zeldctl(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
  }
}

TEST(ZeldctlTest, DecodeNamesFieldsAndSaysWhereBytesStop) {
  // A request as the proxy writes it for wlanScanCommandCallback(10, {value1: 3, ...}).
  const catalog::Method& method =
      *catalog::findInterface("IZeldLbsCallback")->method("wlanScanCommandCallback");
  std::string error;
  std::vector<catalog::Value> values{
      *zeldctl::fromJson(*method.arguments[0], 10, "", &error),
      *zeldctl::fromJson(*method.arguments[1],
                         Json::parse(R"({"value1": 3, "wlanApRequestLocInfo": {"value2": true,
                                         "lppeBitString3": {"value2": "ap"}}})"),
                         "", &error)};
  ndk::ScopedAParcel parcel(AParcel_create());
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
  EXPECT_EQ(cut.exitCode, 1);
  const Json failure = jsonOf(cut)["error"];
  EXPECT_EQ(failure["where"], "argument 2 → field wlanApRequestLocInfo → field lppeBitString1");
  EXPECT_EQ(failure["offset"], 28);
  EXPECT_NE(failure["why"].get<std::string>().find("needs 4 bytes, 0 left"), std::string::npos);

  const Json reply =
      jsonOf(zeldctl("--json decode IZeldLbs getSupportAblity reply 00000000 07000000"));
  EXPECT_EQ(reply["status"], "ok");
  EXPECT_EQ(reply["result"], 7);
}

TEST(ZeldctlTest, MonitorPrintsTheCallbacksAnotherClientsCallTriggers) {
  const std::string out = Daemon::dir + "/monitor.out";
  const std::string ready = Daemon::dir + "/monitor.err";
  // The test daemon calls every callback method on registration (17 callbacks), then reports
  // each later call through setChrDataCallback(-1, 0, "<call>").
  const std::string command = std::string(ZELDCTL) +
                              " monitor IZeldLbs --count 18 --timeout 20 > " + out + " 2> " +
                              ready + " &";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int i = 0; i < 400; ++i) {
    std::ifstream err(ready);
    std::string line;
    if (std::getline(err, line) && line.find("monitoring IZeldLbsCallback") == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_EQ(zeldctl("call IZeldLbs.sendCityCode 755").exitCode, 0);
  bool seen = false;
  for (int i = 0; i < 400 && !seen; ++i) {
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      const Json event = Json::parse(line, nullptr, false);
      if (!event.is_discarded() && event["method"] == "setChrDataCallback" &&
          event["arguments"] == Json({-1, 0, "sendCityCode(755)"})) {
        seen = true;
        EXPECT_TRUE(event["time"].is_string());
        EXPECT_EQ(event["interface"], "IZeldLbsCallback");
      }
    }
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(seen) << std::ifstream(out).rdbuf();
}

TEST(ZeldctlTest, TraceShowsACallBesideItsReplyDecoded) {
  ASSERT_EQ(zeldctl("call IZeldLbs.sendVetraExtraInfo 4 '[1,2]'").exitCode, 0);
  const Outcome run = zeldctl("--json trace " + Daemon::trace);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  int sides = 0;  // the client's record of the call and the daemon's
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    const Json pair = Json::parse(line, nullptr, false);
    ASSERT_FALSE(pair.is_discarded()) << line;
    if (pair["call"]["method"] != "sendVetraExtraInfo") continue;
    EXPECT_EQ(pair["call"]["interface"], "IZeldLbs");
    EXPECT_EQ(pair["call"]["arguments"], Json({4, {1, 2}}));
    EXPECT_EQ(pair["reply"]["status"], "ok");
    ++sides;
  }
  EXPECT_EQ(sides, 2) << run.out;
  const Outcome text = zeldctl("trace " + Daemon::trace);
  EXPECT_NE(text.out.find("IZeldLbs.sendVetraExtraInfo(4, [1,2]) → ok"), std::string::npos)
      << text.out;
}

}  // namespace
