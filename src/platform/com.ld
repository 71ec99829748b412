/* Tiny-model .COM: one segment, the image loaded at offset 100h after the PSP.
   Everything the resident copy needs comes first and ends at _resident_end;
   installer-only code and data (sections .init.*) follow it and are given
   back to DOS when the program stays resident. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

__stack_reserve = 0x1000;

SECTIONS
{
  . = 0x100;
  .text : {
    *(.startup)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }
  . = ALIGN(16);
  _resident_end = .;

  .init.text : { *(.init.text .init.text.*) }
  .init.rodata : { *(.init.rodata .init.rodata.*) }
  .init.data : { *(.init.data .init.data.*) }
  .init.bss (NOLOAD) : {
    __init_bss_start = .;
    *(.init.bss .init.bss.*)
    __init_bss_end = .;
  }
  _end = .;

  /* Static constructors never run here: data must be constant-initialised. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) }
}

ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")

ASSERT(_end + __stack_reserve <= 0xFFFE, "program and its stack do not fit in 64 KiB")
