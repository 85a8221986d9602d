// Recording implementations of the fence and batching interfaces: every call is recorded as text
// ("name(arg, arg)") and answered with the status and result the test chooses (see CallLog).
#pragma once

#include "recording_impls.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>

#include <functional>
#include <memory>
#include <mutex>

namespace zeld_test {

class RecordingZeldGeofenceInterface : public zeld::BnZeldGeofenceInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IZeldGeofenceCallback> callback;

  ndk::ScopedAStatus addGeofences(const std::vector<zeld::IZeldGeofenceInterface::GeofenceRequest>&
                                      in_geofenceRequest) override;
  ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<zeld::IZeldGeofenceInterface::GeofencePolygonRequest>&
          in_geofencePolygonRequest) override;
  ndk::ScopedAStatus getCurrentLocation() override;
  ndk::ScopedAStatus getGeofenceSize() override;
  ndk::ScopedAStatus getGeofenceStatus(int32_t in_int, int32_t* _aidl_return) override;
  ndk::ScopedAStatus pauseGeofence(int32_t in_int) override;
  ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& in_int) override;
  ndk::ScopedAStatus resumeGeofence(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus setGeofenceCallback(
      const std::shared_ptr<zeld::IZeldGeofenceCallback>& in_iZeldGeofenceCallback) override;
};

class RecordingZeldGeofenceCallback : public zeld::BnZeldGeofenceCallback, public CallLog {
 public:
  ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<zeld::IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<zeld::IZeldGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ndk::ScopedAStatus gnssGeofencePauseCb(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus gnssGeofenceResumeCb(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus gnssGeofenceStatusCb(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ndk::ScopedAStatus gnssGeofenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) override;
  ndk::ScopedAStatus onGetCurrentLocationCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int64_t in_long3, int64_t in_long4) override;
  ndk::ScopedAStatus onGetGeofenceSizeCb(const zeld::ZdGeofenceSize& in_zdGeofenceSize) override;
  ndk::ScopedAStatus onGpsIntervalChangeCb(const zeld::GpsConfig& in_gpsConfig) override;
  ndk::ScopedAStatus setGeofenceChrDataCallback(int32_t in_int1, int32_t in_int2,
                                                const std::string& in_string3) override;
};

class RecordingGeofenceInterface : public zeld::BnGeofenceInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IGeofenceCallback> callback;

  ndk::ScopedAStatus addGeofences(
      const std::vector<zeld::IGeofenceInterface::GeofenceRequest>& in_geofenceRequest) override;
  ndk::ScopedAStatus addPolygonGeofences(
      const std::vector<zeld::IGeofenceInterface::GeofencePolygonRequest>&
          in_geofencePolygonRequest) override;
  ndk::ScopedAStatus getGeofenceStatus(int32_t in_int, int32_t* _aidl_return) override;
  ndk::ScopedAStatus removeGeofences(const std::vector<int32_t>& in_int) override;
  ndk::ScopedAStatus setGeofenceCallback(
      const std::shared_ptr<zeld::IGeofenceCallback>& in_iGeofenceCallback) override;
};

class RecordingGeofenceCallback : public zeld::BnGeofenceCallback, public CallLog {
 public:
  ndk::ScopedAStatus geofenceAddResultCb(
      const std::vector<zeld::IGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
  ndk::ScopedAStatus geofenceRemoveResultCb(
      const std::vector<zeld::IGeofenceCallback::GeofenceResult>& in_geofenceResult) override;
};

class RecordingCellFenceInterface : public zeld::BnCellFenceInterface, public CallLog {
 public:
  RegisteredCallback<zeld::ICellFenceCallback> callback;

  ndk::ScopedAStatus addCellFence(
      int32_t in_int1, const std::vector<zeld::CellFenceAddData>& in_cellFenceAddData2) override;
  ndk::ScopedAStatus cellTrajectorySwitch(
      zeld::ICellFenceInterface::CellFenceSwitchStatus in_cellFenceSwitchStatus,
      bool* _aidl_return) override;
  ndk::ScopedAStatus getCellfenceSize() override;
  ndk::ScopedAStatus injectGnssFenceResult(
      const std::vector<zeld::CellFenceStatus>& in_cellFenceStatus, bool* _aidl_return) override;
  ndk::ScopedAStatus operCellFence(int32_t in_int1,
                                   const zeld::CellFenceDownData& in_cellFenceDownData2) override;
  ndk::ScopedAStatus registerCellFenceCallback(
      const std::shared_ptr<zeld::ICellFenceCallback>& in_iCellFenceCallback) override;
  ndk::ScopedAStatus requestTrajectory(bool* _aidl_return) override;
};

class RecordingCellFenceCallback : public zeld::BnCellFenceCallback, public CallLog {
 public:
  ndk::ScopedAStatus onCellFenceChanged(
      const std::vector<zeld::CellFenceStatus>& in_cellFenceStatus) override;
  ndk::ScopedAStatus onCellTrajectoryChanged(
      const std::vector<zeld::CellTrajectoryData>& in_cellTrajectoryData) override;
  ndk::ScopedAStatus onCellfenceAdd(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus onCellfenceOper(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus onGetCellfenceSizeCb(const zeld::ZdCellfenceSize& in_zdCellfenceSize) override;
};

class RecordingWififenceInterface : public zeld::BnWififenceInterface, public CallLog {
 public:
  RegisteredCallback<zeld::IWififenceCallback> callback;

  ndk::ScopedAStatus addWifiFence(int32_t in_int1,
                                  const std::vector<zeld::IWififenceInterface::WifiFenceRequest>&
                                      in_wifiFenceRequest2) override;
  ndk::ScopedAStatus getWififenceSize() override;
  ndk::ScopedAStatus getWififenceState(int32_t in_int, int32_t* _aidl_return) override;
  ndk::ScopedAStatus pauseWififence(int32_t in_int1, const std::vector<int32_t>& in_int2) override;
  ndk::ScopedAStatus removeWififences(int32_t in_int1,
                                      const std::vector<int32_t>& in_int2) override;
  ndk::ScopedAStatus resumeWififence(int32_t in_int1, const std::vector<int32_t>& in_int2) override;
  ndk::ScopedAStatus setWififenceCallback(
      const std::shared_ptr<zeld::IWififenceCallback>& in_iWififenceCallback) override;
};

class RecordingWififenceCallback : public zeld::BnWififenceCallback, public CallLog {
 public:
  ndk::ScopedAStatus onGetWififenceSizeCb(const zeld::ZdWififenceSize& in_zdWififenceSize) override;
  ndk::ScopedAStatus onWififenceAddCb(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus onWififencePauseCb(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus onWififenceRemoveCb(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus onWififenceResumeCb(int32_t in_int1, int32_t in_int2) override;
  ndk::ScopedAStatus onWififenceStatusCb(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ndk::ScopedAStatus onWififenceTransitionCb(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2,
      int32_t in_int3, int64_t in_long4) override;
  ndk::ScopedAStatus onWifiFenceSimilarityRpt(
      const std::vector<zeld::WifiSimilarity>& in_wifiSimilarity) override;
};

class RecordingGnssBatchingInterface : public zeld::BnGnssBatchingInterface, public CallLog {
 public:
  ndk::ScopedAStatus getBatchedLocation(int32_t in_int) override;
  ndk::ScopedAStatus injectLocation(
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation,
      bool* _aidl_return) override;
  ndk::ScopedAStatus sendGnssStatus(int32_t in_int) override;
  ndk::ScopedAStatus startBatching(
      int32_t in_int1, const zeld::IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
      bool* _aidl_return) override;
  ndk::ScopedAStatus stopBatching(int32_t in_int, bool* _aidl_return) override;
  ndk::ScopedAStatus updateBatchingOptions(
      int32_t in_int1, const zeld::IGnssBatchingInterface::FlpBatchOpts& in_flpBatchOpts2,
      bool* _aidl_return) override;
};

class RecordingFlpLocationBatchingInterface : public zeld::BnFlpLocationBatchingInterface,
                                              public CallLog {
 public:
  RegisteredCallback<zeld::IFlpLocationBatchingCallback> callback;

  ndk::ScopedAStatus cleanup() override;
  ndk::ScopedAStatus flush() override;
  ndk::ScopedAStatus getBatchSize(char16_t* _aidl_return) override;
  ndk::ScopedAStatus init(
      const std::shared_ptr<zeld::IFlpLocationBatchingCallback>& in_iFlpLocationBatchingCallback,
      bool* _aidl_return) override;
  ndk::ScopedAStatus start(const zeld::IFlpLocationBatchingInterface::FlpOptions& in_flpOptions,
                           bool* _aidl_return) override;
  ndk::ScopedAStatus stop(bool* _aidl_return) override;
};

class RecordingFlpLocationBatchingCallback : public zeld::BnFlpLocationBatchingCallback,
                                             public CallLog {
 public:
  ndk::ScopedAStatus flpLocationBatchCb(
      const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) override;
};

class RecordingCellBatchingInterface : public zeld::BnCellBatchingInterface, public CallLog {
 public:
  RegisteredCallback<zeld::ICellBatchingCallback> callback;

  ndk::ScopedAStatus cellBatchingSwitch(const zeld::CellBatchingRequest& in_cellBatchingRequest,
                                        bool* _aidl_return) override;
  ndk::ScopedAStatus flushCellBatching(bool* _aidl_return) override;
  ndk::ScopedAStatus registerCellBatchingCallback(
      const std::shared_ptr<zeld::ICellBatchingCallback>& in_iCellBatchingCallback) override;
};

class RecordingCellBatchingCallback : public zeld::BnCellBatchingCallback, public CallLog {
 public:
  ndk::ScopedAStatus onCellBatchingChanged(
      const std::vector<zeld::CellTrajectoryData>& in_cellTrajectoryData) override;
};

}  // namespace zeld_test
