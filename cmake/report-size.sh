#!/bin/sh
# Prints the size of a linked DOS program: file bytes, and the paragraphs
# that stay in memory (PSP plus everything up to _resident_end).
elf=$1
com=$2
file_bytes=$(wc -c < "$com")
resident_end=$(nm "$elf" | awk '$3 == "_resident_end" { print $1 }')
if [ -n "$resident_end" ]; then
  resident_bytes=$((0x$resident_end))
  echo "$(basename "$com"): $file_bytes bytes; resident part $resident_bytes bytes ($(( (resident_bytes + 15) / 16 )) paragraphs) with PSP"
else
  echo "$(basename "$com"): $file_bytes bytes"
fi
