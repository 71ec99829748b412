// The upper memory block the resident part moved into at installation: from
// DOS, or from an XMS driver, whose entry is then kept to give it back.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

extern "C" {
extern FarPtr XmsDriverEntry;  // nil: no block from XMS
}

// Gives the block at `segment` back to DOS or to the XMS driver.
void FreeUpperBlock(uint16_t segment);
