# Builds the .deb with CPack and checks what it holds and what it needs: the
# same files as the install under /usr, the game's name and section, and the
# packages for SDL2, FreeType, fontconfig and the Japanese font.
# cmake -DBUILD_DIR=<build> -DOUT_DIR=<dir> -DEXPECTED=<list> -P check_deb.cmake
include(${CMAKE_CURRENT_LIST_DIR}/compare_files.cmake)

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND cpack -G DEB -B ${OUT_DIR} --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB debs ${OUT_DIR}/rokumasu_*.deb)
list(LENGTH debs count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB made ${count} rokumasu_*.deb (exit ${rc}):\n${log}")
endif()

# dpkg-deb -c lists "perms owner size date time ./path"; directories end in /.
execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\./usr/[^\n]*[^/\n]\n" entries "${listing}")
set(found)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\./usr/(.*)\n$" "\\1" path "${entry}")
  list(APPEND found ${path})
endforeach()
compare_with_expected("${found}" ${EXPECTED} "The .deb's files differ from the install's")

# A field's value with ", " before it and "\n" after, so that every entry of
# a list such as Depends reads ", name[ (version)],".
function(expect_field field pattern)
  execute_process(COMMAND dpkg-deb -f ${debs} ${field} OUTPUT_VARIABLE value COMMAND_ERROR_IS_FATAL ANY)
  if(NOT ", ${value}" MATCHES "${pattern}")
    message(FATAL_ERROR "${field} is '${value}', which lacks ${pattern}")
  endif()
endfunction()
expect_field(Package "^, rokumasu\n$")
expect_field(Section "^, games\n$")
foreach(needed libsdl2-2\\.0-0 libfreetype6 libfontconfig1 fonts-ipafont-gothic)
  expect_field(Depends ", ${needed}[ ,\n]")
endforeach()
