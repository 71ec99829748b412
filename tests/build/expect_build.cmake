# Builds one target of the build tree and checks the outcome; the program's
# .COM is removed first, so that its link and check run again.
#   cmake -DBUILD_DIR=<dir> -DTARGET=<target> -DCOM_FILE=<file> -DEXPECT=pass|fail
#         -DMATCH=<regex;...> [-DREJECT=<regex>] -P expect_build.cmake
# Every MATCH must be found in the build output, REJECT must not.
file(REMOVE ${COM_FILE})
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")

if(EXPECT STREQUAL "pass" AND NOT result EQUAL 0)
  message(FATAL_ERROR "building ${TARGET} failed, but should pass")
elseif(EXPECT STREQUAL "fail" AND result EQUAL 0)
  message(FATAL_ERROR "building ${TARGET} passed, but should fail")
endif()
foreach(regex ${MATCH})
  if(NOT output MATCHES "${regex}")
    message(FATAL_ERROR "the output of building ${TARGET} lacks: ${regex}")
  endif()
endforeach()
if(DEFINED REJECT AND output MATCHES "${REJECT}")
  message(FATAL_ERROR "the output of building ${TARGET} has: ${CMAKE_MATCH_0}")
endif()
