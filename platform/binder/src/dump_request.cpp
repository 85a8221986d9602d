// The request of a dump across processes (AIBinder_dump on a proxy): what a proxy of either
// transport writes and the local binder's side reads (parcel_internal.h, writeDumpRequest).

#include "parcel_internal.h"

#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace binder_host {

binder_status_t writeDumpRequest(AParcel* parcel, int fd, const char** args, uint32_t numArgs) {
  if (numArgs > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
    return STATUS_BAD_VALUE;
  }
  if (binder_status_t status = parcel->writeDescriptor(fd); status != STATUS_OK) return status;
  const int32_t count = static_cast<int32_t>(numArgs);
  if (binder_status_t status = parcel->writeBytes(&count, sizeof count); status != STATUS_OK) {
    return status;
  }
  for (uint32_t i = 0; i < numArgs; ++i) {
    if (args[i] == nullptr) return STATUS_UNEXPECTED_NULL;
    if (binder_status_t status = writeString16(parcel, args[i], std::strlen(args[i]));
        status != STATUS_OK) {
      return status;
    }
  }
  return STATUS_OK;
}

binder_status_t readDumpRequest(const AParcel* parcel, binder_base::UniqueFd* fd,
                                std::vector<std::string>* args) {
  if (binder_status_t status = parcel->readDescriptor(fd); status != STATUS_OK) return status;
  int32_t count = 0;
  if (binder_status_t status = parcel->readBytes(&count, sizeof count); status != STATUS_OK) {
    return status;
  }
  // Every string takes at least its 4-byte length: a count beyond that is a lie.
  if (count < 0 || static_cast<size_t>(count) > parcel->bytesLeft() / 4) return STATUS_BAD_VALUE;
  args->clear();
  args->reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    std::string arg;
    bool isNull = false;
    if (binder_status_t status = readString16(parcel, &arg, &isNull); status != STATUS_OK) {
      return status;
    }
    if (isNull) return STATUS_BAD_VALUE;
    args->push_back(std::move(arg));
  }
  return STATUS_OK;
}

}  // namespace binder_host
