// Short sounds on the PC speaker that confirm the hotkey actions, and the
// calibrated delay they are timed with.
#pragma once
#include <stdint.h>

extern "C" uint16_t LoopsPerMs;  // delay-loop iterations in one millisecond

void SpeakerOn(uint16_t frequencyHz);
void SpeakerOff();
void DelayMs(uint16_t milliseconds);
void Tone(uint16_t frequencyHz, uint16_t milliseconds);
// Measures LoopsPerMs against the BIOS tick; once, at installation.
void CalibrateDelay();

void RisingTones();   // logging on
void FallingTones();  // logging off
void ClearTones();    // the log file emptied
void UnloadMelody();  // the resident copy removed
