/* Offsets into the logger's records that its assembly hooks read, shared by
   the C++ definitions (which check them) and the stubs. */
#pragma once

#define SETTINGS_LOGGING_ON 2
#define SETTINGS_READ_WRITE_LOGGING 3
#define OPTION_LOGGABLE 0
#define OPTION_SELECTED 2
#define BUFFER_NEXT_FREE 4096
