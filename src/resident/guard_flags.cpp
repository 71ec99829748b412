// The guard flags, all clear at start.
#include "resident/guard_flags.h"

constinit GuardFlagsRecord GuardFlags = {};
