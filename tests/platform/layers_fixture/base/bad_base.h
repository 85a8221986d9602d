// Breaks the rule of base/: it includes the transport.
#include "transport/frame.h"
