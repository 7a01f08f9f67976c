# The game in the browser: compiled to WebAssembly by emscripten, text through
# the canvas, the window as the page's canvas. The site (build-web/site/) is
# the page, the program, the face it draws its texts in with the face's
# licence, and the icon; a zip of it sits beside it for hosting.
set(ROKUMASU_SITE ${CMAKE_BINARY_DIR}/site)
# The face the page brings with it, cut down to the characters the game draws.
set(ROKUMASU_WEB_FACE_SOURCE /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
    CACHE FILEPATH "The fixed-pitch Japanese face the site bundles a subset of (fonts-vlgothic)")
set(ROKUMASU_WEB_FACE_LICENCE /usr/share/doc/fonts-vlgothic/copyright
    CACHE FILEPATH "The licence of that face, put beside it")
set(ROKUMASU_WEB_FACE_FAMILY "VL Gothic")
set(ROKUMASU_WEB_FACE_FILE vlgothic-subset.ttf)
find_program(ROKUMASU_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Emscripten's optimiser, run when it links, runs under Debian's node with
# Debian's modules.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The figures of the bundled face's em box, which the game lays its texts
# out by, read from the face's file.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bundled_face.cpp
                   COMMAND ${ROKUMASU_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_face.py metrics ${ROKUMASU_WEB_FACE_SOURCE}
                           "${ROKUMASU_WEB_FACE_FAMILY}" ${ROKUMASU_WEB_FACE_FILE} ${CMAKE_BINARY_DIR}/bundled_face.cpp
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_face.py ${ROKUMASU_WEB_FACE_SOURCE}
                   COMMENT "Reading the em box of the bundled face")
target_sources(rokumasu_game PRIVATE ${CMAKE_BINARY_DIR}/bundled_face.cpp)
add_subdirectory(src/platform/web)

# Build tools run under node, reading and writing the build tree's files.
foreach(tool rokumasu_make_ico rokumasu_drawn_characters)
  string(REPLACE "rokumasu_" "" source ${tool})
  add_executable(${tool} tools/${source}.cpp)
  target_link_libraries(${tool} PRIVATE rokumasu_game)
  target_link_options(${tool} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
endforeach()

# The characters the game draws, and the face cut down to them.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/drawn_characters.txt
                   COMMAND rokumasu_drawn_characters ${CMAKE_BINARY_DIR}/drawn_characters.txt
                   DEPENDS rokumasu_drawn_characters COMMENT "Listing the characters the game draws")
add_custom_command(OUTPUT ${ROKUMASU_SITE}/${ROKUMASU_WEB_FACE_FILE}
                   COMMAND ${ROKUMASU_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_face.py subset ${ROKUMASU_WEB_FACE_SOURCE}
                           ${CMAKE_BINARY_DIR}/drawn_characters.txt ${ROKUMASU_SITE}/${ROKUMASU_WEB_FACE_FILE}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_face.py ${ROKUMASU_WEB_FACE_SOURCE}
                           ${CMAKE_BINARY_DIR}/drawn_characters.txt
                   COMMENT "Cutting the face down to the game's characters")
add_custom_command(OUTPUT ${ROKUMASU_SITE}/rokumasu.ico COMMAND rokumasu_make_ico ${ROKUMASU_SITE}/rokumasu.ico 16 32 64
                   DEPENDS rokumasu_make_ico COMMENT "Drawing the page's icon")

add_executable(rokumasu src/app/main.cpp src/app/command_line.cpp)
target_link_libraries(rokumasu PRIVATE rokumasu_desktop)
target_compile_definitions(rokumasu PRIVATE ROKUMASU_VERSION="${PROJECT_VERSION}")
# A module the page starts once the face has loaded; no eval, no file system,
# the query's seed in its environment and its scale on its command line; the
# smaller of emscripten's allocators, since the game allocates little and
# once.
target_link_options(rokumasu PRIVATE -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=StartRokumasu
                    -sDYNAMIC_EXECUTION=0 -sFILESYSTEM=0 -sALLOW_MEMORY_GROWTH=1 -sMALLOC=emmalloc
                    -sEXPORTED_RUNTIME_METHODS=ENV,addRunDependency,removeRunDependency -sEXIT_RUNTIME=0)
set_target_properties(rokumasu PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ROKUMASU_SITE} SUFFIX .js)

set(page_files index.html page.js page.css)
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
                   COMMAND ${CMAKE_COMMAND} -E tar cf ${ROKUMASU_SITE_ZIP} --format=zip -- index.html page.js page.css
                           rokumasu.js rokumasu.wasm rokumasu.ico ${ROKUMASU_WEB_FACE_FILE} vlgothic-LICENSE.txt
                   WORKING_DIRECTORY ${ROKUMASU_SITE}
                   DEPENDS rokumasu ${site_files} COMMENT "Packing the site into a zip")
add_custom_target(site ALL DEPENDS ${site_files} ${ROKUMASU_SITE_ZIP})
