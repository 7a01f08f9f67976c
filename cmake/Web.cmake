# The game in the browser, before its program: compiled to WebAssembly by
# emscripten, text through the canvas, the window as the page's canvas, the
# face cut down and its em box read, the build tools run under node. The
# site around the program is cmake/WebSite.cmake.
set(ROKUMASU_SITE ${CMAKE_BINARY_DIR}/site)
# The face the page brings with it, cut down to the characters the game draws
# and the page shows.
set(ROKUMASU_WEB_FACE_SOURCE /usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf
    CACHE FILEPATH "The fixed-pitch Japanese face the site bundles a subset of (fonts-vlgothic)")
set(ROKUMASU_WEB_FACE_LICENCE /usr/share/doc/fonts-vlgothic/copyright
    CACHE FILEPATH "The licence of that face, put beside it")
set(ROKUMASU_WEB_FACE_FAMILY "VL Gothic")
set(ROKUMASU_WEB_FACE_FILE vlgothic-subset.ttf)
find_program(ROKUMASU_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# HarfBuzz's subsetter (libharfbuzz-bin) cuts the face down.
find_program(ROKUMASU_HB_SUBSET hb-subset REQUIRED)

# The game's C++ as the browser's build compiles it, as small as it goes
# while it stays fast: -Oz, with clang inlining as it would at -O2 (at -Os and
# -Oz emscripten turns clang's inlining of functions off and leaves it to the
# optimiser it runs when it links, which keeps most of the standard library's
# one-line functions as calls: a tenth of the program); no type information,
# which nothing asks for; and block fills and copies (the picture's rows, most
# of what the first frame costs) as the WebAssembly instructions every current
# browser has, rather than a loop or a call out to the page's script per row.
# scripts/measure-web builds its minimal page with the same.
target_compile_options(rokumasu_game PUBLIC -Oz -finline-functions -fno-rtti -mbulk-memory)
target_link_options(rokumasu_game PUBLIC -mbulk-memory)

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

# Build tools run under node, reading and writing the build tree's files.
foreach(tool rokumasu_make_ico rokumasu_icon_pixels rokumasu_drawn_characters)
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
                   COMMAND ${ROKUMASU_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_face.py subset ${ROKUMASU_HB_SUBSET} ${ROKUMASU_WEB_FACE_SOURCE}
                           ${CMAKE_BINARY_DIR}/drawn_characters.txt ${PROJECT_SOURCE_DIR}/src/platform/web/site/index.html
                           ${ROKUMASU_SITE}/${ROKUMASU_WEB_FACE_FILE}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/web_face.py ${ROKUMASU_WEB_FACE_SOURCE}
                           ${CMAKE_BINARY_DIR}/drawn_characters.txt ${PROJECT_SOURCE_DIR}/src/platform/web/site/index.html
                   COMMENT "Cutting the face down to the game's characters")
add_custom_command(OUTPUT ${ROKUMASU_SITE}/rokumasu.ico COMMAND rokumasu_make_ico ${ROKUMASU_SITE}/rokumasu.ico 16 32 64
                   DEPENDS rokumasu_make_ico COMMENT "Drawing the page's icon")
# The icons the manifest names, for a phone's home screen and an installed
# game's window, drawn by the same code and packed as PNG.
set(ROKUMASU_WEB_ICONS)
foreach(size 192 512)
  add_custom_command(OUTPUT ${ROKUMASU_SITE}/icon-${size}.png
                     COMMAND rokumasu_icon_pixels ${size} ${CMAKE_BINARY_DIR}/icon-${size}.rgba
                     COMMAND ${ROKUMASU_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web_site.py png ${size}
                             ${CMAKE_BINARY_DIR}/icon-${size}.rgba ${ROKUMASU_SITE}/icon-${size}.png
                     DEPENDS rokumasu_icon_pixels ${PROJECT_SOURCE_DIR}/tools/web_site.py
                     COMMENT "Drawing the ${size} px icon of the page's manifest")
  list(APPEND ROKUMASU_WEB_ICONS icon-${size}.png)
endforeach()
