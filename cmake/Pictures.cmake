# The README's pictures of the game, drawn again into docs/ by
# `cmake --build build --target readme_pictures`.
if(TARGET rokumasu_test_support)
  find_package(PNG REQUIRED)
  add_executable(rokumasu_draw_pictures EXCLUDE_FROM_ALL tools/draw_pictures.cpp)
  target_link_libraries(rokumasu_draw_pictures PRIVATE rokumasu_test_support PNG::PNG)
  add_custom_target(readme_pictures
    COMMAND rokumasu_draw_pictures ${PROJECT_SOURCE_DIR}/docs
    COMMENT "Drawing docs/title.png and docs/play.png")
endif()
