# Renders the installed manual page with man and checks that it renders
# without a warning, names the program's section and version, and documents
# every option --help lists and every ROKUMASU_ variable the sources read;
# and that in the C locale (a minimal system sets none) it renders without a
# warning too, in ASCII alone, the description still naming the game.
# cmake -DGAME=<program> -DPAGE=<rokumasu.6.gz> -DSOURCES=<src dir> -DVERSION=<v> -P check_manual_page.cmake

# render(LOCALE OUT): the page as man shows it in LOCALE, 80 columns wide.
function(render locale out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 LC_ALL=${locale} man --warnings -l ${PAGE}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man -l ${PAGE} in the locale ${locale} failed (exit ${rc}):\n${warnings}")
  endif()
  set(${out} "${page}" PARENT_SCOPE)
endfunction()

render(C.UTF-8 page)
if(NOT page MATCHES "^ROKUMASU\\(6\\)" OR NOT page MATCHES "\nrokumasu ${VERSION} +[^\n]*ROKUMASU\\(6\\)\n*$")
  message(FATAL_ERROR "the page's header and footer do not say ROKUMASU(6) and rokumasu ${VERSION}:\n${page}")
endif()
if(NOT page MATCHES "\n +rokumasu +\\(ロクマス\\) +is +a +puzzle +game")
  message(FATAL_ERROR "in a UTF-8 locale the description does not begin with rokumasu (ロクマス):\n${page}")
endif()

render(C plain)
string(REGEX MATCH "[^\n -~]+" foreign "${plain}")
if(foreign OR NOT plain MATCHES "\n +rokumasu +is +a +puzzle +game")
  message(FATAL_ERROR "in the C locale the page shows '${foreign}' or its description does not begin with the game's "
                      "name:\n${plain}")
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
