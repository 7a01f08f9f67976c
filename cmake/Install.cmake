# Installs ロクマス like any desktop game: the program, its menu entry, its
# icon at the theme's sizes (drawn by the game's own icon code at build time),
# its software-centre entry, and a .deb of all of it made by CPack.
include(GNUInstallDirs)
find_package(PNG REQUIRED)

# One id names the menu entry, the icons and the software-centre entry.
set(ROKUMASU_APP_ID io.github.rokumasu.Rokumasu)
set(ROKUMASU_ICON_SIZES 32 48 64 128 256)

install(TARGETS rokumasu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/${ROKUMASU_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${ROKUMASU_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_executable(rokumasu_make_icon tools/make_icon.cpp)
target_link_libraries(rokumasu_make_icon PRIVATE rokumasu_game PNG::PNG)

set(icon_pngs)
foreach(size IN LISTS ROKUMASU_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${ROKUMASU_APP_ID}-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
    COMMAND rokumasu_make_icon ${size} ${png}
    DEPENDS rokumasu_make_icon
    COMMENT "Drawing the ${size}x${size} icon")
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${ROKUMASU_APP_ID}.png)
endforeach()
add_custom_target(rokumasu_icons ALL DEPENDS ${icon_pngs})

# `cpack -G DEB` in the build directory: the same files under /usr, with the
# shared libraries' packages found by dpkg-shlibdeps and the game's font.
set(CPACK_PACKAGE_NAME rokumasu)
set(CPACK_PACKAGE_VENDOR "The ロクマス developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "ロクマス (Rokumasu) is a number puzzle on a board of six by six squares,"
  "played with the mouse alone. When two panels of the same number touch,"
  "they vanish and every panel next to them counts up by one, which can set"
  "off a chain. It has an endless mode against the clock and a puzzle mode"
  "with stages to clear.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The ロクマス developers <developers@rokumasu.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
include(CPack)
