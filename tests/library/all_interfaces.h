// The 33 interfaces of the package as one list of type bundles, for tests that hold for all.
#pragma once

#include "aid_samples.h"
#include "generated/recorders.h"
#include "recording_impls.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IDiagnosticInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEDataCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IMMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IOfflineDbInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IPDRInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IRemoteVehicleInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/ISDMInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IWififenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGeofenceInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssCallback.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbs.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldLbsCallback.h>

#include <gtest/gtest.h>

namespace zeld_test {

// A local object of interface whose stub base is Bn: interfaces with methods name theirs below.
template <typename Bn>
struct LocalObjectOf {
  // Fallback for a stub with no specialization below: an empty class derived from Bn. It can only
  // be instantiated if Bn leaves no pure virtual method open. For an interface with methods the
  // type still forms, but creating an object of it fails to compile, so a new interface needs its
  // own specialization.
  struct type : Bn {};
};
// A specialization has to be visible before LocalObjectOf is first instantiated for the same stub,
// which is why this whole group stands ahead of the Interface bundle that reads it.
template <>
struct LocalObjectOf<zeld::BnZeldLbs> {
  using type = RecordingZeldLbs;
};
// Callbacks have stubs of their own, so they get a local object in the same way as the interfaces
// that take them.
template <>
struct LocalObjectOf<zeld::BnZeldLbsCallback> {
  using type = RecordingZeldLbsCallback;
};
// Fence and batching families
template <>
struct LocalObjectOf<zeld::BnZeldGeofenceInterface> {
  using type = RecordingZeldGeofenceInterface;
};
template <>
struct LocalObjectOf<zeld::BnZeldGeofenceCallback> {
  using type = RecordingZeldGeofenceCallback;
};
// Geofence and ZeldGeofence are separate interfaces with separate stubs. The alias accepts any
// class, so nothing at this point checks that the recorder named here really derives from the stub
// in the key; mixing up the two families would only show where the type is used.
template <>
struct LocalObjectOf<zeld::BnGeofenceInterface> {
  using type = RecordingGeofenceInterface;
};
template <>
struct LocalObjectOf<zeld::BnGeofenceCallback> {
  using type = RecordingGeofenceCallback;
};
template <>
struct LocalObjectOf<zeld::BnCellFenceInterface> {
  using type = RecordingCellFenceInterface;
};
template <>
struct LocalObjectOf<zeld::BnCellFenceCallback> {
  using type = RecordingCellFenceCallback;
};
template <>
struct LocalObjectOf<zeld::BnWififenceInterface> {
  using type = RecordingWififenceInterface;
};
template <>
struct LocalObjectOf<zeld::BnWififenceCallback> {
  using type = RecordingWififenceCallback;
};
// The one entry without a callback partner: the other 32 interfaces form 16 pairs.
template <>
struct LocalObjectOf<zeld::BnGnssBatchingInterface> {
  using type = RecordingGnssBatchingInterface;
};
template <>
struct LocalObjectOf<zeld::BnFlpLocationBatchingInterface> {
  using type = RecordingFlpLocationBatchingInterface;
};
template <>
struct LocalObjectOf<zeld::BnFlpLocationBatchingCallback> {
  using type = RecordingFlpLocationBatchingCallback;
};
template <>
struct LocalObjectOf<zeld::BnCellBatchingInterface> {
  using type = RecordingCellBatchingInterface;
};
template <>
struct LocalObjectOf<zeld::BnCellBatchingCallback> {
  using type = RecordingCellBatchingCallback;
};

// GNSS aids, offline database and diagnostics
template <>
struct LocalObjectOf<zeld::BnZeldGnssInterface> {
  using type = RecordingZeldGnssInterface;
};
template <>
struct LocalObjectOf<zeld::BnZeldGnssCallback> {
  using type = RecordingZeldGnssCallback;
};
template <>
struct LocalObjectOf<zeld::BnGnssEEData> {
  using type = RecordingGnssEEData;
};
template <>
struct LocalObjectOf<zeld::BnGnssEEDataCallback> {
  using type = RecordingGnssEEDataCallback;
};
template <>
struct LocalObjectOf<zeld::BnInterferenceWeakInterface> {
  using type = RecordingInterferenceWeakInterface;
};
template <>
struct LocalObjectOf<zeld::BnInterferenceWeakCallback> {
  using type = RecordingInterferenceWeakCallback;
};
template <>
struct LocalObjectOf<zeld::BnRemoteVehicleInterface> {
  using type = RecordingRemoteVehicleInterface;
};
template <>
struct LocalObjectOf<zeld::BnRemoteVehicleCallback> {
  using type = RecordingRemoteVehicleCallback;
};
template <>
struct LocalObjectOf<zeld::BnPDRInterface> {
  using type = RecordingPDRInterface;
};
template <>
struct LocalObjectOf<zeld::BnPDRCallback> {
  using type = RecordingPDRCallback;
};
template <>
struct LocalObjectOf<zeld::BnMMInterface> {
  using type = RecordingMMInterface;
};
template <>
struct LocalObjectOf<zeld::BnMMCallback> {
  using type = RecordingMMCallback;
};
template <>
struct LocalObjectOf<zeld::BnSDMInterface> {
  using type = RecordingSDMInterface;
};
template <>
struct LocalObjectOf<zeld::BnSDMCallback> {
  using type = RecordingSDMCallback;
};
template <>
struct LocalObjectOf<zeld::BnOfflineDbInterface> {
  using type = RecordingOfflineDbInterface;
};
template <>
struct LocalObjectOf<zeld::BnOfflineDbCallback> {
  using type = RecordingOfflineDbCallback;
};
template <>
struct LocalObjectOf<zeld::BnDiagnosticInterface> {
  using type = RecordingDiagnosticInterface;
};
template <>
struct LocalObjectOf<zeld::BnDiagnosticCallback> {
  using type = RecordingDiagnosticCallback;
};

// Carries one interface's types through a typed test as a single parameter T, so a test can write
// T::Bp or T::Local. The parameters end in an underscore because a member alias may not reuse the
// name of a template parameter. Local is looked up from the stub rather than passed in, so an
// entry in the list can't name a recorder that disagrees with LocalObjectOf.
template <typename I_, typename Bp_, typename Bn_, typename Default_>
struct Interface {
  using I = I_;
  using Bp = Bp_;
  using Bn = Bn_;
  using Default = Default_;
  using Local = typename LocalObjectOf<Bn_>::type;
};

#define ZELD_TEST_INTERFACE(name) \
  Interface<zeld::I##name, zeld::Bp##name, zeld::Bn##name, zeld::I##name##Default>

using AllInterfaces = ::testing::Types<
    ZELD_TEST_INTERFACE(ZeldLbs), ZELD_TEST_INTERFACE(ZeldLbsCallback),
    ZELD_TEST_INTERFACE(CellBatchingInterface), ZELD_TEST_INTERFACE(CellBatchingCallback),
    ZELD_TEST_INTERFACE(CellFenceInterface), ZELD_TEST_INTERFACE(CellFenceCallback),
    ZELD_TEST_INTERFACE(DiagnosticInterface), ZELD_TEST_INTERFACE(DiagnosticCallback),
    ZELD_TEST_INTERFACE(GnssEEData), ZELD_TEST_INTERFACE(GnssEEDataCallback),
    ZELD_TEST_INTERFACE(FlpLocationBatchingInterface),
    ZELD_TEST_INTERFACE(FlpLocationBatchingCallback), ZELD_TEST_INTERFACE(ZeldGeofenceInterface),
    ZELD_TEST_INTERFACE(ZeldGeofenceCallback), ZELD_TEST_INTERFACE(ZeldGnssInterface),
    ZELD_TEST_INTERFACE(ZeldGnssCallback), ZELD_TEST_INTERFACE(GeofenceInterface),
    ZELD_TEST_INTERFACE(GeofenceCallback), ZELD_TEST_INTERFACE(GnssBatchingInterface),
    ZELD_TEST_INTERFACE(InterferenceWeakInterface), ZELD_TEST_INTERFACE(InterferenceWeakCallback),
    ZELD_TEST_INTERFACE(MMInterface), ZELD_TEST_INTERFACE(MMCallback),
    ZELD_TEST_INTERFACE(OfflineDbInterface), ZELD_TEST_INTERFACE(OfflineDbCallback),
    ZELD_TEST_INTERFACE(PDRInterface), ZELD_TEST_INTERFACE(PDRCallback),
    ZELD_TEST_INTERFACE(RemoteVehicleInterface), ZELD_TEST_INTERFACE(RemoteVehicleCallback),
    ZELD_TEST_INTERFACE(SDMInterface), ZELD_TEST_INTERFACE(SDMCallback),
    ZELD_TEST_INTERFACE(WififenceInterface), ZELD_TEST_INTERFACE(WififenceCallback)>;

// Names typed tests after the interface.
struct InterfaceName {
  // GoogleTest passes the position in the type list, which is ignored here: the name comes from
  // the interface itself, so reordering the list doesn't rename any test.
  template <typename T>
  static std::string GetName(int) {
    // Pointer arithmetic on the descriptor's characters; the temporary string serves only to count
    // the prefix. The prefix has 27 characters, so "vendor.tavlo.hardware.zeld.IZeldLbs" yields
    // "IZeldLbs", free of dots. Each descriptor must start with this package name, since the
    // offset is applied without a check and would run past the end of a shorter string.
    return T::I::descriptor + std::string("vendor.tavlo.hardware.zeld.").size();
  }
};

// Being inline, it is one shared object however many test sources include this header. It is a
// character array, so compare it as text, with EXPECT_STREQ or through std::string; == against
// another C string would compare addresses.
inline constexpr const char kPackageHash[] = "3823c5775d9df17fd0d66ee5cfccc8cc3bf266f1";

}  // namespace zeld_test
