// Placement of code and data that only the installing program needs: the
// linker puts it after the resident part, which alone stays in memory.
#pragma once

#define InstallerCode __attribute__((section(".init.text")))
#define InstallerData __attribute__((section(".init.data")))
