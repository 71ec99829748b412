/* Byte offsets of the words of a RegisterFrame, lowest address first: the
   order in which the interrupt entry stubs push the registers (AX first,
   right below the IP, CS and flags that INT pushed; BP last). Included by
   the C++ frame type, which checks them, and by every assembly stub. */
#pragma once

#define FRAME_BP 0
#define FRAME_ES 2
#define FRAME_DS 4
#define FRAME_DI 6
#define FRAME_SI 8
#define FRAME_DX 10
#define FRAME_CX 12
#define FRAME_BX 14
#define FRAME_AX 16
#define FRAME_IP 18
#define FRAME_CS 20
#define FRAME_FLAGS 22
#define FRAME_SIZE 24

/* Bits of the flags word */
#define FLAG_CARRY 0x0001
#define FLAG_ZERO 0x0040
#define FLAG_TRAP 0x0100
#define FLAG_INTERRUPT 0x0200
