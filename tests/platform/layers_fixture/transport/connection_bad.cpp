// Breaks the rule of the connection: it includes the pool.
#include "thread_pool.h"
