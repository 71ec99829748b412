// The message of a done unload, on standard output.
#include "shared/unload_report.h"

#include "decode/value_format.h"
#include "shared/console.h"

void ReportUnloaded(uint32_t unwrittenLines) {
  WriteLine("VUZ unloaded");
  if (unwrittenLines == 0) return;
  // Ten characters hold the largest 32-bit count, 4294967295.
  FixedText<10> count;
  FormatUnsigned(count, unwrittenLines);
  WriteCounted(count);
  // The count is already on the line, so both endings start with a space.
  WriteLine(unwrittenLines == 1 ? " line could not be written to the log file."
                                : " lines could not be written to the log file.");
}
