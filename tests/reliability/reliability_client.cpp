// Helper program: a client of the reliability daemon.
//
//   reliability_client victim <instance>
//       Hands the daemon a callback to hold, prints "ready", then makes calls from two threads
//       (two-way, oneway, and two-way calls that the daemon answers through a callback) until it
//       is killed.
//   reliability_client load <instance> <threads> <iterations>
//       Each thread takes a sink of its own and, per iteration, makes a two-way call, sends the
//       sink its sequence number oneway, and every fourth time a call that the daemon answers
//       through a callback. At the end each sink must have received every number, in order.
//       Prints "done" and exits with 0; on the first failure says what on stderr and exits
//       with 3.
#include <android/binder_ibinder.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "reliability_service.h"

using namespace reliability_test;
using transport_test::call;
using transport_test::callbackClass;
using transport_test::LocalObject;
using transport_test::makeBinder;
using transport_test::serviceClass;
using transport_test::tokenClass;

namespace {

class Callback : public LocalObject {
 public:
  binder_status_t onTransact(AIBinder*, transaction_code_t code, const AParcel* in,
                             AParcel* out) override {
    if (code != kOnCall) return STATUS_UNKNOWN_TRANSACTION;
    int32_t value = 0;
    if (binder_status_t s = AParcel_readInt32(in, &value); s != STATUS_OK) return s;
    return AParcel_writeInt32(out, value + 1);
  }
};

[[noreturn]] void fail(const char* what, binder_status_t status) {
  std::fprintf(stderr, "%s failed: %d\n", what, status);
  std::exit(3);
}

int32_t echo(AIBinder* service, int32_t value) {
  ndk::ScopedAParcel reply;
  binder_status_t s = call(
      service, serviceClass(), kEcho, [&](AParcel* p) { return AParcel_writeInt32(p, value); },
      &reply);
  int32_t answer = 0;
  if (s == STATUS_OK) s = AParcel_readInt32(reply.get(), &answer);
  if (s != STATUS_OK) fail("echo", s);
  return answer;
}

int32_t callBack(AIBinder* service, AIBinder* callback, int32_t value) {
  ndk::ScopedAParcel reply;
  binder_status_t s = call(
      service, serviceClass(), kCallBack,
      [&](AParcel* p) {
        binder_status_t w = AParcel_writeStrongBinder(p, callback);
        return w != STATUS_OK ? w : AParcel_writeInt32(p, value);
      },
      &reply);
  int32_t answer = 0;
  if (s == STATUS_OK) s = AParcel_readInt32(reply.get(), &answer);
  if (s != STATUS_OK) fail("callback", s);
  return answer;
}

void record(AIBinder* sink, int32_t sequence) {
  ndk::ScopedAParcel reply;
  const binder_status_t s = call(
      sink, tokenClass(), kRecord, [&](AParcel* p) { return AParcel_writeInt32(p, sequence); },
      &reply, FLAG_ONEWAY);
  if (s != STATUS_OK) fail("oneway record", s);
}

ndk::SpAIBinder newSink(AIBinder* service) {
  ndk::ScopedAParcel reply;
  ndk::SpAIBinder sink;
  binder_status_t s = call(service, serviceClass(), kNewSink, nullptr, &reply);
  if (s == STATUS_OK) s = AParcel_readStrongBinder(reply.get(), sink.getR());
  if (s != STATUS_OK || sink.get() == nullptr) fail("new sink", s);
  return sink;
}

[[noreturn]] void runVictim(AIBinder* service) {
  const ndk::SpAIBinder callback = makeBinder(callbackClass(), std::make_unique<Callback>());
  ndk::ScopedAParcel reply;
  const binder_status_t s = call(
      service, serviceClass(), kHoldCallback,
      [&](AParcel* p) { return AParcel_writeStrongBinder(p, callback.get()); }, &reply);
  if (s != STATUS_OK) fail("hold callback", s);
  const ndk::SpAIBinder sink = newSink(service);
  std::printf("ready\n");
  std::fflush(stdout);
  std::thread calls([&] {
    for (int32_t i = 0;; ++i) {
      echo(service, i);
      record(sink.get(), i);
    }
  });
  for (int32_t i = 0;; ++i) callBack(service, callback.get(), i);
}

void runLoad(AIBinder* service, int threads, int32_t iterations) {
  const ndk::SpAIBinder callback = makeBinder(callbackClass(), std::make_unique<Callback>());
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      const ndk::SpAIBinder sink = newSink(service);
      for (int32_t i = 0; i < iterations; ++i) {
        if (echo(service, i) != i) fail("echo's answer", STATUS_BAD_VALUE);
        record(sink.get(), i);
        if (i % 4 == 0 && callBack(service, callback.get(), i) != i + 1) {
          fail("callback's answer", STATUS_BAD_VALUE);
        }
      }
      ndk::ScopedAParcel reply;
      binder_status_t s = call(
          sink.get(), tokenClass(), kAwait,
          [&](AParcel* p) { return AParcel_writeInt32(p, iterations); }, &reply);
      int32_t received = 0;
      int32_t out_of_order = 0;
      if (s == STATUS_OK) s = AParcel_readInt32(reply.get(), &received);
      if (s == STATUS_OK) s = AParcel_readInt32(reply.get(), &out_of_order);
      if (s != STATUS_OK) fail("await", s);
      if (received != iterations || out_of_order != 0) {
        std::fprintf(stderr, "sink received %d of %d oneway calls, %d out of order\n", received,
                     iterations, out_of_order);
        std::exit(3);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
}

}  // namespace

int main(int argc, char** argv) {
  const bool victim = argc == 3 && std::strcmp(argv[1], "victim") == 0;
  const bool load = argc == 5 && std::strcmp(argv[1], "load") == 0;
  if (!victim && !load) {
    std::fprintf(stderr, "usage: %s victim <instance> | load <instance> <threads> <iterations>\n",
                 argv[0]);
    return 2;
  }
  const ndk::SpAIBinder service = transport_test::waitForService(argv[2]);
  if (service.get() == nullptr) fail("lookup", STATUS_NAME_NOT_FOUND);
  if (victim) runVictim(service.get());
  runLoad(service.get(), std::atoi(argv[3]), std::atoi(argv[4]));
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
