// Service notifications and lazy services within one process: what a registration's callback is
// given and owns, how deleting a registration orders against its callbacks, and withdrawing and
// publishing again lazy services nobody else holds. Across processes: the transport's
// process_lazy_test.cpp.

#include "binder_test_util.h"
#include "private_socket_directory.h"

#include <android/binder_manager.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace binder_test;

namespace {

// Waits are bounded so that a broken registration fails the test instead of hanging it; no
// verdict relies on the bound.
constexpr auto kSafetyWait = std::chrono::seconds(30);

[[maybe_unused]] ::testing::Environment* const gSocketDirectory =
    ::testing::AddGlobalTestEnvironment(new binder_test::PrivateSocketDirectory);

enum class Adopt { kSpAIBinder, kDecStrong };

// What a registration's callback was given. The callback owns each binder: it keeps it adopted
// in an SpAIBinder, or releases it at once, as device code does one or the other.
struct Deliveries {
  explicit Deliveries(Adopt adopt) : adopt(adopt) {}

  static void onRegister(const char* instance, AIBinder* registered, void* cookie) {
    auto* self = static_cast<Deliveries*>(cookie);
    std::unique_lock<std::mutex> lock(self->mu);
    self->instances.push_back(instance);
    self->pointers.push_back(registered);
    if (self->adopt == Adopt::kSpAIBinder) {
      self->adopted.emplace_back(registered);
    } else {
      AIBinder_decStrong(registered);
    }
    self->entered = true;
    self->changed.notify_all();
    if (self->hold) {
      self->changed.wait_for(lock, kSafetyWait, [self] { return !self->hold; });
      self->deleteReturnedWhileRunning = self->deleteReturned.load();
    }
  }
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mu);
    return changed.wait_for(lock, kSafetyWait, [&] { return pointers.size() >= count; });
  }
  void release() {
    std::lock_guard<std::mutex> lock(mu);
    hold = false;
    changed.notify_all();
  }

  const Adopt adopt;
  std::mutex mu;
  std::condition_variable changed;
  std::vector<std::string> instances;
  std::vector<AIBinder*> pointers;
  std::vector<ndk::SpAIBinder> adopted;
  bool entered = false;
  bool hold = false;  // the callback waits until release()
  std::atomic<bool> deleteReturned{false};
  bool deleteReturnedWhileRunning = false;
};

enum class Registered { kBeforePublishing, kAfterPublishing };
enum class Deleted { kAfterDelivery, kBeforePublishing, kDuringDelivery };

struct NotificationCase {
  const char* name;
  Registered registered;
  Deleted deleted;
  Adopt adopt;
};

const NotificationCase kNotificationCases[] = {
    {"before_adopted", Registered::kBeforePublishing, Deleted::kAfterDelivery, Adopt::kSpAIBinder},
    {"before_released", Registered::kBeforePublishing, Deleted::kAfterDelivery, Adopt::kDecStrong},
    {"after_adopted", Registered::kAfterPublishing, Deleted::kAfterDelivery, Adopt::kSpAIBinder},
    {"after_released", Registered::kAfterPublishing, Deleted::kAfterDelivery, Adopt::kDecStrong},
    {"deleted_before", Registered::kBeforePublishing, Deleted::kBeforePublishing,
     Adopt::kSpAIBinder},
    {"deleted_during_before", Registered::kBeforePublishing, Deleted::kDuringDelivery,
     Adopt::kSpAIBinder},
    {"deleted_during_after", Registered::kAfterPublishing, Deleted::kDuringDelivery,
     Adopt::kDecStrong},
};

class Notifications : public ::testing::TestWithParam<NotificationCase> {};

// What publishing adds to a binder's strong count, read off a twin that nobody watches: once a
// watched binder is published, a delivery may already hold it too.
int32_t heldByPublishing(const std::string& instance) {
  static std::list<Counters> counters;  // the registry keeps its binder, so its data stays too
  ndk::SpAIBinder twin = newBinder(&counters.emplace_back());
  const int32_t unpublished = AIBinder_debugGetRefCount(twin.get());
  EXPECT_EQ(AServiceManager_addService(twin.get(), (instance + ".twin").c_str()), EX_NONE);
  return AIBinder_debugGetRefCount(twin.get()) - unpublished;
}

TEST_P(Notifications, TheCallbackOwnsTheBinderEveryLookupGivesAndNeverRunsAfterDelete) {
  const NotificationCase& c = GetParam();
  const std::string instance = std::string("test.platform.INotified/") + c.name;
  // The registry keeps what it is given for the rest of the process, so the user data must too.
  static std::list<Counters> counters;
  Counters& own = counters.emplace_back();
  ndk::SpAIBinder service = newBinder(&own);
  Deliveries deliveries(c.adopt);
  deliveries.hold = c.deleted == Deleted::kDuringDelivery;

  AServiceManager_NotificationRegistration* registration = nullptr;
  auto registerNow = [&] {
    registration = AServiceManager_registerForServiceNotifications(
        instance.c_str(), Deliveries::onRegister, &deliveries);
    ASSERT_NE(registration, nullptr);
  };
  if (c.registered == Registered::kBeforePublishing) registerNow();
  if (c.deleted == Deleted::kBeforePublishing) {
    AServiceManager_NotificationRegistration_delete(registration);
    registration = nullptr;
  }
  // Held by this test and by the registry; whatever the callback is given, it gives back.
  const int32_t heldBefore = AIBinder_debugGetRefCount(service.get()) + heldByPublishing(instance);
  ASSERT_EQ(AServiceManager_addService(service.get(), instance.c_str()), EX_NONE);
  if (c.registered == Registered::kAfterPublishing) registerNow();

  if (c.deleted == Deleted::kBeforePublishing) {
    // Its watcher was joined: nothing can call it any more.
    EXPECT_TRUE(deliveries.pointers.empty());
  } else if (c.deleted == Deleted::kDuringDelivery) {
    {
      std::unique_lock<std::mutex> lock(deliveries.mu);
      ASSERT_TRUE(
          deliveries.changed.wait_for(lock, kSafetyWait, [&] { return deliveries.entered; }));
    }
    // The callback is running and holds until released; delete, from another thread, must wait
    // for it whichever of the two comes first.
    std::thread deleter([&] {
      deliveries.release();
      AServiceManager_NotificationRegistration_delete(registration);
      deliveries.deleteReturned = true;
    });
    deleter.join();
    registration = nullptr;
    EXPECT_FALSE(deliveries.deleteReturnedWhileRunning);
  } else {
    ASSERT_TRUE(deliveries.waitFor(1));
    AServiceManager_NotificationRegistration_delete(registration);
    registration = nullptr;
  }

  if (c.deleted != Deleted::kBeforePublishing) {
    ASSERT_EQ(deliveries.pointers.size(), 1u);
    EXPECT_EQ(deliveries.instances[0], instance);
    ndk::SpAIBinder lookedUp(AServiceManager_checkService(instance.c_str()));
    EXPECT_EQ(deliveries.pointers[0], lookedUp.get());
    EXPECT_EQ(deliveries.pointers[0], service.get());
  }
  deliveries.adopted.clear();
  EXPECT_EQ(AIBinder_debugGetRefCount(service.get()), heldBefore);
  EXPECT_EQ(own.destroyed.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Notifications, ::testing::ValuesIn(kNotificationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NotificationsOverTime, EachPublicationIsReportedAndAnEarlierOneAtOnce) {
  static Counters first, second;
  static ndk::SpAIBinder firstBinder = newBinder(&first);
  static ndk::SpAIBinder secondBinder = newBinder(&second);
  constexpr char kName[] = "test.platform.INotified/overTime";
  EXPECT_EQ(
      AServiceManager_registerForServiceNotifications(nullptr, Deliveries::onRegister, nullptr),
      nullptr);
  Deliveries early(Adopt::kSpAIBinder);
  AServiceManager_NotificationRegistration* before =
      AServiceManager_registerForServiceNotifications(kName, Deliveries::onRegister, &early);
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(AServiceManager_addService(firstBinder.get(), kName), EX_NONE);
  ASSERT_TRUE(early.waitFor(1));

  Deliveries late(Adopt::kDecStrong);
  AServiceManager_NotificationRegistration* after =
      AServiceManager_registerForServiceNotifications(kName, Deliveries::onRegister, &late);
  ASSERT_TRUE(late.waitFor(1));
  AServiceManager_NotificationRegistration_delete(after);

  ASSERT_EQ(AServiceManager_addService(secondBinder.get(), kName), EX_NONE);
  ASSERT_TRUE(early.waitFor(2));
  // Publishing the same binder again is a publication too, as on a device.
  ASSERT_EQ(AServiceManager_addService(secondBinder.get(), kName), EX_NONE);
  ASSERT_TRUE(early.waitFor(3));
  AServiceManager_NotificationRegistration_delete(before);
  AServiceManager_NotificationRegistration_delete(nullptr);
  EXPECT_EQ(early.pointers,
            (std::vector<AIBinder*>{firstBinder.get(), secondBinder.get(), secondBinder.get()}));
  EXPECT_EQ(late.pointers, (std::vector<AIBinder*>{firstBinder.get()}));
}

TEST(NotificationsDeathTest, DeletingFromTheOwnCallbackAbortsInsteadOfDeadlocking) {
  static Counters counters;
  static ndk::SpAIBinder binder = newBinder(&counters);
  ASSERT_EQ(AServiceManager_addService(binder.get(), "test.platform.INotified/selfDelete"),
            EX_NONE);
  EXPECT_DEATH(
      {
        static AServiceManager_NotificationRegistration* registration = nullptr;
        static std::mutex mu;
        std::unique_lock<std::mutex> lock(mu);
        registration = AServiceManager_registerForServiceNotifications(
            "test.platform.INotified/selfDelete",
            [](const char*, AIBinder* registered, void*) {
              AIBinder_decStrong(registered);
              std::lock_guard<std::mutex> inner(mu);  // until `registration` is set
              AServiceManager_NotificationRegistration_delete(registration);
            },
            nullptr);
        lock.unlock();
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));  // until the abort
      },
      "called from the registration's own callback");
}

// ---- lazy services in one process --------------------------------------------------------------

// No other process holds them, so they may go at any time; references in this process do not
// count, as on a device.
TEST(LazyServices, WithdrawnWhenNoOtherProcessHoldsThemAndPublishedAgain) {
  static Counters first, second;
  static ndk::SpAIBinder firstBinder = newBinder(&first);
  static ndk::SpAIBinder secondBinder = newBinder(&second);
  constexpr char kFirst[] = "test.platform.ILazy/first";
  constexpr char kSecond[] = "test.platform.ILazy/second";
  // Nothing here is ever stopped automatically: this process is a test.
  AServiceManager_forceLazyServicesPersist(true);
  EXPECT_EQ(AServiceManager_registerLazyService(firstBinder.get(), "bad name"), STATUS_BAD_VALUE);
  ASSERT_EQ(AServiceManager_registerLazyService(firstBinder.get(), kFirst), STATUS_OK);
  ASSERT_EQ(AServiceManager_registerLazyService(secondBinder.get(), kSecond), STATUS_OK);

  ndk::SpAIBinder held(AServiceManager_checkService(kFirst));
  ASSERT_EQ(held.get(), firstBinder.get());
  ASSERT_TRUE(AServiceManager_tryUnregister());
  EXPECT_EQ(AServiceManager_checkService(kFirst), nullptr);
  EXPECT_EQ(AServiceManager_checkService(kSecond), nullptr);
  EXPECT_FALSE(AServiceManager_isDeclared(kFirst));  // no manifest: what is published now
  AServiceManager_reRegister();
  ndk::SpAIBinder again(AServiceManager_checkService(kFirst));
  EXPECT_EQ(again.get(), firstBinder.get());
  ndk::SpAIBinder secondAgain(AServiceManager_checkService(kSecond));
  EXPECT_EQ(secondAgain.get(), secondBinder.get());
  // Nothing withdrawn: reRegister changes nothing, and a second round works as the first.
  AServiceManager_reRegister();
  ASSERT_TRUE(AServiceManager_tryUnregister());
  AServiceManager_reRegister();
  ndk::SpAIBinder third(AServiceManager_checkService(kFirst));
  EXPECT_EQ(third.get(), firstBinder.get());
  EXPECT_EQ(first.destroyed.load(), 0);
}

}  // namespace
