// zeldd's generated fault delegators (tools/zeldd/generated/fault_delegators.h): every method of
// every interface zeldd serves asks the hook with its own transaction code before it forwards,
// and answers the hook's status instead when the hook gives one. Each method is called through
// the delegator's binder, as a client's call arrives.
#include "generated/fault_delegators.h"

#include <zeld/catalog.h>
#include <zeld/testing/quiet_services.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace zeld = ::aidl::vendor::tavlo::hardware::zeld;
namespace catalog = zeld::catalog;

// Nonzero on purpose: getServiceSpecificError() gives 0 for a status without such an error, which
// is what the oneway case expects.
constexpr int32_t kInjected = 42;

// Records what it is asked; answers a service-specific error while `failing`.
class RecordingHook final : public zeldd::FaultHook {
 public:
  // The call is recorded before `failing` is looked at, so `asked` grows in both modes. nullopt
  // lets the delegator forward the call; a status is answered in its place.
  std::optional<ndk::ScopedAStatus> before(const char* descriptor,
                                           transaction_code_t code) override {
    asked.emplace_back(descriptor, code);
    if (!failing) return std::nullopt;
    return ndk::ScopedAStatus::fromServiceSpecificError(kInjected);
  }

  std::vector<std::pair<std::string, transaction_code_t>> asked;
  bool failing = false;
};

// The binder of a quiet service (zeld/testing/quiet_services.h) wrapped in its fault delegator.
template <typename Quiet>
ndk::SpAIBinder faulted(RecordingHook& hook) {
  // The hook goes in by reference, so it has to outlive the returned binder.
  return zeldd::withFaults(ndk::SharedRefBase::make<Quiet>(), hook)->asBinder();
}

// One row of the parameter table. A plain function pointer lets rows built from different Quiet
// types share one array.
struct Served {
  const char* name;
  ndk::SpAIBinder (*make)(RecordingHook& hook);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Served;
// failures then print the interface name instead of raw bytes.
void PrintTo(const Served& served, std::ostream* out) { *out << served.name; }

// Each name must be spelled as the catalog has it, because SetUp looks it up there. Order is free:
// the last test sorts before comparing.
const Served kServed[] = {
    {"IZeldLbs", &faulted<zeld::QuietIZeldLbs>},
    {"ICellBatchingInterface", &faulted<zeld::QuietICellBatchingInterface>},
    {"ICellFenceInterface", &faulted<zeld::QuietICellFenceInterface>},
    {"IDiagnosticInterface", &faulted<zeld::QuietIDiagnosticInterface>},
    {"IFlpLocationBatchingInterface", &faulted<zeld::QuietIFlpLocationBatchingInterface>},
    {"IGeofenceInterface", &faulted<zeld::QuietIGeofenceInterface>},
    {"IGnssBatchingInterface", &faulted<zeld::QuietIGnssBatchingInterface>},
    {"IGnssEEData", &faulted<zeld::QuietIGnssEEData>},
    {"IInterferenceWeakInterface", &faulted<zeld::QuietIInterferenceWeakInterface>},
    {"IMMInterface", &faulted<zeld::QuietIMMInterface>},
    {"IOfflineDbInterface", &faulted<zeld::QuietIOfflineDbInterface>},
    {"IPDRInterface", &faulted<zeld::QuietIPDRInterface>},
    {"IRemoteVehicleInterface", &faulted<zeld::QuietIRemoteVehicleInterface>},
    {"ISDMInterface", &faulted<zeld::QuietISDMInterface>},
    {"IWififenceInterface", &faulted<zeld::QuietIWififenceInterface>},
    {"IZeldGeofenceInterface", &faulted<zeld::QuietIZeldGeofenceInterface>},
    {"IZeldGnssInterface", &faulted<zeld::QuietIZeldGnssInterface>},
};

// One default per declared argument, in declaration order; a method without arguments gets an
// empty vector.
std::vector<catalog::Value> defaultArguments(const catalog::Method& method) {
  std::vector<catalog::Value> values;
  for (const catalog::Type* type : method.arguments) values.push_back(catalog::defaultValue(*type));
  return values;
}

class FaultDelegatorTest : public ::testing::TestWithParam<Served> {
 protected:
  // Runs anew for each test on a fresh fixture, so `asked` starts empty and `failing` false. A
  // failed ASSERT here keeps the test body from running with a null description or an unassociated
  // binder.
  void SetUp() override {
    described_ = catalog::findInterface(GetParam().name);
    ASSERT_NE(described_, nullptr);
    binder_ = GetParam().make(hook_);
    ASSERT_TRUE(described_->associate(binder_.get()));
  }

  // Declared ahead of binder_ because members are destroyed in reverse: the binder reference is
  // released while the hook still exists.
  RecordingHook hook_;
  const catalog::Interface* described_ = nullptr;
  ndk::SpAIBinder binder_;
};

TEST_P(FaultDelegatorTest, EveryMethodAsksTheHookWithItsCodeAndIsServedWithoutAFault) {
  for (const catalog::Method& method : described_->methods) {
    // Cleared per method, so a size of 1 below means this call asked exactly once, whatever
    // earlier ones did.
    hook_.asked.clear();
    catalog::Value result;
    ndk::ScopedAStatus status = method.call(binder_.get(), defaultArguments(method), &result);
    EXPECT_TRUE(status.isOk()) << method.name << ": " << status.getDescription();
    // ASSERT rather than EXPECT, since the next lines index element 0.
    ASSERT_EQ(hook_.asked.size(), 1u) << method.name;
    EXPECT_EQ(hook_.asked[0].first, described_->descriptor) << method.name;
    EXPECT_EQ(hook_.asked[0].second, method.code) << method.name;
  }
}

TEST_P(FaultDelegatorTest, EveryTwoWayMethodAnswersTheHooksStatus) {
  hook_.failing = true;
  for (const catalog::Method& method : described_->methods) {
    catalog::Value result;
    ndk::ScopedAStatus status = method.call(binder_.get(), defaultArguments(method), &result);
    // A oneway method's status has no reply to travel in.
    const int32_t expected = method.oneway ? 0 : kInjected;
    // With the hook failing, a two-way method yields 42 and a oneway one 0.
    EXPECT_EQ(status.getServiceSpecificError(), expected) << method.name;
  }
}

// The interface name becomes the test name's suffix, so it has to be unique within the table and
// made of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Served, FaultDelegatorTest, ::testing::ValuesIn(kServed),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above names every interface zeldd serves: the root and each feature it hands out.
TEST(FaultDelegators, TheTableNamesEveryServedInterface) {
  const catalog::Interface* root = catalog::findInterface("IZeldLbs");
  ASSERT_NE(root, nullptr);
  // The root is put in by hand, as the loop collects only what its getters return.
  std::vector<std::string> served{"IZeldLbs"};
  for (const catalog::Method& method : root->methods) {
    if (method.arguments.empty() && method.result != nullptr &&
        method.result->kind == catalog::Kind::kInterface) {
      served.push_back(method.result->name);
    }
  }
  std::vector<std::string> named;
  for (const Served& entry : kServed) named.push_back(entry.name);
  std::sort(served.begin(), served.end());
  std::sort(named.begin(), named.end());
  // Comparing sorted vectors rather than sets also catches repeats: a row entered twice in kServed
  // makes the lengths differ, just as a missing one does.
  EXPECT_EQ(named, served);
}

}  // namespace
