// Identity and object model, for each of the 33 interfaces.
#include "all_interfaces.h"
#include "support.h"

#include <android/binder_stability.h>

#include <android/binder_host.h>
#include <zeld/catalog.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace zeld_test;

template <typename T>
class IdentityTest : public ::testing::Test {
 protected:
  void TearDown() override { T::I::default_impl.reset(); }
};
TYPED_TEST_SUITE(IdentityTest, AllInterfaces, InterfaceName);

TYPED_TEST(IdentityTest, ConstantsOfThePackage) {
  using I = typename TypeParam::I;
  const std::string name = InterfaceName::GetName<TypeParam>(0);
  EXPECT_EQ(std::string(I::descriptor), "vendor.tavlo.hardware.zeld." + name);
  EXPECT_EQ(name.substr(0, 1), "I");
  EXPECT_EQ(I::version, 2);
  EXPECT_EQ(I::hash, kPackageHash);
}

TYPED_TEST(IdentityTest, LocalObjectHasOneBinderWhileItLives) {
  using I = typename TypeParam::I;
  auto object = ndk::SharedRefBase::make<typename TypeParam::Local>();
  ndk::SpAIBinder first = object->asBinder();
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(object->asBinder().get(), first.get());
  EXPECT_FALSE(object->isRemote());
  EXPECT_FALSE(AIBinder_isRemote(first.get()));

  // fromBinder of a local binder is the object itself, not a proxy.
  std::shared_ptr<I> found = I::fromBinder(first);
  EXPECT_EQ(found.get(), object.get());

  // Once every reference to the binder is gone, the next one is new.
  ndk::ScopedAIBinder_Weak weak(AIBinder_Weak_new(first.get()));
  found.reset();
  first = ndk::SpAIBinder();
  EXPECT_EQ(AIBinder_Weak_promote(weak.get()), nullptr);
  ndk::SpAIBinder second = object->asBinder();
  ASSERT_NE(second.get(), nullptr);
  EXPECT_EQ(I::fromBinder(second).get(), object.get());
}

TYPED_TEST(IdentityTest, BinderKeepsItsObjectAlive) {
  using I = typename TypeParam::I;
  ndk::SpAIBinder binder;
  std::weak_ptr<I> weakObject;
  {
    auto object = ndk::SharedRefBase::make<typename TypeParam::Local>();
    weakObject = object;
    binder = object->asBinder();
  }
  EXPECT_FALSE(weakObject.expired());
  binder = ndk::SpAIBinder();
  EXPECT_TRUE(weakObject.expired());
}

TYPED_TEST(IdentityTest, FromBinderRefusesNullAndOtherInterfaces) {
  using I = typename TypeParam::I;
  EXPECT_EQ(I::fromBinder(ndk::SpAIBinder()), nullptr);
  // A binder of another interface (this package's diagnostics, or the root for diagnostics).
  ndk::SpAIBinder other =
      std::is_same_v<I, zeld::IDiagnosticInterface>
          ? ndk::SharedRefBase::make<RecordingZeldLbs>()->asBinder()
          : ndk::SharedRefBase::make<LocalObjectOf<zeld::BnDiagnosticInterface>::type>()
                ->asBinder();
  EXPECT_EQ(I::fromBinder(other), nullptr);
}

TYPED_TEST(IdentityTest, ReferencesTravelAsBindersNullIncluded) {
  using I = typename TypeParam::I;
  auto object = ndk::SharedRefBase::make<typename TypeParam::Local>();
  ndk::ScopedAParcel parcel(AParcel_create());
  ASSERT_EQ(I::writeToParcel(parcel.get(), object), STATUS_OK);
  ASSERT_EQ(I::writeToParcel(parcel.get(), nullptr), STATUS_OK);
  AParcel_setDataPosition(parcel.get(), 0);

  std::shared_ptr<I> first, second = object;
  ASSERT_EQ(I::readFromParcel(parcel.get(), &first), STATUS_OK);
  ASSERT_EQ(I::readFromParcel(parcel.get(), &second), STATUS_OK);
  EXPECT_EQ(first.get(), object.get());
  EXPECT_EQ(second, nullptr);

  // A failed read leaves the target as it was.
  std::shared_ptr<I> untouched = object;
  EXPECT_NE(I::readFromParcel(parcel.get(), &untouched), STATUS_OK);
  EXPECT_EQ(untouched.get(), object.get());
}

TYPED_TEST(IdentityTest, SetDefaultImplKeepsTheLastNonEmpty) {
  using I = typename TypeParam::I;
  auto a = ndk::SharedRefBase::make<typename TypeParam::Default>();
  auto b = ndk::SharedRefBase::make<typename TypeParam::Default>();
  EXPECT_FALSE(I::setDefaultImpl(nullptr));
  EXPECT_EQ(I::getDefaultImpl(), nullptr);
  EXPECT_TRUE(I::setDefaultImpl(a));
  EXPECT_FALSE(I::setDefaultImpl(nullptr));
  EXPECT_EQ(I::getDefaultImpl(), a);
  EXPECT_TRUE(I::setDefaultImpl(b));
  EXPECT_EQ(I::getDefaultImpl(), b);
  EXPECT_EQ(&I::getDefaultImpl(), &I::default_impl);
}

TYPED_TEST(IdentityTest, DefaultAndStubMetaAnswers) {
  auto fallback = ndk::SharedRefBase::make<typename TypeParam::Default>();
  int32_t version = -5;
  std::string hash = "x";
  EXPECT_TRUE(fallback->getInterfaceVersion(&version).isOk());
  EXPECT_TRUE(fallback->getInterfaceHash(&hash).isOk());
  EXPECT_EQ(version, 0);
  EXPECT_EQ(hash, "");
  EXPECT_EQ(fallback->asBinder().get(), nullptr);
  EXPECT_FALSE(fallback->isRemote());

  auto local = ndk::SharedRefBase::make<typename TypeParam::Local>();
  EXPECT_TRUE(local->getInterfaceVersion(&version).isOk());
  EXPECT_TRUE(local->getInterfaceHash(&hash).isOk());
  EXPECT_EQ(version, 2);
  EXPECT_EQ(hash, kPackageHash);
}

TYPED_TEST(IdentityTest, NewProxyStartsWithUnsetCaches) {
  auto local = ndk::SharedRefBase::make<typename TypeParam::Local>();
  auto proxy = ndk::SharedRefBase::make<typename TypeParam::Bp>(local->asBinder());
  EXPECT_EQ(proxy->cachedVersion.load(), -1);
  EXPECT_EQ(proxy->cachedHash, "-1");
  EXPECT_EQ(proxy->asBinder().get(), local->asBinder().get());
}

TYPED_TEST(IdentityTest, BinderIsStableAndDumpsNothingByDefault) {
  auto local = ndk::SharedRefBase::make<typename TypeParam::Local>();
  ndk::SpAIBinder binder = local->asBinder();
  EXPECT_EQ(AIBinderHost_getStability(binder.get()), ABINDER_HOST_STABILITY_VINTF);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(AIBinder_dump(binder.get(), fds[1], nullptr, 0), STATUS_OK);
  close(fds[1]);
  char byte;
  EXPECT_EQ(read(fds[0], &byte, 1), 0);  // no output
  close(fds[0]);
}

TYPED_TEST(IdentityTest, CodesOutsideTheTableAnswerUnknownTransaction) {
  using I = typename TypeParam::I;
  const zeld::catalog::Interface* entry = zeld::catalog::findInterface(I::descriptor);
  ASSERT_NE(entry, nullptr);
  const uint32_t beyond = static_cast<uint32_t>(entry->methods.size()) + 1;
  auto local = ndk::SharedRefBase::make<typename TypeParam::Local>();
  const ndk::SpAIBinder binder = local->asBinder();
  for (uint32_t code : {0u, beyond}) {
    SCOPED_TRACE(code);
    ndk::ScopedAParcel request;
    ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
    ndk::ScopedAParcel reply;
    EXPECT_EQ(
        AIBinder_transact(binder.get(), code, request.getR(), reply.getR(), FLAG_PRIVATE_VENDOR),
        STATUS_UNKNOWN_TRANSACTION);
    EXPECT_TRUE(reply.get() == nullptr || AParcel_getDataSize(reply.get()) == 0);
  }
}

// ---------------------------------------------------------------------------------------------

class DumpingCallback : public RecordingZeldLbsCallback {
 public:
  binder_status_t dump(int fd, const char** args, uint32_t numArgs) override {
    std::string text = "dumped";
    for (uint32_t i = 0; i < numArgs; ++i) text += std::string(" ") + args[i];
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size())
               ? STATUS_OK
               : STATUS_UNKNOWN_ERROR;
  }
  binder_status_t handleShellCommand(int, int out, int, const char** argv, uint32_t argc) override {
    std::string text = argc > 0 ? argv[0] : "";
    return write(out, text.data(), text.size()) > 0 ? STATUS_OK : STATUS_BAD_VALUE;
  }
};

TEST(DumpTest, DumpReachesTheObject) {
  auto local = ndk::SharedRefBase::make<DumpingCallback>();
  ndk::SpAIBinder binder = local->asBinder();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const char* args[] = {"--all"};
  EXPECT_EQ(AIBinder_dump(binder.get(), fds[1], args, 1), STATUS_OK);
  close(fds[1]);
  char text[64] = {};
  EXPECT_GT(read(fds[0], text, sizeof(text) - 1), 0);
  close(fds[0]);
  EXPECT_STREQ(text, "dumped --all");
}

}  // namespace
