// Device include path of BpInterferenceWeakCallback, the proxy of a remote
// IInterferenceWeakCallback; the class is declared with its interface in
// IInterferenceWeakCallback.h.
#pragma once

#include <aidl/vendor/tavlo/hardware/zeld/IInterferenceWeakCallback.h>
