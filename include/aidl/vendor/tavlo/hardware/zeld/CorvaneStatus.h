// Enumeration CorvaneStatus of package vendor.tavlo.hardware.zeld: an int32 on the wire. The
// package names no enumerators; any int32 value travels unchecked in both directions.
#pragma once

#include <cstdint>

namespace aidl::vendor::tavlo::hardware::zeld {

enum class CorvaneStatus : int32_t {};

}  // namespace aidl::vendor::tavlo::hardware::zeld
