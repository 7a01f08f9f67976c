# Checks that the installed software-centre entry's latest release and the
# changelog's latest entry carry the project's version.
# cmake -DROOT=<destdir> -DAPP_ID=<id> -DVERSION=<v> -P check_versions.cmake
file(READ ${ROOT}/usr/share/metainfo/${APP_ID}.metainfo.xml metainfo)
string(REGEX MATCHALL "<release version=\"[^\"]*\"" releases "${metainfo}")
list(GET releases 0 latest)
if(NOT latest STREQUAL "<release version=\"${VERSION}\"")
  message(FATAL_ERROR "the metainfo's latest release is ${latest}, not ${VERSION}")
endif()

execute_process(COMMAND gzip -dc ${ROOT}/usr/share/doc/rokumasu/changelog.gz OUTPUT_VARIABLE changelog
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT changelog MATCHES "^rokumasu \\(${VERSION}\\) ")
  string(REGEX MATCH "^[^\n]*" top "${changelog}")
  message(FATAL_ERROR "the changelog's latest entry is '${top}', not version ${VERSION}")
endif()
