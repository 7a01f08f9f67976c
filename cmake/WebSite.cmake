# The site (build-web/site/) around the program the top-level CMakeLists.txt
# defines: the page, the program, the face with its licence and the icon, and
# a zip of them for hosting.

# A module the page starts once the face has loaded; no eval, no file system,
# the query's seed in its environment and its scale on its command line; the
# smaller of emscripten's allocators, since the game allocates little and
# once.
target_link_options(rokumasu PRIVATE -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=StartRokumasu
                    -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc
                    -sEXPORTED_RUNTIME_METHODS=ENV,addRunDependency,removeRunDependency -sEXIT_RUNTIME=0)
# The page's script goes into the module's script, ahead of the runtime and
# shrunk with it (one file fewer to fetch), and the module starts as that
# script ends.
set(page_script ${PROJECT_SOURCE_DIR}/src/platform/web/site/page.js)
file(WRITE ${CMAKE_BINARY_DIR}/start_module.js "StartRokumasu();\n")
target_link_options(rokumasu PRIVATE "SHELL:--pre-js ${page_script}"
                    "SHELL:--extern-post-js ${CMAKE_BINARY_DIR}/start_module.js")
set_target_properties(rokumasu PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ROKUMASU_SITE} SUFFIX .js
                      LINK_DEPENDS ${page_script})

set(page_files index.html page.css)
set(site_files)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${ROKUMASU_SITE}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/src/platform/web/site/${file} ${ROKUMASU_SITE}/
                     DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/site/${file})
  list(APPEND site_files ${ROKUMASU_SITE}/${file})
endforeach()
add_custom_command(OUTPUT ${ROKUMASU_SITE}/vlgothic-LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${ROKUMASU_WEB_FACE_LICENCE} ${ROKUMASU_SITE}/vlgothic-LICENSE.txt
                   DEPENDS ${ROKUMASU_WEB_FACE_LICENCE})
list(APPEND site_files ${ROKUMASU_SITE}/vlgothic-LICENSE.txt ${ROKUMASU_SITE}/${ROKUMASU_WEB_FACE_FILE}
     ${ROKUMASU_SITE}/rokumasu.ico)

# The zip for hosting: the site's files at its top.
set(ROKUMASU_SITE_ZIP ${CMAKE_BINARY_DIR}/rokumasu-web-${PROJECT_VERSION}.zip)
add_custom_command(OUTPUT ${ROKUMASU_SITE_ZIP}
                   COMMAND ${CMAKE_COMMAND} -E tar cf ${ROKUMASU_SITE_ZIP} --format=zip -- index.html page.css
                           rokumasu.js rokumasu.wasm rokumasu.ico ${ROKUMASU_WEB_FACE_FILE} vlgothic-LICENSE.txt
                   WORKING_DIRECTORY ${ROKUMASU_SITE}
                   DEPENDS rokumasu ${site_files} COMMENT "Packing the site into a zip")
add_custom_target(site ALL DEPENDS ${site_files} ${ROKUMASU_SITE_ZIP})
