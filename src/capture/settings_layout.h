/* The ResidentSettingsRecord bytes that the INT 21h hook in assembly reads;
   included by resident_settings.h, which checks them. */
#pragma once

#define SETTINGS_LOGGING_ON 2
#define SETTINGS_READ_WRITE_LOGGING 3
