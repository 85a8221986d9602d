// Device include path of BnInterferenceWeakCallback, the stub base that a service derives from;
// the class is declared with its interface in IInterferenceWeakCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
