/* The LogBufferRecord field that the timer tick hook in assembly reads;
   included by log_line.h, which checks it, and by the tests. */
#pragma once

#define BUFFER_NEXT_FREE 4096
