// Breaks the rule of the parcel: it includes the transport.
#include "transport/frame.h"
