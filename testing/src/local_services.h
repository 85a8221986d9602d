// Do-nothing local objects of the package's interfaces (generated/local_services.cpp).
#pragma once

#include <android/binder_interface_utils.h>

#include <memory>

namespace aidl::vendor::tavlo::hardware::zeld::fuzzing {

// A new local object of the interface with `descriptor` whose every method answers ok; null for
// a descriptor of no interface of the package.
std::shared_ptr<::ndk::ICInterface> makeLocalService(const char* descriptor);

}  // namespace aidl::vendor::tavlo::hardware::zeld::fuzzing
