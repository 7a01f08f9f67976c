# The zip for players on Windows (`cpack -G ZIP` in the build directory): the program and a short read-me.
install(TARGETS rokumasu RUNTIME DESTINATION .)
install(FILES data/windows-readme.txt DESTINATION . RENAME README.txt)

set(CPACK_PACKAGE_NAME rokumasu)
set(CPACK_PACKAGE_VENDOR "The ロクマス developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_SYSTEM_NAME windows-x86_64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
