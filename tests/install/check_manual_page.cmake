# Renders the installed manual page with man and checks that it renders
# without a warning, names the program's section and version, and documents
# every option --help lists and every ROKUMASU_ variable the sources read.
# cmake -DGAME=<program> -DPAGE=<rokumasu.6.gz> -DSOURCES=<src dir> -DVERSION=<v> -P check_manual_page.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l ${PAGE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l ${PAGE} failed (exit ${rc}):\n${warnings}")
endif()
if(NOT page MATCHES "^ROKUMASU\\(6\\)" OR NOT page MATCHES "\nrokumasu ${VERSION} +[^\n]*ROKUMASU\\(6\\)\n*$")
  message(FATAL_ERROR "the page's header and footer do not say ROKUMASU(6) and rokumasu ${VERSION}:\n${page}")
endif()

execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\n  --[a-z-]+" options "${help}")
file(GLOB_RECURSE sources ${SOURCES}/*.cpp ${SOURCES}/*.h)
set(variables)
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "\"ROKUMASU_[A-Z_]+\"")
  string(REGEX MATCHALL "ROKUMASU_[A-Z_]+" found "${lines}")
  list(APPEND variables ${found})
endforeach()
list(REMOVE_DUPLICATES variables)
if(NOT options OR NOT variables)
  message(FATAL_ERROR "found no options in --help (${options}) or no variables in ${SOURCES} (${variables})")
endif()
foreach(name IN LISTS options variables)
  string(STRIP "${name}" name)
  string(FIND "${page}" "\n       ${name}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page has no entry for ${name}")
  endif()
endforeach()
