// The log is code page 437 text; the host shows it as UTF-8.
#pragma once
#include <string>
#include <string_view>

// Every byte from 80h up becomes its UTF-8 character; the ASCII half is kept.
std::string Cp437ToUtf8(std::string_view text);
