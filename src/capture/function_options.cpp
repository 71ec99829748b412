// The per-function option table.
#include "capture/function_options.h"

constinit FunctionOption FunctionOptions[256] = {};
