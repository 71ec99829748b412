/* What the DOS context's gates in assembly share with popup_run.h, which
   checks them: the code a critical error becomes, and where the
   interrupted program's INT 21h vector is kept among ForegroundVectors. */
#pragma once

#define CRITICAL_ERROR_BASE 150
#define FOREGROUND_DOS 4
