// Placement of code and data that only the installing program needs: the
// linker puts it after the resident part, which alone stays in memory.
// Whole installer-only source files are listed as INSTALLER_SOURCES of
// add_dos_program instead; these markers serve files that mix both parts.
#pragma once

#define InstallerCode __attribute__((section(".init.text")))
#define InstallerData __attribute__((section(".init.data")))

// A text only installer code uses, as a const char* to a static array after
// the resident part: WriteLine(InstallerText("Installed.")).
#define InstallerText(text)                                                        \
  ({                                                                               \
    static const char installer_text_[] __attribute__((section(".init.rodata"))) = \
        text;                                                                      \
    &installer_text_[0];                                                           \
  })

// Resident data that other programs read through an address the installer
// hands them (the module name of the chain), though no resident code uses it.
#define HandedToOthers __attribute__((section(".handed")))

// A stack the resident copy switches to: kept in memory, not cleared at start.
#define ResidentStack __attribute__((section(".stack"), aligned(2)))
