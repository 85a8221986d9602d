// What device code relies on beyond the basics: instance names, the manifest, notifications,
// lazy services, stability marks, extensions, token-less classes, file descriptors in parcels,
// and the host's diagnostics switch. Runs in the private socket directory of
// service_manager_test.cpp (same binary).

#include "binder_test_util.h"
#include "fake_remote_binder.h"
#include "parcel_internal.h"

#include <android/binder_host.h>
#include <android/binder_ibinder_platform.h>
#include <android/binder_manager.h>
#include <android/binder_parcel_platform.h>
#include <android/binder_stability.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace binder_test;

namespace {

// ---- instance names ------------------------------------------------------------------------

TEST(ServiceNames, ADeviceRefusesWhatItsServiceManagerWouldRefuse) {
  // Static because nothing here withdraws the accepted names when the test returns, and the binder
  // keeps a raw pointer to its counters. The counters are constructed first, so they are destroyed
  // last.
  static Counters counters;
  static ndk::SpAIBinder binder = newBinder(&counters);
  const struct {
    std::string name;
    binder_exception_t expected;
  } cases[] = {
      {"test.platform.INamed/default", EX_NONE},
      {"test-platform_ok/a.b/c-1", EX_NONE},
      {std::string(60, 'n'), EX_NONE},
      // Past a device's limit (the host's socket path may end a name sooner, see docs/host.md).
      {std::string(128, 'n'), EX_ILLEGAL_ARGUMENT},
      {"", EX_ILLEGAL_ARGUMENT},
      {"with space", EX_ILLEGAL_ARGUMENT},
      {"percent%2F", EX_ILLEGAL_ARGUMENT},
      {"colon:name", EX_ILLEGAL_ARGUMENT},
      {"caf\xc3\xa9", EX_ILLEGAL_ARGUMENT},
  };
  for (const auto& c : cases) {
    // Each name goes through both entry points. An accepted name is therefore published twice in a
    // row by the same binder, and the second publish must succeed as well.
    EXPECT_EQ(AServiceManager_addService(binder.get(), c.name.c_str()), c.expected) << c.name;
    // Or-ing the enum values gives an integer, which C++ does not turn back into the enum by
    // itself, hence the cast.
    const auto flags = static_cast<AServiceManager_AddServiceFlag>(
        ADD_SERVICE_ALLOW_ISOLATED | ADD_SERVICE_DUMP_FLAG_PRIORITY_DEFAULT);
    EXPECT_EQ(AServiceManager_addServiceWithFlags(binder.get(), c.name.c_str(), flags), c.expected)
        << c.name;
  }
}

// ---- manifest ------------------------------------------------------------------------------

class Manifest : public ::testing::Test {
 protected:
  // Runs after a failed assertion too, so a manifest setting cannot reach later tests in this
  // process. Removing a file the test already deleted does no harm.
  void TearDown() override {
    unsetenv("BINDER_HOST_MANIFEST");
    std::remove(path_.c_str());
  }
  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the variable points at it. The ASSERT returns from this helper only, not from the
  // calling test.
  void write(const std::string& content) {
    std::ofstream(path_) << content;
    ASSERT_EQ(setenv("BINDER_HOST_MANIFEST", path_.c_str(), 1), 0);
  }
  // Collects the names through the C callback: the vector travels as the untyped context pointer,
  // and each name is copied into a std::string, so the result does not depend on how long the
  // callback's pointer stays valid.
  static std::vector<std::string> declared(const char* interface) {
    std::vector<std::string> names;
    AServiceManager_forEachDeclaredInstance(interface, &names, [](const char* name, void* out) {
      static_cast<std::vector<std::string>*>(out)->push_back(name);
    });
    return names;
  }
  // The process id keeps two runs of the binary on one machine from overwriting each other's
  // manifest.
  const std::string path_ =
      std::filesystem::temp_directory_path() / ("binder-manifest-" + std::to_string(getpid()));
};

TEST_F(Manifest, DeclaresInstancesWhetherOrNotTheyRun) {
  static Counters counters;
  static ndk::SpAIBinder binder = newBinder(&counters);
  ASSERT_EQ(AServiceManager_addService(binder.get(), "test.platform.IRunning/default"), EX_NONE);
  // Covers what the reader has to skip or trim: a comment line, an empty line, and blanks and a
  // tab around an entry. The last entry's interface name begins with the name of the one before,
  // to catch a plain prefix match.
  write(
      "# declared instances\n"
      "test.platform.IDeclared/default\n"
      "  test.platform.IDeclared/backup \t\n"
      "\n"
      "test.platform.IDeclaredToo/default\n");
  EXPECT_TRUE(AServiceManager_isDeclared("test.platform.IDeclared/default"));
  EXPECT_TRUE(AServiceManager_isDeclared("test.platform.IDeclared/backup"));
  // Published but not in the manifest: a device's client would not wait for it.
  EXPECT_FALSE(AServiceManager_isDeclared("test.platform.IRunning/default"));
  // An interface without an instance part is not declared, even though two of its instances are.
  EXPECT_FALSE(AServiceManager_isDeclared("test.platform.IDeclared"));
  // Yields the part after the slash, in the order of the file. IDeclaredToo/default is left out,
  // which a bare prefix comparison would have let in; IDecl on the next line checks the same from
  // the shorter side.
  EXPECT_EQ(declared("test.platform.IDeclared"), (std::vector<std::string>{"default", "backup"}));
  EXPECT_TRUE(declared("test.platform.IDecl").empty());

  // A manifest that cannot be read declares nothing.
  std::remove(path_.c_str());
  // The variable is still set here and only the file is gone. That differs from an unset variable,
  // where the answer falls back to the published services, as the checks below show.
  EXPECT_FALSE(AServiceManager_isDeclared("test.platform.IDeclared/default"));
  // No manifest setting: what is published right now.
  unsetenv("BINDER_HOST_MANIFEST");
  EXPECT_TRUE(AServiceManager_isDeclared("test.platform.IRunning/default"));
  EXPECT_FALSE(AServiceManager_isDeclared("test.platform.IDeclared/default"));
  EXPECT_TRUE(declared("test.platform.IDeclared").empty());
}

TEST(Apex, NothingIsUpdatableOnTheHost) {
  EXPECT_FALSE(AServiceManager_isUpdatableViaApex("test.platform.IDeclared/default"));
  bool called = false;
  // The address of `called` is the callback's context, so a single call of the callback would turn
  // it true.
  AServiceManager_getUpdatableApexName("test.platform.IDeclared/default", &called,
                                       [](const char*, void* c) { *static_cast<bool*>(c) = true; });
  EXPECT_FALSE(called);
}

// ---- stability ---------------------------------------------------------------------------------

TEST(StabilityDeathTest, MarkingAgainAtAnotherLevelAborts) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  AIBinder_markVintfStability(binder.get());
  AIBinder_markVintfStability(binder.get());  // the same level again is fine
  EXPECT_EQ(AIBinderHost_getStability(binder.get()), ABINDER_HOST_STABILITY_VINTF);
  // EXPECT_DEATH runs its statement in a child process, so the binder in this process keeps its
  // vintf level and the next check starts from the same state. The pattern spans two lines of
  // output: the level conflict, then the abort message.
  EXPECT_DEATH(AIBinder_markSystemStability(binder.get()),
               "already marked as vintf stability.*\n.*Should only mark known object");
  EXPECT_DEATH(AIBinder_markCompilationUnitStability(binder.get()),
               "already marked as vintf stability.*\n.*Should only mark known object");

  // A new binder is needed, since `binder` already has a level and another mark would abort.
  ndk::SpAIBinder local = newBinder(&counters);
  AIBinder_markCompilationUnitStability(local.get());
  // For this build the compilation unit's level is the vendor level, which is also why the two
  // private flags below have the same value.
  EXPECT_EQ(AIBinderHost_getStability(local.get()), ABINDER_HOST_STABILITY_VENDOR);
  EXPECT_EQ(FLAG_PRIVATE_LOCAL, FLAG_PRIVATE_VENDOR);
}

// Settings of an object served here: a device aborts when they are asked of a proxy, and device
// code's death tests match its words.
TEST(LocalOnlyDeathTest, SettingsOfALocalBinderAbortOnAProxy) {
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.IRemote"));
  const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so calls with different extra
    // arguments fit in one table.
    void (*call)(AIBinder*);
    const char* message;
  } cases[] = {
      {"setInheritRt(true)", [](AIBinder* b) { AIBinder_setInheritRt(b, true); },
       "AIBinder_setInheritRt must be called on a local binder"},
      {"setInheritRt(false)", [](AIBinder* b) { AIBinder_setInheritRt(b, false); },
       "AIBinder_setInheritRt must be called on a local binder"},
      {"setRequestingSid", [](AIBinder* b) { AIBinder_setRequestingSid(b, true); },
       "AIBinder_setRequestingSid must be called on a local binder"},
      {"setMinSchedulerPolicy", [](AIBinder* b) { AIBinder_setMinSchedulerPolicy(b, 0, 0); },
       "AIBinder_setMinSchedulerPolicy must be called on a local binder"},
      {"forceDowngradeToLocal", [](AIBinder* b) { AIBinder_forceDowngradeToLocalStability(b); },
       "Can only downgrade local binder"},
      {"forceDowngradeToVendor", [](AIBinder* b) { AIBinder_forceDowngradeToVendorStability(b); },
       "Can only downgrade local binder"},
      {"forceDowngradeToSystem", [](AIBinder* b) { AIBinder_forceDowngradeToSystemStability(b); },
       "Can only downgrade local binder"},
  };
  for (const auto& c : cases) {
    // Each call aborts in a child process of its own, so the one proxy serves all the cases.
    EXPECT_DEATH(c.call(proxy.get()), c.message) << c.name;
  }
  // On a local binder they are accepted (and change nothing the host models).
  Counters counters;
  ndk::SpAIBinder local = newBinder(&counters);
  // One binder takes all the calls in table order, in this process. The three downgrades follow
  // each other without an abort, unlike marks at different levels in the test above.
  for (const auto& c : cases) c.call(local.get());
}

// The policies and priorities a device accepts; any other aborts, as there.
TEST(LocalOnlyDeathTest, AMinimumSchedulerPolicyOutsideWhatADeviceAcceptsAborts) {
  Counters counters;
  ndk::SpAIBinder local = newBinder(&counters);
  // Walks the edges of each range: SCHED_OTHER takes -20 to 19, so -21 and 20 abort. The real-time
  // policies take 1 to 99, checked at the bottom with SCHED_FIFO (0 aborts) and at the top with
  // SCHED_RR (100 aborts). The messages print the policy as its Linux number: 1, 2 and 3 for FIFO,
  // RR and BATCH.
  const struct {
    int policy;
    int priority;
    const char* message;  // null: accepted
  } cases[] = {
      {SCHED_OTHER, -20, nullptr},
      {SCHED_OTHER, 19, nullptr},
      {SCHED_OTHER, 20, "Invalid priority for SCHED_NORMAL: 20"},
      {SCHED_OTHER, -21, "Invalid priority for SCHED_NORMAL: -21"},
      {SCHED_FIFO, 1, nullptr},
      {SCHED_RR, 99, nullptr},
      {SCHED_FIFO, 0, "Invalid priority for sched 1: 0"},
      {SCHED_RR, 100, "Invalid priority for sched 2: 100"},
      {SCHED_BATCH, 0, "Unrecognized scheduling policy: 3"},
  };
  for (const auto& c : cases) {
    if (c.message == nullptr) {
      // Runs in this process: if an accepted pair aborted, the whole test binary would end here
      // instead of one expectation failing.
      AIBinder_setMinSchedulerPolicy(local.get(), c.policy, c.priority);
    } else {
      EXPECT_DEATH(AIBinder_setMinSchedulerPolicy(local.get(), c.policy, c.priority), c.message)
          << c.policy << " " << c.priority;
    }
  }
}

// A proxy's level is its object's: marking it at another level is marking a known object again.
TEST(StabilityDeathTest, MarkingAProxyAtAnotherLevelThanItsObjectsAborts) {
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.IRemote"));
  // Sets the level on the proxy object directly, through the internal interface, before any mark
  // is made. The vintf mark that follows agrees with it and passes; the system mark does not.
  proxy.get()->setStability(ABINDER_HOST_STABILITY_VINTF);
  AIBinder_markVintfStability(proxy.get());
  EXPECT_DEATH(AIBinder_markSystemStability(proxy.get()),
               "Interface being set with system stability but it is already marked as vintf "
               "stability.*\n.*Should only mark known object");
}

// ---- extensions and token-less classes ---------------------------------------------------------

TEST(Extension, HangsOffALocalBinderAndIsAskedFromAProxy) {
  Counters counters, extensionCounters;
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::SpAIBinder extension = newBinder(&extensionCounters, otherClass());
  ndk::SpAIBinder none;
  // Having no extension is a success with a null result, not an error, so callers have to check
  // the pointer as well as the status.
  EXPECT_EQ(AIBinder_getExtension(binder.get(), none.getR()), STATUS_OK);
  EXPECT_EQ(none.get(), nullptr);
  ASSERT_EQ(AIBinder_setExtension(binder.get(), extension.get()), STATUS_OK);
  ndk::SpAIBinder got;
  ASSERT_EQ(AIBinder_getExtension(binder.get(), got.getR()), STATUS_OK);
  EXPECT_EQ(got.get(), extension.get());

  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
  // Joins the proxy to `binder`: the channel copies the request and this function runs it on the
  // real object. The lambda refers to `binder`, which is declared before the proxy and so outlives
  // it.
  FakeChannel::of(proxy.get())->onTransact = [&](transaction_code_t code, AParcel* in, AParcel* out,
                                                 binder_flags_t flags) {
    return binder.get()->transact(code, in, out, flags);  // what the transport does
  };
  ndk::SpAIBinder remote;
  // The question becomes a transaction that `binder` answers with its extension in the reply.
  // Everything is in one process, so the very same object comes back and the pointers can be
  // compared.
  ASSERT_EQ(AIBinder_getExtension(proxy.get(), remote.getR()), STATUS_OK);
  EXPECT_EQ(remote.get(), extension.get());
  // Only the side that serves the object can attach an extension; through a proxy it can just be
  // asked for.
  EXPECT_EQ(AIBinder_setExtension(proxy.get(), extension.get()), STATUS_INVALID_OPERATION);
  EXPECT_EQ(AIBinder_setExtension(binder.get(), nullptr), STATUS_UNEXPECTED_NULL);
  EXPECT_EQ(AIBinder_getExtension(binder.get(), nullptr), STATUS_UNEXPECTED_NULL);
}

TEST(InterfaceToken, ADisabledHeaderIsNeitherWrittenNorChecked) {
  // A class of its own, because disabling the header changes the class object itself: done on
  // testClass(), it would affect every other test that uses that class. It is disabled before the
  // first transaction is prepared.
  static AIBinder_Class* clazz =
      AIBinder_Class_define("test.platform.IRaw", onCreate, onDestroy, onTransact);
  AIBinder_Class_disableInterfaceTokenHeader(clazz);
  Counters counters;
  // Reads the integer from the very start of the request. A token in front of it would be read in
  // its place, so the reply 42 for 41 shows that none was there.
  counters.onTransact = [](AIBinder*, transaction_code_t, const AParcel* in, AParcel* out) {
    int32_t value = 0;
    if (binder_status_t status = AParcel_readInt32(in, &value); status != STATUS_OK) return status;
    return AParcel_writeInt32(out, value + 1);
  };
  ndk::SpAIBinder binder = newBinder(&counters, clazz);
  ndk::ScopedAParcel request;
  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
  // Preparing a transaction is the step that would write the token; a size of 0 shows that it
  // wrote nothing.
  EXPECT_EQ(AParcel_getDataSize(request.get()), 0);
  ASSERT_EQ(AParcel_writeInt32(request.get(), 41), STATUS_OK);
  // AIBinder_transact takes ownership of the request, so the scoped wrapper has to let go of it
  // first; otherwise the parcel would be deleted twice.
  AParcel* sent = request.release();
  ndk::ScopedAParcel reply;
  ASSERT_EQ(AIBinder_transact(binder.get(), FIRST_CALL_TRANSACTION, &sent, reply.getR(), 0),
            STATUS_OK);
  int32_t answer = 0;
  ASSERT_EQ(AParcel_readInt32(reply.get(), &answer), STATUS_OK);
  EXPECT_EQ(answer, 42);
}

// ---- file descriptors in parcels -------------------------------------------------------------

int openDescriptors() {
  // The iterator's own descriptor on /proc/self/fd is counted too. It adds the same amount to each
  // call, so the count is good for comparing two calls, not as an absolute number.
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// Compares inode and device, as two descriptors of one file have different numbers. Both ends of a
// pipe share an inode, so this alone cannot tell the reading end from the writing end; the tests
// also write through the duplicate.
bool sameFile(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_ino == sb.st_ino &&
         sa.st_dev == sb.st_dev;
}

class ParcelDescriptors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the pipe is opened, so that the count has to return to this value once both
    // ends are closed.
    baseline_ = openDescriptors();
    ASSERT_EQ(pipe2(pipe_, O_CLOEXEC), 0);
  }
  // Runs after the test body has returned, when its parcels and scoped descriptors are destroyed.
  // A duplicate still open at this point belongs to nobody and makes the counts differ.
  void TearDown() override {
    close(pipe_[0]);
    close(pipe_[1]);
    EXPECT_EQ(openDescriptors(), baseline_) << "a descriptor leaked";
  }
  int pipe_[2] = {-1, -1};
  int baseline_ = 0;
};

TEST_F(ParcelDescriptors, WriterKeepsItsOwnParcelHoldsADupReaderGetsItsOwn) {
  ndk::ScopedAParcel parcel(AParcel_create());
  ASSERT_EQ(AParcel_writeParcelFileDescriptor(parcel.get(), pipe_[1]), STATUS_OK);
  // -1 stands for a null descriptor: the write succeeds but adds nothing to the descriptor count.
  ASSERT_EQ(AParcel_writeParcelFileDescriptor(parcel.get(), -1), STATUS_OK);
  EXPECT_EQ(AParcelHost_getFileDescriptorCount(parcel.get()), 1);
  // The descriptor takes two ints and a 28-byte object, 36 bytes in all, with the object starting
  // at byte 8. The null takes a single int at byte 36, for a total of 40.
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 4 + 4 + 28 + 4);
  EXPECT_GT(fcntl(pipe_[1], F_GETFD), -1) << "the writer's descriptor must stay open";

  for (int round = 0; round < 2; ++round) {  // every read hands out a new duplicate
    ASSERT_EQ(AParcel_setDataPosition(parcel.get(), 0), STATUS_OK);
    ndk::ScopedFileDescriptor read;
    ASSERT_EQ(AParcel_readParcelFileDescriptor(parcel.get(), read.getR()), STATUS_OK);
    // A different number for the same open pipe: closing it, as the scoped wrapper does each
    // round, leaves the writer's descriptor alone.
    EXPECT_NE(read.get(), pipe_[1]);
    EXPECT_TRUE(sameFile(read.get(), pipe_[1]));
    ASSERT_EQ(write(read.get(), "x", 1), 1);  // usable: the byte arrives in the pipe
    char byte = 0;
    ASSERT_EQ(::read(pipe_[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
    // Starts at 0 so that the -1 checked below can only come from the read.
    int null = 0;
    ASSERT_EQ(AParcel_readParcelFileDescriptor(parcel.get(), &null), STATUS_OK);
    EXPECT_EQ(null, -1);
  }
  // Copies duplicate; overwriting the slot closes the parcel's own.
  ndk::ScopedAParcel copy(AParcel_create());
  // The first parcel is the source and the second the destination; the range covers all 40 bytes.
  ASSERT_EQ(AParcel_appendFrom(parcel.get(), copy.get(), 0, AParcel_getDataSize(parcel.get())),
            STATUS_OK);
  EXPECT_EQ(AParcelHost_getFileDescriptorCount(copy.get()), 1);
  uint8_t flat[64];
  // The range of 8 bytes ends just before the descriptor object, and the call is still refused:
  // what counts is that the parcel holds a descriptor, not whether the range touches it.
  EXPECT_EQ(AParcel_marshal(copy.get(), flat, 0, 8), STATUS_INVALID_OPERATION);
  // Byte 12 lies inside the object at bytes 8 to 35. The write replaces bytes 12 to 15 and leaves
  // the type at byte 8 as it was, yet the parcel must drop its descriptor and a later read must
  // fail.
  ASSERT_EQ(AParcel_setDataPosition(copy.get(), 12), STATUS_OK);
  ASSERT_EQ(AParcel_writeInt32(copy.get(), 0), STATUS_OK);
  EXPECT_EQ(AParcelHost_getFileDescriptorCount(copy.get()), 0);
  ASSERT_EQ(AParcel_setDataPosition(copy.get(), 0), STATUS_OK);
  int none = -1;
  EXPECT_EQ(AParcel_readParcelFileDescriptor(copy.get(), &none), STATUS_BAD_TYPE);
  EXPECT_EQ(none, -1);
}

TEST_F(ParcelDescriptors, BadDescriptorsAndForgedSlotsAreRefused) {
  ndk::ScopedAParcel parcel(AParcel_create());
  // Gives a number that was valid a moment ago and is closed now, which the parcel can only notice
  // by trying to use it.
  const int closed = dup(pipe_[0]);
  close(closed);
  EXPECT_EQ(AParcel_writeParcelFileDescriptor(parcel.get(), closed), STATUS_BAD_VALUE);
  // Only -1 means null; another negative number is an error.
  EXPECT_EQ(AParcel_writeParcelFileDescriptor(parcel.get(), -2), STATUS_BAD_VALUE);
  // A refused write leaves nothing behind, not even the int that comes before the object.
  EXPECT_EQ(AParcel_getDataSize(parcel.get()), 0);
  // Bytes that look like a descriptor but carry none (what a peer could forge).
  const int32_t forged[9] = {1, 0, static_cast<int32_t>(binder_host::kBinderTypeFd), 0, 0, 0, 0,
                             0, 0};
  ASSERT_EQ(
      AParcel_unmarshal(parcel.get(), reinterpret_cast<const uint8_t*>(forged), sizeof forged),
      STATUS_OK);
  int fd = -1;
  EXPECT_EQ(AParcel_readParcelFileDescriptor(parcel.get(), &fd), STATUS_BAD_TYPE);
  // The failed read puts the position back to the start instead of leaving it after the two
  // leading ints.
  EXPECT_EQ(AParcel_getDataPosition(parcel.get()), 0);
  EXPECT_TRUE(AParcel_getAllowFds(parcel.get()));
  AParcel_markSensitive(parcel.get());
}

TEST_F(ParcelDescriptors, TravelInALocalCallAndToAProxy) {
  Counters counters;
  // The handler owns the descriptor it reads and closes it on return. The reply stays valid
  // because writing to a parcel duplicates.
  counters.onTransact = [](AIBinder*, transaction_code_t, const AParcel* in, AParcel* out) {
    ndk::ScopedFileDescriptor fd;
    if (binder_status_t s = AParcel_readParcelFileDescriptor(in, fd.getR()); s != STATUS_OK) {
      return s;
    }
    // Writing a byte first shows that the received descriptor works on the called side; only then
    // is it sent back.
    return write(fd.get(), "y", 1) == 1 ? AParcel_writeParcelFileDescriptor(out, fd.get())
                                        : STATUS_UNKNOWN_ERROR;
  };
  ndk::SpAIBinder binder = newBinder(&counters);
  ndk::ScopedAParcel request;
  ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
  ASSERT_EQ(AParcel_writeParcelFileDescriptor(request.get(), pipe_[1]), STATUS_OK);
  AParcel* sent = request.release();
  ndk::ScopedAParcel reply;
  ASSERT_EQ(AIBinder_transact(binder.get(), FIRST_CALL_TRANSACTION, &sent, reply.getR(), 0),
            STATUS_OK);
  char byte = 0;
  // The call has returned, so the byte is already in the pipe. If the handler had not written it,
  // this read would block.
  ASSERT_EQ(read(pipe_[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  ndk::ScopedFileDescriptor back;
  ASSERT_EQ(AParcel_readParcelFileDescriptor(reply.get(), back.getR()), STATUS_OK);
  EXPECT_TRUE(sameFile(back.get(), pipe_[1]));

  // A proxy hands the request on with its descriptor (the transport passes it to the peer).
  ndk::SpAIBinder proxy(FakeChannel::createProxy("test.platform.ITest"));
  // A proxy needs a class before a transaction can be prepared on it. The descriptor passed to
  // createProxy equals that of testClass(), so the association succeeds.
  ASSERT_TRUE(AIBinder_associateClass(proxy.get(), testClass()));
  bool sentToPeer = false;
  FakeChannel::of(proxy.get())->onTransact = [&](transaction_code_t, AParcel* in, AParcel*,
                                                 binder_flags_t) {
    // Counts on the copy that the channel made for the peer, so it also shows that the descriptor
    // survived that copy.
    sentToPeer = AParcelHost_getFileDescriptorCount(in) == 1;
    return STATUS_OK;
  };
  ASSERT_EQ(AIBinder_prepareTransaction(proxy.get(), request.getR()), STATUS_OK);
  ASSERT_EQ(AParcel_writeParcelFileDescriptor(request.get(), pipe_[1]), STATUS_OK);
  sent = request.release();
  ndk::ScopedAParcel none;
  EXPECT_EQ(AIBinder_transact(proxy.get(), FIRST_CALL_TRANSACTION, &sent, none.getR(), 0),
            STATUS_OK);
  EXPECT_TRUE(sentToPeer);
}

TEST_F(ParcelDescriptors, MoreThanOneTransactionMayCarryAreRefused) {
  Counters counters;
  ndk::SpAIBinder binder = newBinder(&counters);
  // Tries the limit itself, which must pass, and one more, which must not.
  for (size_t count : {size_t{ABINDER_HOST_MAX_FDS_PER_TRANSACTION},
                       size_t{ABINDER_HOST_MAX_FDS_PER_TRANSACTION + 1}}) {
    ndk::ScopedAParcel request;
    ASSERT_EQ(AIBinder_prepareTransaction(binder.get(), request.getR()), STATUS_OK);
    for (size_t i = 0; i < count; ++i) {
      // The same pipe end each time, but every write duplicates it, so the process holds up to
      // `count` more descriptors until the parcel is gone.
      ASSERT_EQ(AParcel_writeParcelFileDescriptor(request.get(), pipe_[0]), STATUS_OK);
    }
    AParcel* sent = request.release();
    ndk::ScopedAParcel reply;
    // The request is consumed on refusal too: if its duplicates stayed open, the count in TearDown
    // would show them.
    EXPECT_EQ(AIBinder_transact(binder.get(), FIRST_CALL_TRANSACTION, &sent, reply.getR(), 0),
              count <= ABINDER_HOST_MAX_FDS_PER_TRANSACTION ? STATUS_OK : STATUS_FDS_NOT_ALLOWED)
        << count;
  }
}

// ---- diagnostics ---------------------------------------------------------------------------

TEST(HostLog, RefusalsAndFailedLookupsSayWhyOnlyWhenSwitchedOn) {
  static Counters counters;
  static ndk::SpAIBinder binder = newBinder(&counters);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(AServiceManager_addService(binder.get(), "bad name"), EX_ILLEGAL_ARGUMENT);
  EXPECT_EQ(AServiceManager_checkService("test.platform.INowhere/default"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // Set after the same two calls have already run silently, so the switch has to take effect on
  // the next call and cannot be remembered from the first use.
  ASSERT_EQ(setenv("BINDER_HOST_LOG", "1", 1), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(AServiceManager_addService(binder.get(), "bad name"), EX_ILLEGAL_ARGUMENT);
  EXPECT_EQ(AServiceManager_checkService("test.platform.INowhere/default"), nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Switched off before the comparison, so later tests stay quiet whatever its outcome.
  unsetenv("BINDER_HOST_LOG");
  const std::string prefix = "binder-host[" + std::to_string(getpid()) + "]: ";
  // Compares the whole output: one line for each failed call, in call order, and nothing else.
  EXPECT_EQ(log,
            prefix +
                "publish 'bad name' refused: EX_ILLEGAL_ARGUMENT: not a valid instance name (1 to "
                "127 of A-Z a-z 0-9 _ - . /)\n" +
                prefix + "lookup 'test.platform.INowhere/default' found nothing: no socket in " +
                getenv("BINDER_HOST_DIR") + "\n");
}

}  // namespace

// What a tool prints when a publish is refused or a lookup finds nothing: the exception by name
// and the reason, naming the directory, with no BINDER_HOST_LOG needed.
TEST(HostLog, EveryRefusalAndFailedLookupSaysWhyToTheCaller) {
  // Static because the publish at the end of the test succeeds and is not withdrawn.
  static Counters counters;
  static ndk::SpAIBinder binder = newBinder(&counters);
  // Copied into a string, as the setenv calls below may invalidate the pointer that getenv
  // returns.
  const std::string usable = getenv("BINDER_HOST_DIR");
  const std::string open = usable + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);  // as a plain mkdir leaves it
  // Two missing levels, so that creating the last one fails. Publishing tries to create the
  // directory and a lookup does not, hence the two different messages in the table.
  const std::string missing = usable + "/no/such";
  const std::string name = "test.platform.IWhy/default";
  // An unsafe directory may be another user's trap: the line says what to do.
  const std::string kAdvice =
      "; remove it, or set BINDER_HOST_DIR to a directory of your own (mode 0700)";
  struct Case {
    std::string dir;
    std::string instance;
    binder_exception_t refusal;
    // Begins with the name of the exception, which the lookup text lacks: checkService returns
    // only a null pointer, with no exception to name.
    std::string publishError;  // of the refused publish
    std::string lookupError;   // of a lookup in the same place
  } const cases[] = {
      {open, name, EX_SECURITY,
       "EX_SECURITY: socket directory " + open + " is open to group or others (chmod 700 it)" +
           kAdvice,
       "socket directory " + open + " is open to group or others (chmod 700 it)" + kAdvice},
      {"relative/dir", name, EX_SECURITY, "EX_SECURITY: BINDER_HOST_DIR is not an absolute path",
       "BINDER_HOST_DIR is not an absolute path"},
      {missing, name, EX_SECURITY,
       "EX_SECURITY: socket directory " + missing + " does not exist and cannot be created",
       "socket directory " + missing + " does not exist"},
      {usable, "bad name", EX_ILLEGAL_ARGUMENT,
       "EX_ILLEGAL_ARGUMENT: not a valid instance name (1 to 127 of A-Z a-z 0-9 _ - . /)",
       "not a valid instance name (1 to 127 of A-Z a-z 0-9 _ - . /)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir + " " + c.instance);
    // The directory changes between calls in one process, so it has to be looked up anew for each
    // call.
    ASSERT_EQ(setenv("BINDER_HOST_DIR", c.dir.c_str(), 1), 0);
    EXPECT_EQ(AServiceManager_addService(binder.get(), c.instance.c_str()), c.refusal);
    // Has to be read before the lookup below, whose own reason replaces it.
    EXPECT_EQ(ABinderHost_lastServiceError(), c.publishError);
    EXPECT_EQ(AServiceManager_checkService(c.instance.c_str()), nullptr);
    EXPECT_EQ(ABinderHost_lastServiceError(), c.lookupError);
    // An unusable directory is still reported by its path; only the relative one gives an empty
    // string.
    EXPECT_EQ(ABinderHost_socketDirectory(), c.dir == "relative/dir" ? "" : c.dir);
  }
  // Puts the shared directory back, for the publish below and for the other tests in this binary.
  ASSERT_EQ(setenv("BINDER_HOST_DIR", usable.c_str(), 1), 0);
  EXPECT_EQ(AServiceManager_addService(binder.get(), name.c_str()), EX_NONE);
  // Both sides are C strings here, so EXPECT_EQ would compare addresses; in the loop the
  // std::string on one side makes it compare text.
  EXPECT_STREQ(ABinderHost_lastServiceError(), "") << "a success leaves no error behind";
  // Works only on an empty directory, which this one is as long as the refused publish put no
  // socket in it.
  rmdir(open.c_str());
}
