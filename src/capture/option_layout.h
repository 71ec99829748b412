/* A FunctionOption, one a DOS function number, as the INT 21h hook in
   assembly reads it (the index scaled by OPTION_SIZE: (%ebx,%ebx,2));
   included by function_options.h, which checks it. */
#pragma once

#define OPTION_LOGGABLE 0
#define OPTION_SELECTED 2
#define OPTION_SIZE 3
