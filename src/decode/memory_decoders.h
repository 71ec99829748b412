// The caller's memory in readable form: path names, file control blocks and
// the disk transfer area. Each reads at the far address it is given, without
// any check, and appends its text.
#pragma once
#include <stdint.h>

#include "decode/counted_text.h"
#include "platform/far_memory.h"

// The bytes up to NUL or CR, at most `limit` of them, upper-cased.
void ReadCallerText(CountedText& out, FarPtr text, uint8_t limit);

// NAME.EXT with the blanks of both fields dropped; for an extended FCB no dot
// is put behind a name that begins with one ("." and "..").
void FormatFcbName(CountedText& out, FarPtr fcb);

// dec(current record) "th " dec(record size) "-byte record"
void FormatFcbCurrentRecord(CountedText& out, FarPtr fcb);

// dec(random record) "th " dec(record size) "-byte record"
void FormatFcbRandomRecord(CountedText& out, FarPtr fcb);

// dec(random record) " " dec(record size) "-byte records": a file's size.
void FormatFcbRecordCount(CountedText& out, FarPtr fcb);

// OLD.EXT as NEW.EXT, from the FCB of a rename.
void FormatPackedName(CountedText& out, FarPtr fcb);

// The file name a directory search left in the DTA, up to NUL or 13 bytes.
void DtaFileName(CountedText& out, FarPtr dta);
