// Runs the shared case tables, one case at a time or all of them as result
// lines; the same code runs natively and in the 16-bit cross-check program.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"
#include "platform/far_memory.h"
#include "platform/register_frame.h"
#include "decoder_cases.h"
#include "format_cases.h"
#include "information_cases.h"
#include "log_line_cases.h"
#include "name_cases.h"

// Bytes of caller memory a memory case fills (filler, then its fixture).
constexpr uint16_t ScratchSize = 256;

void RunFormatCase(const FormatCase& c, CountedText& out);
void RunNameCase(const NameCase& c, CountedText& out);
void RunUnknownNameCase(const NameCase& c, CountedText& out);
void RunValueCase(const ValueCase& c, CountedText& out);
void RunMemoryCase(const MemoryCase& c, FarPtr scratch, CountedText& out);

// What the test DOS of each build answers the logger's own requests while
// an Information case runs: function 59h gives TestExtendedError in AX,
// function 2Fh gives TestDta in ES:BX.
extern "C" uint16_t TestExtendedError;
extern "C" FarPtr TestDta;

// What the previous DOS handler answers while LogDosCall runs a case: the
// registers AX to BP, DS and ES, and CF (bit 0 of Flags).
extern "C" RegisterFrame TestAnswer;

// Puts the case's memory in place and sets the answers of DOS.
void PrepareInformationCase(const InformationCase& c);

// Prepares the case, then appends the Information text of the call.
void RunInformationCase(const InformationCase& c, CountedText& out);

// The registers of an Information case, as sent and as returned.
RegisterFrame SentFrame(const InformationCase& c);
RegisterFrame ReturnedFrame(const InformationCase& c);
// The frame of the case's call as the DOS hook gets it: the sent registers,
// called from 2000h:0105h with the flags 7202h.
RegisterFrame CallFrame(const InformationCase& c);

// Runs a scenario from a fresh start (empty buffer filled with BufferCanary,
// fold state at its start values, settings as the scenario says; the caller
// puts the settings back). Returns where its part of the buffer begins.
constexpr char BufferCanary = '~';
uint16_t RunLogScenario(const LogScenario& scenario);

// A checksum of the names of a function for every subfunction, -1 to 255.
uint32_t FunctionNamesChecksum(uint8_t function);

// Receives the result lines, each ended by CR LF, in pieces.
using ResultSink = void (*)(const char* chars, uint16_t count);

// One line per case, "<table> <index> <result>", bytes outside 20h-7Eh and
// "\" written as \xHH; for the log scenarios the buffer part and the counts;
// for the Information cases logged whole by LogDosCall the buffer and
// whether the caller's frame holds what the handler returned; for
// every function number its general name, its name for 00h and the checksum
// of all its names. DOS must answer as TestClock, TestExtendedError and
// TestDta say, and the previous DOS handler as TestAnswer says.
void WriteCaseResults(ResultSink sink, FarPtr scratch);
