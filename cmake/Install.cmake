# Installs ロクマス like any Debian game: the program in games/, its menu
# entry, its icon at the theme's sizes (drawn by the game's own icon code at
# build time), its software-centre entry, its manual page, its copyright and
# changelog, and a .deb of all of it made by CPack.
include(GNUInstallDirs)
find_package(PNG REQUIRED)
find_program(GZIP gzip REQUIRED)

set(ROKUMASU_ICON_SIZES 32 48 64 128 256)

set(ROKUMASU_INSTALL_GAMESDIR games CACHE STRING "Where the program goes, under the prefix")
set(ROKUMASU_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rokumasu)

install(TARGETS rokumasu RUNTIME DESTINATION ${ROKUMASU_INSTALL_GAMESDIR})
# A stripping install (`cmake --install --strip`, and CPack's) also drops the
# compiler's name and version that every object file carries.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ROKUMASU_INSTALL_GAMESDIR}/$<TARGET_FILE_NAME:rokumasu>\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES data/${ROKUMASU_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The software-centre entry's release and the manual page's header carry the
# project's version.
configure_file(data/${ROKUMASU_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/${ROKUMASU_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ROKUMASU_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go compressed, without a time stamp so
# that every build makes the same bytes.
function(rokumasu_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
endfunction()
set(ROKUMASU_MAN_PAGE ${CMAKE_BINARY_DIR}/rokumasu.6.gz)
set(ROKUMASU_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
configure_file(data/rokumasu.6.in ${CMAKE_BINARY_DIR}/rokumasu.6 @ONLY)
rokumasu_gzip(${CMAKE_BINARY_DIR}/rokumasu.6 ${ROKUMASU_MAN_PAGE})
rokumasu_gzip(${PROJECT_SOURCE_DIR}/data/changelog ${ROKUMASU_CHANGELOG})
add_custom_target(rokumasu_docs ALL DEPENDS ${ROKUMASU_MAN_PAGE} ${ROKUMASU_CHANGELOG})
install(FILES ${ROKUMASU_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/copyright ${ROKUMASU_CHANGELOG} DESTINATION ${ROKUMASU_DOC_DIR})
# What lintian would say of the package that is not so, each with its reason.
install(FILES data/rokumasu.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rokumasu)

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
# Debian's synopsis: short, lower case, no leading article.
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
