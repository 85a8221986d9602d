// Writes a starting corpus for the package's fuzzers, from the catalog's tables: for every
// method the request its proxy sends with default arguments (dispatch fuzzer) and an ok reply
// with a default result (proxy-reply fuzzer), and for every record its default encoding
// (record fuzzer). Inputs are in the fuzzers' form (fuzz_inputs.h).
//
//   zeld_fuzz_seeds <directory>    writes <directory>/<fuzzer>/<name>
#include "fake_remote_binder.h"
#include "fuzz_inputs.h"
#include "rpc/rpc_wire.h"

#include <zeld/catalog.h>

#include <android/binder_auto_utils.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace catalog = aidl::vendor::tavlo::hardware::zeld::catalog;
namespace fs = std::filesystem;

void writeSeed(const fs::path& dir, const std::string& name, std::vector<uint8_t> selector,
               const std::vector<uint8_t>& bytes) {
  fs::create_directories(dir);
  selector.insert(selector.end(), bytes.begin(), bytes.end());
  std::ofstream(dir / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(selector.data()),
             static_cast<std::streamsize>(selector.size()));
}

// The request the proxy sends for `method` with default arguments, after the interface token.
std::vector<uint8_t> defaultRequest(const catalog::Interface& interface,
                                    const catalog::Method& method) {
  const ndk::SpAIBinder peer(binder_test::FakeChannel::createProxy(interface.descriptor));
  binder_test::FakeChannel* fake = binder_test::FakeChannel::of(peer.get());
  std::vector<uint8_t> request;
  fake->onTransact = [&](transaction_code_t, AParcel* in, AParcel* reply, binder_flags_t) {
    request = zeld_fuzz::bytesOf(in);
    const ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
    return AParcel_writeStatusHeader(reply, ok.get());
  };
  (void)method.callThroughProxy(peer.get());
  ndk::ScopedAParcel token;
  if (AIBinder_prepareTransaction(peer.get(), token.getR()) != STATUS_OK) return {};
  const size_t tokenSize = static_cast<size_t>(AParcel_getDataSize(token.get()));
  return request.size() > tokenSize
             ? std::vector<uint8_t>(request.begin() + static_cast<ptrdiff_t>(tokenSize),
                                    request.end())
             : std::vector<uint8_t>();
}

// An ok reply carrying the default result, if the method has one.
std::vector<uint8_t> defaultReply(const catalog::Method& method) {
  const ndk::ScopedAParcel reply(AParcel_create());
  const ndk::ScopedAStatus ok = ndk::ScopedAStatus::ok();
  AParcel_writeStatusHeader(reply.get(), ok.get());
  if (method.result != nullptr)
    method.result->write(reply.get(), catalog::defaultValue(*method.result));
  return zeld_fuzz::bytesOf(reply.get());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  const auto& interfaces = catalog::interfaces();
  size_t seeds = 0;
  for (size_t i = 0; i < interfaces.size(); ++i) {
    const catalog::Interface& interface = interfaces[i];
    for (size_t m = 0; m < interface.methods.size(); ++m) {
      const catalog::Method& method = interface.methods[m];
      const std::string name = interface.name + "." + method.name;
      writeSeed(out / "zeld_dispatch_fuzzer", name,
                {static_cast<uint8_t>(i), static_cast<uint8_t>(method.code)},
                defaultRequest(interface, method));
      writeSeed(out / "zeld_proxy_reply_fuzzer", name,
                {static_cast<uint8_t>(i), static_cast<uint8_t>(m)}, defaultReply(method));
      seeds += 2;
    }
  }
  const auto& records = catalog::records();
  for (size_t r = 0; r < records.size(); ++r) {
    const ndk::ScopedAParcel parcel(AParcel_create());
    records[r]->write(parcel.get(), catalog::defaultValue(*records[r]));
    writeSeed(out / "zeld_record_fuzzer", records[r]->name, {static_cast<uint8_t>(r)},
              zeld_fuzz::bytesOf(parcel.get()));
    ++seeds;
  }
  // RPC binder command streams: one of each command, and all three in a row.
  {
    namespace rpc = binder_rpc;
    rpc::Transaction call;
    call.address = rpc::makeAddress(true, 0);
    call.code = 1;
    call.parcel = {0x05, 0, 0, 0, 'h', 0, 'i', 0, 0, 0, 0, 0};
    rpc::Transaction withFd = call;
    withFd.parcel = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    withFd.fdOffsets = {8};
    rpc::Reply reply;
    reply.parcel = {0x2a, 0, 0, 0};
    const std::vector<uint8_t> decStrong = rpc::encodeDecStrong({rpc::makeAddress(false, 0), 1});
    std::vector<uint8_t> all = rpc::encodeTransaction(call);
    for (const auto& more : {rpc::encodeReply(reply), decStrong}) {
      all.insert(all.end(), more.begin(), more.end());
    }
    const std::pair<const char*, std::vector<uint8_t>> streams[] = {
        {"transaction", rpc::encodeTransaction(call)},
        {"transaction-with-fd", rpc::encodeTransaction(withFd)},
        {"reply", rpc::encodeReply(reply)},
        {"dec-strong", decStrong},
        {"all", all},
        {"connection-header", rpc::encodeConnectionHeader({})},
    };
    for (const auto& [name, bytes] : streams) {
      writeSeed(out / "zeld_rpc_fuzzer", name, {}, bytes);
      ++seeds;
    }
  }
  std::printf("%zu seeds for %zu interfaces and %zu records\n", seeds, interfaces.size(),
              records.size());
  return 0;
}
