# Installs the build into a fresh DESTDIR under the /usr prefix, then checks
# that exactly the expected files arrived and that the program is executable.
# cmake -DBUILD_DIR=<build> -DROOT=<destdir> -DEXPECTED=<list> -P stage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/compare_files.cmake)

file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${ROOT}/usr ${ROOT}/*)
compare_with_expected("${found}" ${EXPECTED} "The install under DESTDIR=${ROOT} and prefix /usr differs")

execute_process(COMMAND test -x ${ROOT}/usr/games/rokumasu RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${ROOT}/usr/games/rokumasu is not executable")
endif()
