// The catalog of the package's interfaces, for tools: every interface with its methods (code,
// name, kind, argument and result types), and decoders that turn a request or a reply of a
// method into printable values. It is built from the same method tables that drive the
// proxies and stubs, so it cannot disagree with them.
//
// Type names are the interface language's: "int", "long", "String", "int[]", "byte[6]",
// "NlpLocation", "IGeofenceInterface.Point", "GnssLocation[]", "IZeldLbsCallback".
#pragma once

#include <android/binder_parcel.h>
#include <android/binder_status.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace aidl::vendor::tavlo::hardware::zeld::catalog {

struct Method {
  uint32_t code;
  const char* name;
  bool oneway;
  std::vector<std::string> argumentTypes;
  std::string resultType;  // empty for a method without a result

  // Reads the arguments from a request positioned just after its interface token, one text per
  // argument. Fails with the first failing read's code, as the stub would.
  binder_status_t (*decodeArguments)(const AParcel* request, std::vector<std::string>* values);
  // Reads a two-way reply from its start: `status` gets the status header's description ("ok"
  // or the error), `result` the result's text when the status is ok and the method has one.
  binder_status_t (*decodeReply)(const AParcel* reply, std::string* status, std::string* result);
};

struct Interface {
  std::string descriptor;       // "vendor.tavlo.hardware.zeld.IZeldLbs"
  std::string name;             // "IZeldLbs"
  std::vector<Method> methods;  // in code order

  // The method with `code`, or null.
  const Method* method(uint32_t code) const;
  // The method called `name`, or null.
  const Method* method(std::string_view name) const;
};

// Every interface of the package, ordered by name.
const std::vector<Interface>& interfaces();

// The interface with this descriptor or name, or null.
const Interface* findInterface(std::string_view descriptorOrName);

}  // namespace aidl::vendor::tavlo::hardware::zeld::catalog
