// Record RequestCellDb of package vendor.tavlo.hardware.zeld: fields in wire order, read and
// written in the record envelope (int32 size, then the fields). Its records nest four levels
// deep: RequestCellDb, CellPair, CurrentCell and NeighborCell, SsbInfo.
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/CellPair.h>
#include <aidl/vendor/tavlo/hardware/zeld/WifiScanResult.h>

#include <cstdint>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class RequestCellDb {
 public:
  int32_t value1 = 0;
  int32_t value2 = 0;
  ::aidl::android::hardware::gnss::GnssLocation gnssLocation;
  std::vector<WifiScanResult> wifiScanResults;
  std::vector<CellPair> cellPairs;

  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const RequestCellDb& other) const;
  bool operator<(const RequestCellDb& other) const;
  bool operator!=(const RequestCellDb& other) const { return !(*this == other); }
  bool operator>(const RequestCellDb& other) const { return other < *this; }
  bool operator<=(const RequestCellDb& other) const { return !(other < *this); }
  bool operator>=(const RequestCellDb& other) const { return !(*this < other); }
  // "RequestCellDb{field: value, ...}"
  std::string toString() const;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
