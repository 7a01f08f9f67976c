# Runs Debian's package checker on the .deb that install.deb_package built and
# fails on any error or warning, any hardening tag and any section a package
# should not carry, printing everything lintian said.
# cmake -DDEB_DIR=<dir> -P check_lintian.cmake
file(GLOB debs ${DEB_DIR}/rokumasu_*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "wanted one rokumasu_*.deb in ${DEB_DIR}, found ${count}")
endif()
execute_process(COMMAND lintian --pedantic --display-info --display-experimental ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE errors)
message("lintian said:\n${said}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*|[^\n]*(hardening-|binary-has-unneeded-section)[^\n]*" bad "${said}")
if(bad)
  list(JOIN bad "\n" bad)
  message(FATAL_ERROR "lintian rejects the package:\n${bad}")
endif()
# lintian's own complaint about running as root is not about the package.
string(REGEX REPLACE "running with root privileges is not recommended!\n?" "" errors "${errors}")
if(NOT rc EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "lintian failed (exit ${rc}): ${errors}")
endif()
