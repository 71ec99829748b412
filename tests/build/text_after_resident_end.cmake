# Checks that a text of a .COM program lies after _resident_end, in the part
# given back to DOS once the program stays resident.
#   cmake -DCOM_FILE=<file> -DELF_FILE=<file> -DNM=<nm> -DTEXT=<text> -P text_after_resident_end.cmake
execute_process(COMMAND ${NM} ${ELF_FILE} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
if(NOT symbols MATCHES "([0-9a-f]+) [A-Za-z] _resident_end\n")
  message(FATAL_ERROR "${ELF_FILE} has no _resident_end")
endif()
math(EXPR resident_end "0x${CMAKE_MATCH_1}")

file(READ ${COM_FILE} image HEX)
string(HEX "${TEXT}" text)
string(FIND "${image}" "${text}" at)
if(at LESS 0)
  message(FATAL_ERROR "\"${TEXT}\" is not in ${COM_FILE}")
endif()
math(EXPR offset "${at} / 2 + 0x100")  # two hex digits a byte; loaded at 100h
if(offset LESS resident_end)
  message(FATAL_ERROR "\"${TEXT}\" is at ${offset}, in the resident part (up to ${resident_end})")
endif()
