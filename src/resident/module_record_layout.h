/* The ModuleRecord, as other programs in memory read and write it: fixed.
   Included by module_chain.h, which checks it, by the keyboard services in
   assembly (the chain queries) and by the tests. */
#pragma once

#define MODULE_NAME 0
#define MODULE_MARKER 4
#define MODULE_ENTRY 6
#define MODULE_NEXT 10
#define MODULE_PREV 14
#define MODULE_SIZE 18
