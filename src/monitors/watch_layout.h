/* What the watch hook in assembly and its C++ half agree on; watch.cpp
   checks them. */
#pragma once

/* A stub: CALL WatchHook (3 bytes), then the jump to its slot's saved
   vector (5 bytes). */
#define WATCH_STUB_SIZE 8
#define WATCH_STUB_JUMP 3
/* ResidentSettingsRecord.LoggingOn */
#define SETTINGS_LOGGING_ON 2
