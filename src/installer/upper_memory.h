// Moving the resident part into an upper memory block, so that only the PSP
// stays in conventional memory.
#pragma once
#include <stdint.h>

// An upper memory block of at least `paragraphs`: from DOS (5 and later,
// with upper memory it can link into its chain), owned by the current PSP,
// or else from an XMS driver; 0 when there is none. DOS's allocation
// strategy and link state are as before.
uint16_t AllocateUpperBlock(uint16_t paragraphs);

// Copies the first `paragraphs` of our segment to `upper` and makes the
// copy the one that runs: our vectors, vector slots and module record, and
// the newer module's link to it, lead there from now on. With interrupts
// disabled throughout, so that nothing runs in either copy meanwhile.
void MoveResidentPart(uint16_t upper, uint16_t paragraphs);

// Points our vectors and the module chain back at our own segment after a
// move to `upper` that DOS did not follow with the end of the program.
void UndoMove(uint16_t upper);
