// Scenarios of finishing, folding and storing log lines, shared by the native
// tests and the 16-bit cross-check. Each runs a few steps of lines through
// AppendLogLine and looks at the buffer written since its last flush.
#pragma once
#include <stdint.h>

// The clock the tests give DOS's functions 2Ch and 2Ah.
struct FixedClock {
  uint16_t TimeCX;  // hours, minutes
  uint16_t TimeDX;  // seconds, hundredths
  uint16_t DateCX;  // year
  uint16_t DateDX;  // month, day
  uint8_t DateAL;   // day of the week
};

inline constexpr FixedClock TestClock = {0x0905, 0x074B, 1991, 0x0704, 4};  // 09:05:07.75 07/04/91

// Columns switched on.
constexpr uint8_t ShowIn = 1;
constexpr uint8_t ShowFn = 2;
constexpr uint8_t ShowTime = 4;
constexpr uint8_t ShowDate = 8;
constexpr uint8_t ShowCaller = 16;
constexpr uint8_t ShowProgram = 32;

constexpr uint8_t ScenarioInterrupt = 0x21;
constexpr uint8_t ScenarioFunction = 0x3D;

// `Times` lines of `Body`; a NextFree other than 0 is set first (1 is what a
// flush leaves) and starts the part of the buffer the scenario looks at.
struct LineStep {
  const char* Body;
  uint32_t Times;
  uint16_t NextFree;
};

constexpr unsigned MaxSteps = 4;

struct LogScenario {
  uint8_t Columns;
  uint16_t RepeatLimit;
  LineStep Steps[MaxSteps];  // up to the first without a body
  const char* Expected;      // the buffer from the last NextFree set on
  uint16_t NextFree;
  uint32_t MissedCount;
  uint32_t RepeatCount;
};

inline constexpr char OpenLine[] = "Open File           C:\\X.TXT -> Handle 5";
inline constexpr char VersionLine[] = "Get DOS Version     -> 5.00";
inline constexpr char OtherVersionLine[] = "Get DOS Version     -> 6.22";
inline constexpr char CloseLine[] = "Close File          Handle 5";
inline constexpr char Line78[] = "Write File          xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";
inline constexpr char Line99[] =
    "Read File           0123456789012345678901234567890123456789012345678901234567890123456789012345678";

inline constexpr LogScenario LogScenarios[] = {
    // every column combination 0
    {0, 3, {{OpenLine, 1, 0}},
     " Open File           C:\\X.TXT -> Handle 5\r\n",
     44, 0, 1},
    // every column combination 1
    {ShowIn, 3, {{OpenLine, 1, 0}},
     " $21 Open File           C:\\X.TXT -> Handle 5\r\n",
     48, 0, 1},
    // every column combination 2
    {ShowFn, 3, {{OpenLine, 1, 0}},
     " $3D Open File           C:\\X.TXT -> Handle 5\r\n",
     48, 0, 1},
    // every column combination 3
    {ShowIn | ShowFn, 3, {{OpenLine, 1, 0}},
     " $21 $3D Open File           C:\\X.TXT -> Handle 5\r\n",
     52, 0, 1},
    // every column combination 4
    {ShowTime, 3, {{OpenLine, 1, 0}},
     " Open File           C:\\X.TXT -> Handle 5                           09:05:07.75\r\n",
     82, 0, 1},
    // every column combination 5
    {ShowIn | ShowTime, 3, {{OpenLine, 1, 0}},
     " $21 Open File           C:\\X.TXT -> Handle 5                       09:05:07.75\r\n",
     82, 0, 1},
    // every column combination 6
    {ShowFn | ShowTime, 3, {{OpenLine, 1, 0}},
     " $3D Open File           C:\\X.TXT -> Handle 5                       09:05:07.75\r\n",
     82, 0, 1},
    // every column combination 7
    {ShowIn | ShowFn | ShowTime, 3, {{OpenLine, 1, 0}},
     " $21 $3D Open File           C:\\X.TXT -> Handle 5                   09:05:07.75\r\n",
     82, 0, 1},
    // every column combination 8
    {ShowDate, 3, {{OpenLine, 1, 0}},
     " Open File           C:\\X.TXT -> Handle 5                              07/04/91\r\n",
     82, 0, 1},
    // every column combination 9
    {ShowIn | ShowDate, 3, {{OpenLine, 1, 0}},
     " $21 Open File           C:\\X.TXT -> Handle 5                          07/04/91\r\n",
     82, 0, 1},
    // every column combination 10
    {ShowFn | ShowDate, 3, {{OpenLine, 1, 0}},
     " $3D Open File           C:\\X.TXT -> Handle 5                          07/04/91\r\n",
     82, 0, 1},
    // every column combination 11
    {ShowIn | ShowFn | ShowDate, 3, {{OpenLine, 1, 0}},
     " $21 $3D Open File           C:\\X.TXT -> Handle 5                      07/04/91\r\n",
     82, 0, 1},
    // every column combination 12
    {ShowTime | ShowDate, 3, {{OpenLine, 1, 0}},
     " Open File           C:\\X.TXT -> Handle 5                  09:05:07.75 07/04/91\r\n",
     82, 0, 1},
    // every column combination 13
    {ShowIn | ShowTime | ShowDate, 3, {{OpenLine, 1, 0}},
     " $21 Open File           C:\\X.TXT -> Handle 5              09:05:07.75 07/04/91\r\n",
     82, 0, 1},
    // every column combination 14
    {ShowFn | ShowTime | ShowDate, 3, {{OpenLine, 1, 0}},
     " $3D Open File           C:\\X.TXT -> Handle 5              09:05:07.75 07/04/91\r\n",
     82, 0, 1},
    // every column combination 15
    {ShowIn | ShowFn | ShowTime | ShowDate, 3, {{OpenLine, 1, 0}},
     " $21 $3D Open File           C:\\X.TXT -> Handle 5          09:05:07.75 07/04/91\r\n",
     82, 0, 1},
    // heading line without numbers
    {0, 3, {{"\xDA\xC4\xC4\xBF", 1, 0}, {"\xB3 x \xB3", 1, 0}, {"\xC0\xC4\xC4\xD9", 1, 0}},
     "\xDA\xC4\xC4\xBF\r\n\xB3 x \xB3\r\n\xC0\xC4\xC4\xD9\r\n",
     20, 0, 1},
    // heading line with numbers
    {ShowIn | ShowFn, 3, {{"\xDA\xC4\xC4\xBF", 1, 0}},
     " $21 $3D \xDA\xC4\xC4\xBF\r\n",
     16, 0, 1},
    // empty line
    {0, 3, {{"", 1, 0}},
     "\r\n",
     3, 0, 1},
    // 99 characters cut by the prefix
    {ShowIn | ShowFn, 0, {{Line99, 1, 0}},
     " $21 $3D Read File           0123456789012345678901234567890123456789012345678901234567890123456789\r\n",
     102, 0, 1},
    // 99 characters fitted to the time column
    {ShowTime, 0, {{Line99, 1, 0}},
     " Read File           0123456789012345678901234567890123456789012345 09:05:07.75\r\n",
     82, 0, 1},
    // ten characters from an empty buffer
    {0, 3, {{"123456789", 1, 0}},
     " 123456789\r\n",
     13, 0, 1},
    // six alike then another
    {0, 3, {{VersionLine, 6, 0}, {CloseLine, 1, 0}},
     " Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n\r\n                    < call repeated 3 more times >\r\n\r\n Close File          Handle 5\r\n",
     178, 0, 1},
    // four alike then another
    {0, 3, {{VersionLine, 4, 0}, {CloseLine, 1, 0}},
     " Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n\r\n                    < call repeated 1 more time >\r\n\r\n Close File          Handle 5\r\n",
     177, 0, 1},
    // alike beyond the 20th character
    {0, 3, {{VersionLine, 2, 0}, {OtherVersionLine, 2, 0}, {CloseLine, 1, 0}},
     " Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 6.22\r\n\r\n                    < call repeated 1 more time >\r\n\r\n Close File          Handle 5\r\n",
     177, 0, 1},
    // no folding
    {0, 0, {{VersionLine, 6, 0}, {CloseLine, 1, 0}},
     " Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Close File          Handle 5\r\n",
     212, 0, 1},
    // run of 300
    {0, 3, {{VersionLine, 300, 0}, {CloseLine, 1, 0}},
     " Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n\r\n                    < call repeated 297 more times >\r\n\r\n Close File          Handle 5\r\n",
     180, 0, 1},
    // run longer than 16 bits count
    {0, 3, {{VersionLine, 65600, 0}, {CloseLine, 1, 0}},
     " Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n Get DOS Version     -> 5.00\r\n\r\n                    < call repeated 65597 more times >\r\n\r\n Close File          Handle 5\r\n",
     182, 0, 1},
    // lost line then flush
    {0, 3, {{Line78, 1, 4015}, {CloseLine, 1, 1}},
     "\r\n                    < buffer was full - missed 1 line >\r\n\r\n Close File          Handle 5\r\n",
     93, 0, 0},
    // 256 lost lines
    {0, 3, {{CloseLine, 256, 4015}, {VersionLine, 1, 1}},
     "\r\n                    < buffer was full - missed 256 lines >\r\n\r\n Get DOS Version     -> 5.00\r\n",
     95, 0, 0},
    // 300 lost lines
    {0, 3, {{CloseLine, 300, 4015}, {VersionLine, 1, 1}},
     "\r\n                    < buffer was full - missed 300 lines >\r\n\r\n Get DOS Version     -> 5.00\r\n",
     95, 0, 0},
    // more lost lines than 16 bits count
    {0, 3, {{CloseLine, 100000, 4015}, {VersionLine, 1, 1}},
     "\r\n                    < buffer was full - missed 100000 lines >\r\n\r\n Get DOS Version     -> 5.00\r\n",
     98, 0, 0},
    // line too long for the buffer
    {ShowIn | ShowFn, 3, {{Line99, 1, 4000}, {CloseLine, 1, 1}},
     "\r\n                    < buffer was full - missed 1 line >\r\n\r\n $21 $3D Close File          Handle 5\r\n",
     101, 0, 1},
    // no room after the notice
    {0, 3, {{VersionLine, 1, 4015}, {CloseLine, 1, 3990}},
     "\r\n                    < buffer was full - missed 1 line >\r\n\r\n",
     4051, 1, 0},
    // run goes on through a full buffer
    {0, 3, {{VersionLine, 5, 0}, {VersionLine, 1, 4015}, {VersionLine, 1, 1}, {CloseLine, 1, 0}},
     "\r\n                    < buffer was full - missed 1 line >\r\n\r\n Get DOS Version     -> 5.00\r\n\r\n                    < call repeated 2 more times >\r\n\r\n Close File          Handle 5\r\n",
     179, 0, 1},
    // lost line with time and date
    {ShowTime | ShowDate, 3, {{OpenLine, 1, 4015}, {OpenLine, 1, 1}},
     "\r\n                    < buffer was full - missed 1 line >\r\n\r\n Open File           C:\\X.TXT -> Handle 5                  09:05:07.75 07/04/91\r\n",
     143, 0, 0},
};
