# Checks the program's icon file as ImageMagick reads it: every size Windows
# shows a file at, and at 32 × 32 the game's picture (a transparent margin, a
# black border, a white face and the red disc in its middle).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND identify -format "%wx%h " ${ICO} OUTPUT_VARIABLE sizes RESULT_VARIABLE rc)
string(STRIP "${sizes}" sizes)
if(NOT rc EQUAL 0 OR NOT sizes STREQUAL "16x16 24x24 32x32 48x48 64x64 256x256")
  message(FATAL_ERROR "${ICO} holds the sizes '${sizes}'")
endif()
foreach(check "0,0=srgba(0,0,0,0)" "1,1=srgba(0,0,0,1)" "4,4=srgba(255,255,255,1)" "15,15=srgba(255,0,0,1)")
  string(REPLACE "=" ";" parts "${check}")
  list(GET parts 0 at)
  list(GET parts 1 want)
  execute_process(COMMAND convert "${ICO}[2]" -format "%[pixel:p{${at}}]" info: OUTPUT_VARIABLE seen)
  if(NOT seen STREQUAL want)
    message(FATAL_ERROR "the 32 x 32 icon's pixel ${at} is ${seen}, not ${want}")
  endif()
endforeach()
