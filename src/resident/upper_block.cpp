// Giving back the upper memory block the resident part lives in.
#include "resident/upper_block.h"

#include "platform/dos_services.h"

extern "C" {
constinit FarPtr XmsDriverEntry = {0, 0};
void FreeXmsBlock(uint16_t segment);
}

// XMS function 11h, DX = the block. The driver is reached with a far call,
// returns with RETF and may change AX and BX.
asm(".pushsection .text.FreeXmsBlock, \"ax\"\n"
    "FreeXmsBlock:\n"
    "        pushl   %ebx\n"
    "        movw    %ax, %dx\n"
    "        movb    $0x11, %ah\n"
    "        lcallw  *%cs:XmsDriverEntry\n"
    "        popl    %ebx\n"
    "        retl\n"
    ".popsection\n");

void FreeUpperBlock(uint16_t segment) {
  if (IsNil(XmsDriverEntry)) {
    DosFreeMemory(segment);
  } else {
    FreeXmsBlock(segment);
  }
}
