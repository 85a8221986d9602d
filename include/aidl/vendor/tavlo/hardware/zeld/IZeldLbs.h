// The IZeldLbs interface of package vendor.tavlo.hardware.zeld, version 2: the interface class,
// its proxy BpZeldLbs, its stub base BnZeldLbs and its default implementation.
#pragma once

#include <android/binder_auto_utils.h>
#include <android/binder_ibinder.h>
#include <android/binder_interface_utils.h>
#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <aidl/android/hardware/gnss/GnssLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/CorvaneStatus.h>
#include <aidl/vendor/tavlo/hardware/zeld/NlpLocation.h>
#include <aidl/vendor/tavlo/hardware/zeld/WlanApLocationInfo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld {

class ICellBatchingInterface;
class ICellFenceInterface;
class IDiagnosticInterface;
class IFlpLocationBatchingInterface;
class IGeofenceInterface;
class IGnssBatchingInterface;
class IGnssEEData;
class IInterferenceWeakInterface;
class IMMInterface;
class IOfflineDbInterface;
class IPDRInterface;
class IRemoteVehicleInterface;
class ISDMInterface;
class IWififenceInterface;
class IZeldGeofenceInterface;
class IZeldGnssInterface;
class IZeldLbsCallback;

class IZeldLbs : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = 2;
  static const std::string hash;
  static std::shared_ptr<IZeldLbs> default_impl;

  // Transaction codes, in declaration order.
  static constexpr uint32_t TRANSACTION_cleanUpCorvane = FIRST_CALL_TRANSACTION + 0;
  static constexpr uint32_t TRANSACTION_getCellBatchingInterface = FIRST_CALL_TRANSACTION + 1;
  static constexpr uint32_t TRANSACTION_getCellFenceInterface = FIRST_CALL_TRANSACTION + 2;
  static constexpr uint32_t TRANSACTION_getDiagnosticInterface = FIRST_CALL_TRANSACTION + 3;
  static constexpr uint32_t TRANSACTION_getExtensionEEData = FIRST_CALL_TRANSACTION + 4;
  static constexpr uint32_t TRANSACTION_getFlpLocationBatchingInterface =
      FIRST_CALL_TRANSACTION + 5;
  static constexpr uint32_t TRANSACTION_getZeldGeofenceInterface = FIRST_CALL_TRANSACTION + 6;
  static constexpr uint32_t TRANSACTION_getZeldGnssInterface = FIRST_CALL_TRANSACTION + 7;
  static constexpr uint32_t TRANSACTION_getGeofenceInterface = FIRST_CALL_TRANSACTION + 8;
  static constexpr uint32_t TRANSACTION_getGnssBatchingInterface = FIRST_CALL_TRANSACTION + 9;
  static constexpr uint32_t TRANSACTION_getInterferenceWeakInterface = FIRST_CALL_TRANSACTION + 10;
  static constexpr uint32_t TRANSACTION_getMMInterface = FIRST_CALL_TRANSACTION + 11;
  static constexpr uint32_t TRANSACTION_getOfflineDbInterface = FIRST_CALL_TRANSACTION + 12;
  static constexpr uint32_t TRANSACTION_getPDRInterface = FIRST_CALL_TRANSACTION + 13;
  static constexpr uint32_t TRANSACTION_getRemoteVehicleInterface = FIRST_CALL_TRANSACTION + 14;
  static constexpr uint32_t TRANSACTION_getSDMInterface = FIRST_CALL_TRANSACTION + 15;
  static constexpr uint32_t TRANSACTION_getWififenceInterface = FIRST_CALL_TRANSACTION + 16;
  static constexpr uint32_t TRANSACTION_injectLocation = FIRST_CALL_TRANSACTION + 17;
  static constexpr uint32_t TRANSACTION_registerLbsServiceCallback = FIRST_CALL_TRANSACTION + 18;
  static constexpr uint32_t TRANSACTION_sendBatteryState = FIRST_CALL_TRANSACTION + 19;
  static constexpr uint32_t TRANSACTION_sendCityCode = FIRST_CALL_TRANSACTION + 20;
  static constexpr uint32_t TRANSACTION_sendHDGnssMode = FIRST_CALL_TRANSACTION + 21;
  static constexpr uint32_t TRANSACTION_sendHereWifiLocation = FIRST_CALL_TRANSACTION + 22;
  static constexpr uint32_t TRANSACTION_sendVetraDynamicConfig = FIRST_CALL_TRANSACTION + 23;
  static constexpr uint32_t TRANSACTION_sendVetraExtraInfo = FIRST_CALL_TRANSACTION + 24;
  static constexpr uint32_t TRANSACTION_sendKtNLPLocation = FIRST_CALL_TRANSACTION + 25;
  static constexpr uint32_t TRANSACTION_sendKtNLPStatus = FIRST_CALL_TRANSACTION + 26;
  static constexpr uint32_t TRANSACTION_sendLocationSourceStatus = FIRST_CALL_TRANSACTION + 27;
  static constexpr uint32_t TRANSACTION_sendMapMatchingResult = FIRST_CALL_TRANSACTION + 28;
  static constexpr uint32_t TRANSACTION_sendMapNavigatingState = FIRST_CALL_TRANSACTION + 29;
  static constexpr uint32_t TRANSACTION_sendMccCode = FIRST_CALL_TRANSACTION + 30;
  static constexpr uint32_t TRANSACTION_sendNetworkRoamingState = FIRST_CALL_TRANSACTION + 31;
  static constexpr uint32_t TRANSACTION_sendQuickTtffLocation = FIRST_CALL_TRANSACTION + 32;
  static constexpr uint32_t TRANSACTION_sendScreenState = FIRST_CALL_TRANSACTION + 33;
  static constexpr uint32_t TRANSACTION_sendWlanApLocationInfo = FIRST_CALL_TRANSACTION + 34;
  static constexpr uint32_t TRANSACTION_getSupportAblity = FIRST_CALL_TRANSACTION + 35;

  IZeldLbs();
  virtual ~IZeldLbs();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<IZeldLbs> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel, const std::shared_ptr<IZeldLbs>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel, std::shared_ptr<IZeldLbs>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<IZeldLbs>& impl);
  static const std::shared_ptr<IZeldLbs>& getDefaultImpl();

  virtual ::ndk::ScopedAStatus cleanUpCorvane(CorvaneStatus in_corvaneStatus) = 0;
  virtual ::ndk::ScopedAStatus getCellBatchingInterface(
      std::shared_ptr<ICellBatchingInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getCellFenceInterface(
      std::shared_ptr<ICellFenceInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getDiagnosticInterface(
      std::shared_ptr<IDiagnosticInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getExtensionEEData(std::shared_ptr<IGnssEEData>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getFlpLocationBatchingInterface(
      std::shared_ptr<IFlpLocationBatchingInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getZeldGeofenceInterface(
      std::shared_ptr<IZeldGeofenceInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getZeldGnssInterface(
      std::shared_ptr<IZeldGnssInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getGeofenceInterface(
      std::shared_ptr<IGeofenceInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getGnssBatchingInterface(
      std::shared_ptr<IGnssBatchingInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterferenceWeakInterface(
      std::shared_ptr<IInterferenceWeakInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getMMInterface(std::shared_ptr<IMMInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getOfflineDbInterface(
      std::shared_ptr<IOfflineDbInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getPDRInterface(std::shared_ptr<IPDRInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getRemoteVehicleInterface(
      std::shared_ptr<IRemoteVehicleInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getSDMInterface(std::shared_ptr<ISDMInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getWififenceInterface(
      std::shared_ptr<IWififenceInterface>* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus injectLocation(
      int32_t in_int1, const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) = 0;
  virtual ::ndk::ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<IZeldLbsCallback>& in_iZeldLbsCallback) = 0;
  virtual ::ndk::ScopedAStatus sendBatteryState(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendCityCode(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendHDGnssMode(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendHereWifiLocation(const NlpLocation& in_nlpLocation) = 0;
  virtual ::ndk::ScopedAStatus sendVetraDynamicConfig(int32_t in_int1, int32_t in_int2,
                                                      int32_t in_int3, int32_t in_int4) = 0;
  virtual ::ndk::ScopedAStatus sendVetraExtraInfo(int32_t in_int1,
                                                  const std::vector<int32_t>& in_int2) = 0;
  virtual ::ndk::ScopedAStatus sendKtNLPLocation(
      const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) = 0;
  virtual ::ndk::ScopedAStatus sendKtNLPStatus(const std::vector<int32_t>& in_int) = 0;
  virtual ::ndk::ScopedAStatus sendLocationSourceStatus(int32_t in_int1, int32_t in_int2) = 0;
  virtual ::ndk::ScopedAStatus sendMapMatchingResult(int64_t in_long1, double in_double2,
                                                     double in_double3, double in_double4,
                                                     int32_t in_int5, bool* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus sendMapNavigatingState(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendMccCode(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendNetworkRoamingState(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendQuickTtffLocation(int32_t in_int1,
                                                     const NlpLocation& in_nlpLocation2) = 0;
  virtual ::ndk::ScopedAStatus sendScreenState(int32_t in_int) = 0;
  virtual ::ndk::ScopedAStatus sendWlanApLocationInfo(
      const std::vector<WlanApLocationInfo>& in_wlanApLocationInfo) = 0;
  virtual ::ndk::ScopedAStatus getSupportAblity(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class IZeldLbsDefault : public IZeldLbs {
 public:
  ::ndk::ScopedAStatus cleanUpCorvane(CorvaneStatus in_corvaneStatus) override;
  ::ndk::ScopedAStatus getCellBatchingInterface(
      std::shared_ptr<ICellBatchingInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getCellFenceInterface(
      std::shared_ptr<ICellFenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getDiagnosticInterface(
      std::shared_ptr<IDiagnosticInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getExtensionEEData(std::shared_ptr<IGnssEEData>* _aidl_return) override;
  ::ndk::ScopedAStatus getFlpLocationBatchingInterface(
      std::shared_ptr<IFlpLocationBatchingInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getZeldGeofenceInterface(
      std::shared_ptr<IZeldGeofenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getZeldGnssInterface(
      std::shared_ptr<IZeldGnssInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getGeofenceInterface(
      std::shared_ptr<IGeofenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getGnssBatchingInterface(
      std::shared_ptr<IGnssBatchingInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getInterferenceWeakInterface(
      std::shared_ptr<IInterferenceWeakInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getMMInterface(std::shared_ptr<IMMInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getOfflineDbInterface(
      std::shared_ptr<IOfflineDbInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getPDRInterface(std::shared_ptr<IPDRInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getRemoteVehicleInterface(
      std::shared_ptr<IRemoteVehicleInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getSDMInterface(std::shared_ptr<ISDMInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getWififenceInterface(
      std::shared_ptr<IWififenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus injectLocation(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ::ndk::ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<IZeldLbsCallback>& in_iZeldLbsCallback) override;
  ::ndk::ScopedAStatus sendBatteryState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendCityCode(int32_t in_int) override;
  ::ndk::ScopedAStatus sendHDGnssMode(int32_t in_int) override;
  ::ndk::ScopedAStatus sendHereWifiLocation(const NlpLocation& in_nlpLocation) override;
  ::ndk::ScopedAStatus sendVetraDynamicConfig(int32_t in_int1, int32_t in_int2, int32_t in_int3,
                                              int32_t in_int4) override;
  ::ndk::ScopedAStatus sendVetraExtraInfo(int32_t in_int1,
                                          const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus sendKtNLPLocation(
      const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) override;
  ::ndk::ScopedAStatus sendKtNLPStatus(const std::vector<int32_t>& in_int) override;
  ::ndk::ScopedAStatus sendLocationSourceStatus(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus sendMapMatchingResult(int64_t in_long1, double in_double2, double in_double3,
                                             double in_double4, int32_t in_int5,
                                             bool* _aidl_return) override;
  ::ndk::ScopedAStatus sendMapNavigatingState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendMccCode(int32_t in_int) override;
  ::ndk::ScopedAStatus sendNetworkRoamingState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendQuickTtffLocation(int32_t in_int1,
                                             const NlpLocation& in_nlpLocation2) override;
  ::ndk::ScopedAStatus sendScreenState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendWlanApLocationInfo(
      const std::vector<WlanApLocationInfo>& in_wlanApLocationInfo) override;
  ::ndk::ScopedAStatus getSupportAblity(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class BpZeldLbs : public ::ndk::BpCInterface<IZeldLbs> {
 public:
  explicit BpZeldLbs(const ::ndk::SpAIBinder& binder);
  virtual ~BpZeldLbs();

  ::ndk::ScopedAStatus cleanUpCorvane(CorvaneStatus in_corvaneStatus) override;
  ::ndk::ScopedAStatus getCellBatchingInterface(
      std::shared_ptr<ICellBatchingInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getCellFenceInterface(
      std::shared_ptr<ICellFenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getDiagnosticInterface(
      std::shared_ptr<IDiagnosticInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getExtensionEEData(std::shared_ptr<IGnssEEData>* _aidl_return) override;
  ::ndk::ScopedAStatus getFlpLocationBatchingInterface(
      std::shared_ptr<IFlpLocationBatchingInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getZeldGeofenceInterface(
      std::shared_ptr<IZeldGeofenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getZeldGnssInterface(
      std::shared_ptr<IZeldGnssInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getGeofenceInterface(
      std::shared_ptr<IGeofenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getGnssBatchingInterface(
      std::shared_ptr<IGnssBatchingInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getInterferenceWeakInterface(
      std::shared_ptr<IInterferenceWeakInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getMMInterface(std::shared_ptr<IMMInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getOfflineDbInterface(
      std::shared_ptr<IOfflineDbInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getPDRInterface(std::shared_ptr<IPDRInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getRemoteVehicleInterface(
      std::shared_ptr<IRemoteVehicleInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getSDMInterface(std::shared_ptr<ISDMInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus getWififenceInterface(
      std::shared_ptr<IWififenceInterface>* _aidl_return) override;
  ::ndk::ScopedAStatus injectLocation(
      int32_t in_int1,
      const ::aidl::android::hardware::gnss::GnssLocation& in_gnssLocation2) override;
  ::ndk::ScopedAStatus registerLbsServiceCallback(
      const std::shared_ptr<IZeldLbsCallback>& in_iZeldLbsCallback) override;
  ::ndk::ScopedAStatus sendBatteryState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendCityCode(int32_t in_int) override;
  ::ndk::ScopedAStatus sendHDGnssMode(int32_t in_int) override;
  ::ndk::ScopedAStatus sendHereWifiLocation(const NlpLocation& in_nlpLocation) override;
  ::ndk::ScopedAStatus sendVetraDynamicConfig(int32_t in_int1, int32_t in_int2, int32_t in_int3,
                                              int32_t in_int4) override;
  ::ndk::ScopedAStatus sendVetraExtraInfo(int32_t in_int1,
                                          const std::vector<int32_t>& in_int2) override;
  ::ndk::ScopedAStatus sendKtNLPLocation(
      const std::vector<::aidl::android::hardware::gnss::GnssLocation>& in_gnssLocation) override;
  ::ndk::ScopedAStatus sendKtNLPStatus(const std::vector<int32_t>& in_int) override;
  ::ndk::ScopedAStatus sendLocationSourceStatus(int32_t in_int1, int32_t in_int2) override;
  ::ndk::ScopedAStatus sendMapMatchingResult(int64_t in_long1, double in_double2, double in_double3,
                                             double in_double4, int32_t in_int5,
                                             bool* _aidl_return) override;
  ::ndk::ScopedAStatus sendMapNavigatingState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendMccCode(int32_t in_int) override;
  ::ndk::ScopedAStatus sendNetworkRoamingState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendQuickTtffLocation(int32_t in_int1,
                                             const NlpLocation& in_nlpLocation2) override;
  ::ndk::ScopedAStatus sendScreenState(int32_t in_int) override;
  ::ndk::ScopedAStatus sendWlanApLocationInfo(
      const std::vector<WlanApLocationInfo>& in_wlanApLocationInfo) override;
  ::ndk::ScopedAStatus getSupportAblity(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class BnZeldLbs : public ::ndk::BnCInterface<IZeldLbs> {
 public:
  BnZeldLbs();
  virtual ~BnZeldLbs();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace aidl::vendor::tavlo::hardware::zeld
