# Runs the program with no display and one command line, and checks its exit
# status, its stdout (but its last newline) against a regex, and its stderr:
# empty, or exactly one line, the given one. -DSTDOUT=closed starts it with
# stdout closed, -DSTDOUT=full with stdout on /dev/full (stdout is then empty).
# cmake -DGAME=<program> "-DARGS=<list>" -DSTATUS=<n> "-DOUT=<regex>" "-DERR=<line>" [-DSTDOUT=closed|full]
#       -P check_command_line.cmake
set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)
set(out "")
if(STDOUT STREQUAL "closed")
  execute_process(COMMAND ${run} sh -c "exec \"$@\" >&-" sh ${GAME} ${ARGS}
                  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 10)
elseif(STDOUT STREQUAL "full")
  execute_process(COMMAND ${run} ${GAME} ${ARGS} OUTPUT_FILE /dev/full RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 10)
else()
  execute_process(COMMAND ${run} ${GAME} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 10)
endif()
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "rokumasu ${ARGS}: exit status ${status}, not ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT out STREQUAL "" AND NOT out MATCHES "\n$")
  message(FATAL_ERROR "rokumasu ${ARGS}: stdout does not end in a newline:\n${out}")
endif()
string(REGEX REPLACE "\n$" "" out "${out}")
if(NOT out MATCHES "^${OUT}$")
  message(FATAL_ERROR "rokumasu ${ARGS}: stdout does not match ^${OUT}$:\n${out}")
endif()
if(ERR STREQUAL "")
  set(wanted "")
else()
  set(wanted "${ERR}\n")
endif()
if(NOT err STREQUAL wanted)
  message(FATAL_ERROR "rokumasu ${ARGS}: stderr is\n${err}\nnot\n${wanted}")
endif()
