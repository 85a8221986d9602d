// zeldctl dump: the daemon's own account of its state, as `dumpsys` shows a device service's.
#include "commands.h"

#include <android/binder_ibinder.h>

#include <sys/mman.h>
#include <unistd.h>

#include <iostream>

namespace zeldctl {

binder_status_t dumpOf(const ndk::SpAIBinder& object, const std::vector<std::string>& arguments,
                       std::string* text) {
  // The daemon writes into a file of ours before it answers: a memory file holds any length,
  // where a pipe nobody reads yet would fill.
  const int fd = ::memfd_create("zeldctl-dump", MFD_CLOEXEC);
  if (fd < 0) fail(kExitFailed, "cannot make a file for the dump");
  std::vector<const char*> args;
  for (const std::string& argument : arguments) args.push_back(argument.c_str());
  const binder_status_t status =
      AIBinder_dump(object.get(), fd, args.data(), static_cast<uint32_t>(args.size()));
  text->clear();
  char buffer[4096];
  ssize_t n = 0;
  ::lseek(fd, 0, SEEK_SET);
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text->append(buffer, static_cast<size_t>(n));
  ::close(fd);
  if (status == STATUS_FDS_NOT_ALLOWED) {
    fail(kExitFailed,
         "the dump failed: it hands the daemon a file, and this connection carries none (over "
         "--rpc, only a unix: socket whose server accepts files carries one)");
  }
  return status;
}

int runDump(const Options& options, const std::vector<std::string>& arguments) {
  const catalog::Interface* served = singleInterface(options);
  const ndk::SpAIBinder object =
      served != nullptr ? objectFor(*served, options) : rootBinder(options);
  std::string text;
  const binder_status_t status = dumpOf(object, arguments, &text);
  if (status != STATUS_OK) fail(kExitFailed, "the dump failed: " + statusName(status));
  if (options.json) {
    printJson({{"dump", text}});
  } else {
    std::cout << text;
  }
  return 0;
}

}  // namespace zeldctl
