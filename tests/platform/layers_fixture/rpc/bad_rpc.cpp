// Breaks the rule of rpc/: it includes the transport.
#include "transport/io.h"
