// Short sounds on the PC speaker that confirm the hotkey actions, and the
// calibrated delay they are timed with.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

extern "C" uint16_t LoopsPerMs;  // delay-loop iterations in one millisecond

void SpeakerOn(uint16_t frequencyHz);
void SpeakerOff();
void DelayMs(uint16_t milliseconds);
void Tone(uint16_t frequencyHz, uint16_t milliseconds);
// Counts until `limit` (16 bits: 0 means 65536) or until the word changes.
// The delay and its calibration (installer/delay_calibration.cpp) share it,
// so their iterations cost the same.
uint16_t CountUntilChange(FarPtr word, uint16_t limit);

void RisingTones();   // logging on
void FallingTones();  // logging off
void ClearTones();    // the log file emptied
void UnloadMelody();  // the resident copy removed
