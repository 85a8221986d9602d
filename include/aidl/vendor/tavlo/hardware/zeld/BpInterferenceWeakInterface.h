// Device include path of BpInterferenceWeakInterface, the proxy of a remote
// IInterferenceWeakInterface; the class is declared with its interface in
// IInterferenceWeakInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
