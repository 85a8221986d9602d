// Device include path of BnInterferenceWeakInterface, the stub base that a service derives from;
// the class is declared with its interface in IInterferenceWeakInterface.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakInterface.h>
