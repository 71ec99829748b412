// Names of DOS functions, as the Operation column shows them.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"

constexpr int16_t NoSubfunction = -1;  // asks for the general name of a function
constexpr uint8_t MaxFunctionNameLength = 19;
constexpr uint8_t OperationColumnWidth = 20;

// Appends the name of the function with subfunction AL (0 to 255), or its
// general name for NoSubfunction: at most 19 characters, so that a name fitted
// to the 20-character Operation column always has a blank behind it.
void FunctionName(CountedText& out, uint8_t function, int16_t subfunction);

// "Unkwn DOS Fnc$" hex2(function) "," hex2(subfunction): a subfunction that the
// function's names do not cover.
void UnknownFunctionName(CountedText& out, uint8_t function, int16_t subfunction);
