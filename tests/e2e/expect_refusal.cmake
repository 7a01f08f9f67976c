# Runs the game in an environment it cannot play in and checks that it says
# so in one line on stderr, prints nothing else and exits with status 1.
# Usage: cmake -DGAME=<program> -DEXPECT=<regex> -P expect_refusal.cmake
execute_process(COMMAND ${GAME} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 10)
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "exit status ${status}, not 1; stderr: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "printed on stdout: ${out}")
endif()
string(REGEX MATCHALL "\n" newlines "${err}")
list(LENGTH newlines lines)
if(NOT lines EQUAL 1 OR NOT err MATCHES "\n$")
  message(FATAL_ERROR "wanted one line on stderr, got: ${err}")
endif()
if(NOT err MATCHES "^rokumasu: ${EXPECT}")
  message(FATAL_ERROR "stderr does not say '${EXPECT}': ${err}")
endif()
