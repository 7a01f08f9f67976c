# The game on Windows: text through GDI, the window through Win32, the C and
# C++ runtimes linked in so that rokumasu.exe needs no DLL Windows lacks.
add_link_options(-static -static-libgcc -static-libstdc++)
# Windows' own hardening: the program loads at a random address, with data
# that cannot run.
add_link_options(LINKER:--dynamicbase LINKER:--nxcompat LINKER:--high-entropy-va)
# Windows' own headers, without the parts the game has no use for.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

# The tests built for Windows run under wine, in a prefix inside the build
# tree so that no home directory is touched.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/wine-run ${CMAKE_BINARY_DIR}/wineprefix)

# The icon Explorer shows the program's file with, drawn by the game's own
# icon code at build time (under wine), and the version, in its resources.
enable_language(RC)
add_executable(rokumasu_make_ico tools/make_ico.cpp)
target_link_libraries(rokumasu_make_ico PRIVATE rokumasu_game)
set(ROKUMASU_ICO ${CMAKE_BINARY_DIR}/rokumasu.ico)
add_custom_command(OUTPUT ${ROKUMASU_ICO} COMMAND rokumasu_make_ico ${ROKUMASU_ICO} DEPENDS rokumasu_make_ico
                   COMMENT "Drawing the program's icon")
configure_file(src/platform/win32/rokumasu.rc.in ${CMAKE_BINARY_DIR}/rokumasu.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/rokumasu.rc PROPERTIES OBJECT_DEPENDS ${ROKUMASU_ICO})

# The program's resources, which the top-level CMakeLists.txt builds into it.
set(ROKUMASU_PROGRAM_RESOURCES ${CMAKE_BINARY_DIR}/rokumasu.rc ${ROKUMASU_ICO})
