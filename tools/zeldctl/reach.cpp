// What every command shares: names looked up in the catalog, and the daemon's objects reached.
#include "commands.h"

#include <android/binder_host.h>
#include <android/binder_manager.h>

#include <algorithm>
#include <cctype>
#include <iostream>

namespace zeldctl {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
// non-ASCII byte can be.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Edits (insert, delete, replace a letter) from `a` to `b`.
size_t editDistance(const std::string& a, const std::string& b) {
  // A single row serves for the whole table: after round i, row[j] is the distance from the first
  // i letters of `a` to the first j letters of `b`. For "lst" and "list" it goes 0 1 2 3 4, then 1
  // 0 1 2 3, then 2 1 1 1 2, then 3 2 2 2 1, so the answer is 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's row[j - 1], which the inner loop has already overwritten by the
    // time it needs it for a replacement.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before the assignment below, to become the diagonal of the next column.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

// Compares without regard to case but suggests the name as `names` spells it. The result carries
// its own leading space so it can be appended to a message; an empty result tells the callers to
// print their `zeldctl list` hint instead.
std::string didYouMean(const std::string& given, const std::vector<std::string>& names) {
  const std::string wanted = lowered(given);
  const std::string* best = nullptr;
  size_t bestDistance = 3;  // more than two letters off is no longer a slip
  for (const std::string& name : names) {
    const size_t distance = editDistance(wanted, lowered(name));
    // Strictly less, so a distance of 3 never qualifies and the earlier of two equally close names
    // is kept.
    if (distance < bestDistance) {
      best = &name;
      bestDistance = distance;
    }
  }
  return best != nullptr ? " (did you mean " + *best + "?)" : "";
}

// Ends in a dereference that relies on fail() not returning. The reference is to the catalog's own
// entry, which is why objectFor can compare interfaces by address.
const catalog::Interface& interfaceNamed(const std::string& name) {
  const catalog::Interface* i = catalog::findInterface(name);
  if (i == nullptr) {
    std::vector<std::string> names;
    for (const catalog::Interface& known : catalog::interfaces()) names.push_back(known.name);
    const std::string suggestion = didYouMean(name, names);
    fail(kExitUsage, "unknown interface \"" + name + "\"" +
                         (suggestion.empty() ? " (see `zeldctl list`)" : suggestion));
  }
  return *i;
}

// Accepts a method's name or its transaction code in decimal. The name is tried first, so a code
// is considered only when no method is called that.
const catalog::Method& methodNamed(const catalog::Interface& i, const std::string& name) {
  const catalog::Method* m = i.method(std::string_view(name));
  if (m == nullptr) {
    char* end = nullptr;
    const unsigned long code = std::strtoul(name.c_str(), &end, 10);
    // The whole text has to be a number: "7" looks up code 7, while "7x" stops before the end and
    // "" consumes nothing, so both stay unknown.
    if (end != name.c_str() && *end == '\0') m = i.method(static_cast<uint32_t>(code));
  }
  if (m == nullptr) {
    std::vector<std::string> names;
    for (const catalog::Method& known : i.methods) names.push_back(known.name);
    const std::string suggestion = didYouMean(name, names);
    fail(kExitUsage,
         i.name + " has no method \"" + name + "\"" +
             (suggestion.empty() ? " (see `zeldctl list " + i.name + "`)" : suggestion));
  }
  return *m;
}

// std::endl flushes, so a reader at the other end of a pipe gets each object as soon as it is
// printed.
void printJson(const Json& json) { std::cout << json.dump() << std::endl; }

// ---------------------------------------------------------------------------------------------
// Reaching the daemon

std::string noDaemon(const std::string& name) {
  // Call it straight after the lookup that failed, because the message quotes the library's last
  // service error.
  const std::string dir = ABinderHost_socketDirectory();
  return "no daemon publishes " + name + " in " +
         (dir.empty() ? "BINDER_HOST_DIR, which is not an absolute path" : dir) + ": " +
         ABinderHost_lastServiceError() +
         " (is zeldd running with the same BINDER_HOST_DIR? BINDER_HOST_LOG=1 shows the "
         "transport's diagnostics)";
}

// Does not return a null binder: an unreachable root, or an object that is not the root interface,
// ends the command through fail().
ndk::SpAIBinder rootBinder(const Options& options) {
  if (!options.rpc.empty()) {
    const RpcRoot& root = rpcRoot(options);
    if (root.interface->name != kRootName) {
      fail(kExitUsage,
           singleName(options) + " is an " + root.interface->name + ", not an " + kRootName);
    }
    return root.binder;
  }
  const std::string name =
      std::string(interfaceNamed(kRootName).descriptor) + "/" + options.instance;
  // With --wait this blocks until the name is registered; otherwise a missing service comes back
  // as null at once. The SpAIBinder takes over the reference either call returns.
  ndk::SpAIBinder binder(options.wait ? AServiceManager_waitForService(name.c_str())
                                      : AServiceManager_checkService(name.c_str()));
  if (binder.get() == nullptr) fail(kExitNoDaemon, noDaemon(name));
  // The name alone does not prove what was published under it, so the object must also associate
  // with the root interface before it is handed on.
  if (!interfaceNamed(kRootName).associate(binder.get())) {
    fail(kExitNoDaemon, name + " is not an " + kRootName);
  }
  return binder;
}

// The root method that hands out references to `target`.
const catalog::Method* getterOf(const catalog::Interface& target) {
  // A getter is recognised by its shape, not its name: no arguments, and a result that is the
  // target's own type entry, compared by pointer. The first match wins.
  for (const catalog::Method& m : interfaceNamed(kRootName).methods) {
    if (m.arguments.empty() && m.result == target.type) return &m;
  }
  return nullptr;
}

// The daemon's object of `target`: the root itself, or what its getter answers.
ndk::SpAIBinder objectOf(const catalog::Interface& target, const ndk::SpAIBinder& root,
                         std::string* problem) {
  // Failure is reported as an empty binder with the reason in `*problem`, which is left untouched
  // on success; callers test the binder, not the text.
  if (target.name == kRootName) return root;
  const catalog::Method* getter = getterOf(target);
  if (getter == nullptr) {
    *problem = target.name + " is not handed out by " + kRootName + "; only the root and its " +
               "feature interfaces can be called";
    return {};
  }
  catalog::Value result;
  ndk::ScopedAStatus status = getter->call(root.get(), {}, &result);
  if (!status.isOk()) {
    *problem = std::string(kRootName) + "." + getter->name + " failed: " + status.getDescription();
    return {};
  }
  // An ok status can still come with a null reference, so the binder is checked separately from
  // the status.
  if (result.binder.get() == nullptr || !target.associate(result.binder.get())) {
    *problem = std::string(kRootName) + "." + getter->name + " answered no " + target.name;
    return {};
  }
  return result.binder;
}

// ---------------------------------------------------------------------------------------------
// Reaching a published instance directly

const catalog::Interface* interfaceOfService(const std::string& name) {
  // Without a slash, find gives npos and substr keeps the whole name, so "a.b.IFoo" and
  // "a.b.IFoo/default" have the same head.
  const std::string head = name.substr(0, name.find('/'));
  const catalog::Interface* i = catalog::findInterface(head);
  // Only a full descriptor names the service's interface; a short name is zeldctl's shorthand.
  return i != nullptr && i->descriptor == head ? i : nullptr;
}

// Completes what --service was given to "descriptor/instance". With the instance option at
// "default", a catalog name "IFoo" becomes its full descriptor plus "/default", and "IFoo/two"
// keeps "two", since an instance after the slash wins over the option.
std::string serviceName(const Options& options) {
  const std::string& given = options.service;
  const size_t slash = given.find('/');
  const std::string head = given.substr(0, slash);
  const std::string instance =
      slash == std::string::npos ? options.instance : given.substr(slash + 1);
  const catalog::Interface* i = catalog::findInterface(head);
  // A name the catalog does not know is passed through, completed with the instance if it had no
  // slash, so that messages can still quote it.
  if (i == nullptr) return slash == std::string::npos ? given + "/" + instance : given;
  return i->descriptor + "/" + instance;
}

// Null means the command can go through the root to its features; otherwise the result is the one
// interface that can be reached. --rpc is looked at before --service. An RPC root of the root
// interface gives null, whereas --service naming the root gives the root interface itself.
const catalog::Interface* singleInterface(const Options& options) {
  if (!options.rpc.empty()) {
    const RpcRoot& root = rpcRoot(options);
    return root.interface->name == kRootName ? nullptr : root.interface;
  }
  if (options.service.empty()) return nullptr;
  const catalog::Interface* served = interfaceOfService(serviceName(options));
  if (served == nullptr) {
    fail(kExitUsage, serviceName(options) + " is not an instance of one of the package's " +
                         "interfaces (see `zeldctl services`)");
  }
  return served;
}

std::string singleName(const Options& options) {
  return options.rpc.empty() ? serviceName(options) : "the RPC root at " + options.rpc;
}

ndk::SpAIBinder objectFor(const catalog::Interface& target, const Options& options) {
  const catalog::Interface* served = singleInterface(options);
  if (served == nullptr) {
    std::string problem;
    // rootBinder has already ended the command if the root is out of reach, so a null object here
    // comes from objectOf, with `problem` filled in.
    ndk::SpAIBinder object = objectOf(target, rootBinder(options), &problem);
    if (object.get() == nullptr) fail(kExitNoDaemon, problem);
    return object;
  }
  if (served != &target) {
    fail(kExitUsage, singleName(options) + " serves " + served->name + ", not " + target.name);
  }
  // No associate call is needed here: rpcRoot found the interface by associating this very binder.
  if (!options.rpc.empty()) return rpcRoot(options).binder;
  const std::string name = serviceName(options);
  ndk::SpAIBinder binder(options.wait ? AServiceManager_waitForService(name.c_str())
                                      : AServiceManager_checkService(name.c_str()));
  if (binder.get() == nullptr) fail(kExitNoDaemon, noDaemon(name));
  if (!target.associate(binder.get())) fail(kExitNoDaemon, name + " is not an " + target.name);
  return binder;
}

}  // namespace zeldctl
