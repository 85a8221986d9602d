#include "fence_samples.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <cstdint>

namespace zeld_test {

namespace {

using ::aidl::android::hardware::gnss::GnssLocation;

constexpr int64_t kBeyondInt32 = (int64_t{1} << 40) + 3;

GnssLocation sampleFix(double latitude) {
  GnssLocation fix;
  fix.gnssLocationFlags = GnssLocation::HAS_LAT_LONG | GnssLocation::HAS_SPEED;
  fix.latitudeDegrees = latitude;
  fix.longitudeDegrees = -122.25;
  fix.speedMetersPerSec = 1.5;
  fix.timestampMillis = 1700000000123;
  fix.elapsedRealtime.timestampNs = kBeyondInt32;
  return fix;
}

zeld::CellTrajectoryData sampleTrajectory(int32_t id) {
  zeld::CellTrajectoryData data;
  data.value1 = id;
  data.value2 = -id;
  data.value3 = 0x7fffffff;
  data.value4 = 0x80;
  data.value7 = 0xFFFF;
  return data;
}

}  // namespace

void callEveryMethod(zeld::IZeldGeofenceCallback& callback) {
  zeld::IZeldGeofenceCallback::GeofenceResult added;
  added.value1 = 1;
  added.value2 = -1;
  zeld::ZdGeofenceSize size;
  size.value1 = 100;
  size.value4 = 4;
  zeld::GpsConfig config;
  config.value2 = 1000;
  (void)callback.geofenceAddResultCb({added, {}});
  (void)callback.geofenceRemoveResultCb({});
  (void)callback.gnssGeofencePauseCb(2, 0);
  (void)callback.gnssGeofenceResumeCb(3, 0);
  (void)callback.gnssGeofenceStatusCb(4, sampleFix(48.5));
  (void)callback.gnssGeofenceTransitionCb(5, sampleFix(-33.75), 2, kBeyondInt32);
  (void)callback.onGetCurrentLocationCb(6, sampleFix(0.125), kBeyondInt32, -kBeyondInt32);
  (void)callback.onGetGeofenceSizeCb(size);
  (void)callback.onGpsIntervalChangeCb(config);
  (void)callback.setGeofenceChrDataCallback(7, 8, "fence chr");
}

void callEveryMethod(zeld::IGeofenceCallback& callback) {
  zeld::IGeofenceCallback::GeofenceResult removed;
  removed.value1 = 9;
  (void)callback.geofenceAddResultCb({});
  (void)callback.geofenceRemoveResultCb({removed});
}

void callEveryMethod(zeld::ICellFenceCallback& callback) {
  zeld::CellFenceStatus status;
  status.value1 = 11;
  status.value2 = 0xABCD;
  zeld::ZdCellfenceSize size;
  size.value3 = 33;
  (void)callback.onCellFenceChanged({status});
  (void)callback.onCellTrajectoryChanged({sampleTrajectory(1), sampleTrajectory(2)});
  (void)callback.onCellfenceAdd(12, 0);
  (void)callback.onCellfenceOper(13, -1);
  (void)callback.onGetCellfenceSizeCb(size);
}

void callEveryMethod(zeld::IWififenceCallback& callback) {
  zeld::ZdWififenceSize size;
  size.value1 = 21;
  zeld::WifiSimilarity similarity;
  similarity.value1 = 22;
  similarity.value2 = 0.875;
  (void)callback.onGetWififenceSizeCb(size);
  (void)callback.onWififenceAddCb(23, 0);
  (void)callback.onWififencePauseCb(24, 0);
  (void)callback.onWififenceRemoveCb(25, 0);
  (void)callback.onWififenceResumeCb(26, 0);
  (void)callback.onWififenceStatusCb(27, sampleFix(51.5));
  (void)callback.onWififenceTransitionCb(28, sampleFix(-0.5), 1, kBeyondInt32);
  (void)callback.onWifiFenceSimilarityRpt({similarity, {}});
}

void callEveryMethod(zeld::IFlpLocationBatchingCallback& callback) {
  (void)callback.flpLocationBatchCb({sampleFix(10.0), sampleFix(10.5), GnssLocation{}});
}

void callEveryMethod(zeld::ICellBatchingCallback& callback) {
  (void)callback.onCellBatchingChanged({sampleTrajectory(31)});
}

}  // namespace zeld_test
