/* Tiny-model .COM: one segment, the image loaded at offset 100h after the PSP.
   Everything the resident copy needs comes first and ends at _resident_end;
   installer-only code and data (sections .init.*) follow it and are given
   back to DOS when the program stays resident. The start-up code must sit at
   100h; it runs once, before anything is given back.
   Boundary symbols are absolute: they are addresses, not part of a section. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

__stack_reserve = 0x1000;

/* Bytes kept from offset 0 (the PSP) to _resident_end. A program that never
   stays resident is linked with a larger one (--defsym). */
__resident_budget = DEFINED(__resident_budget) ? __resident_budget : 34304;

SECTIONS
{
  . = 0x100;
  .startup : { *(.startup) }
  .text : { *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  /* Resident data handed to other programs by its address at installation
     (the module name the chain points at): used by no resident code. */
  .handed : { *(.handed .handed.*) }
  .bss (NOLOAD) : {
    __bss_start = ABSOLUTE(.);
    *(.bss .bss.* COMMON)
    __bss_end = ABSOLUTE(.);
  }
  /* Resident stacks: not cleared by the start-up code. */
  .stack (NOLOAD) : { *(.stack .stack.*) }
  . = ALIGN(16);
  _resident_end = ABSOLUTE(.);

  .init.text : { *(.init.text .init.text.*) }
  .init.rodata : { *(.init.rodata .init.rodata.*) }
  .init.data : { *(.init.data .init.data.*) }
  .init.bss (NOLOAD) : {
    __init_bss_start = ABSOLUTE(.);
    *(.init.bss .init.bss.*)
    __init_bss_end = ABSOLUTE(.);
  }
  _end = ABSOLUTE(.);

  /* Static constructors never run here: data must be constant-initialised. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr .init.eh_frame) }
}

ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")

ASSERT(_end + __stack_reserve <= 0xFFFE, "program and its stack do not fit in 64 KiB")

ASSERT(_resident_end <= __resident_budget,
       "resident part (PSP, code, data and stacks up to _resident_end) exceeds its budget")
