# The site (build-web/site/) around the program the top-level CMakeLists.txt
# defines: the page and its layout script, the program, the face with its
# licence, the icons and the manifest, the service worker that keeps them for
# starts without the network, and a zip of them for hosting.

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
# From a file the page says what to do instead (the layout script), and the
# module is not started.
file(WRITE ${CMAKE_BINARY_DIR}/start_module.js "if (location.protocol !== 'file:') StartRokumasu();\n")
target_link_options(rokumasu PRIVATE "SHELL:--pre-js ${page_script}"
                    "SHELL:--extern-post-js ${CMAKE_BINARY_DIR}/start_module.js")
set_target_properties(rokumasu PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ROKUMASU_SITE} SUFFIX .js
                      LINK_DEPENDS ${page_script})

set(site_source ${PROJECT_SOURCE_DIR}/src/platform/web/site)
set(site_tool ${PROJECT_SOURCE_DIR}/tools/web_site.py)
set(page_files index.html page.css layout.js manifest.webmanifest)
set(site_files)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${ROKUMASU_SITE}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${site_source}/${file} ${ROKUMASU_SITE}/
                     DEPENDS ${site_source}/${file})
  list(APPEND site_files ${ROKUMASU_SITE}/${file})
endforeach()
add_custom_command(OUTPUT ${ROKUMASU_SITE}/vlgothic-LICENSE.txt
                   COMMAND ${CMAKE_COMMAND} -E copy ${ROKUMASU_WEB_FACE_LICENCE} ${ROKUMASU_SITE}/vlgothic-LICENSE.txt
                   DEPENDS ${ROKUMASU_WEB_FACE_LICENCE})
list(APPEND site_files ${ROKUMASU_SITE}/vlgothic-LICENSE.txt ${ROKUMASU_SITE}/${ROKUMASU_WEB_FACE_FILE}
     ${ROKUMASU_SITE}/rokumasu.ico)
foreach(icon ${ROKUMASU_WEB_ICONS})
  list(APPEND site_files ${ROKUMASU_SITE}/${icon})
endforeach()

# The service worker, with the digests of the files it keeps: every file the
# page asks for, the page first.
set(kept_files index.html page.css layout.js rokumasu.js rokumasu.wasm ${ROKUMASU_WEB_FACE_FILE} rokumasu.ico
    manifest.webmanifest ${ROKUMASU_WEB_ICONS})
set(kept_paths)
foreach(file ${kept_files})
  list(APPEND kept_paths ${ROKUMASU_SITE}/${file})
endforeach()
list(REMOVE_ITEM kept_paths ${ROKUMASU_SITE}/rokumasu.js ${ROKUMASU_SITE}/rokumasu.wasm)
add_custom_command(OUTPUT ${ROKUMASU_SITE}/sw.js
                   COMMAND ${ROKUMASU_PYTHON} ${site_tool} worker ${site_source}/sw.js ${ROKUMASU_SITE}
                           ${ROKUMASU_SITE}/sw.js ${kept_files}
                   DEPENDS ${site_tool} ${site_source}/sw.js rokumasu ${kept_paths}
                   COMMENT "Writing the service worker with the digests of the site's files")
list(APPEND site_files ${ROKUMASU_SITE}/sw.js)

# The zip for hosting: the site's files at its top.
set(ROKUMASU_SITE_ZIP ${CMAKE_BINARY_DIR}/rokumasu-web-${PROJECT_VERSION}.zip)
add_custom_command(OUTPUT ${ROKUMASU_SITE_ZIP}
                   COMMAND ${CMAKE_COMMAND} -E tar cf ${ROKUMASU_SITE_ZIP} --format=zip -- ${kept_files} sw.js
                           vlgothic-LICENSE.txt
                   WORKING_DIRECTORY ${ROKUMASU_SITE}
                   DEPENDS rokumasu ${site_files} COMMENT "Packing the site into a zip")
add_custom_target(site ALL DEPENDS ${site_files} ${ROKUMASU_SITE_ZIP})
