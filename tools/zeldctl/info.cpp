// zeldctl info: which of the daemon's interfaces answer, with their version and hash.
#include "commands.h"

#include <android/binder_ibinder.h>
#include <android/binder_stability.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace zeldctl {
namespace {

// Asks an object its version and hash with the two meta transactions.
bool askIdentity(AIBinder* binder, int32_t* version, std::string* hash) {
  auto ask = [&](transaction_code_t code, ndk::ScopedAParcel* reply) {
    ndk::ScopedAParcel request;
    if (AIBinder_prepareTransaction(binder, request.getR()) != STATUS_OK) return false;
    if (AIBinder_transact(binder, code, request.getR(), reply->getR(), FLAG_PRIVATE_VENDOR) !=
        STATUS_OK) {
      return false;
    }
    ndk::ScopedAStatus status;
    return AParcel_readStatusHeader(reply->get(), status.getR()) == STATUS_OK && status.isOk();
  };
  ndk::ScopedAParcel versionReply, hashReply;
  if (!ask(LAST_CALL_TRANSACTION, &versionReply) ||
      AParcel_readInt32(versionReply.get(), version) != STATUS_OK) {
    return false;
  }
  return ask(LAST_CALL_TRANSACTION - 1, &hashReply) &&
         readString(hashReply.get(), hash) == STATUS_OK;
}

}  // namespace

int runInfo(const Options& options, const std::vector<std::string>& only) {
  // The root and what it hands out, or the one object --service or --rpc reaches.
  std::vector<const catalog::Interface*> served;
  ndk::SpAIBinder root;
  const catalog::Interface* single = singleInterface(options);
  if (single == nullptr) {
    root = rootBinder(options);
    served.push_back(&interfaceNamed(kRootName));
    for (const catalog::Interface& i : catalog::interfaces()) {
      if (getterOf(i) != nullptr) served.push_back(&i);
    }
  } else {
    served.push_back(single);
  }
  if (!only.empty()) {
    std::vector<const catalog::Interface*> chosen;
    for (const std::string& name : only) {
      const catalog::Interface* i = &interfaceNamed(name);
      if (std::find(served.begin(), served.end(), i) == served.end()) {
        fail(kExitUsage,
             i->name + " is not served here: " +
                 (single == nullptr ? std::string("the root hands out only its feature interfaces")
                                    : singleName(options) + " serves " + served[0]->name));
      }
      chosen.push_back(i);
    }
    served = chosen;
  }
  Json rows = Json::array();
  bool allAnswer = true;
  for (const catalog::Interface* i : served) {
    std::string problem;
    const ndk::SpAIBinder object =
        single == nullptr ? objectOf(*i, root, &problem) : objectFor(*i, options);
    int32_t version = 0;
    std::string hash;
    const bool answers = object.get() != nullptr && askIdentity(object.get(), &version, &hash);
    allAnswer = allAnswer && answers;
    Json row{{"interface", i->name}, {"answers", answers}};
    if (answers) {
      row["version"] = version;
      row["hash"] = hash;
    } else {
      row["problem"] = problem.empty() ? "no answer to the version query" : problem;
    }
    rows.push_back(row);
  }
  if (options.json) {
    printJson({{"package", "vendor.tavlo.hardware.zeld"},
               {"version", catalog::packageVersion()},
               {"hash", catalog::packageHash()},
               {"interfaces", rows}});
  } else {
    std::cout << "package vendor.tavlo.hardware.zeld, library version " << catalog::packageVersion()
              << ", hash " << catalog::packageHash() << "\n";
    for (const Json& row : rows) {
      std::printf("  %-32s %s\n", row["interface"].get<std::string>().c_str(),
                  row["answers"].get<bool>()
                      ? ("version " + std::to_string(row["version"].get<int>()) + "  " +
                         row["hash"].get<std::string>())
                            .c_str()
                      : ("not answering: " + row["problem"].get<std::string>()).c_str());
    }
  }
  return allAnswer ? 0 : kExitFailed;
}

}  // namespace zeldctl
