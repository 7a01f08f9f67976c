# The hardening every build of the game gets, as Debian builds its packages:
# a stack protector, position-independent code, a read-only relocation table
# bound at start-up, and the checked variants of the C library's string and
# memory functions where the compiler can see the buffers' sizes.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The checked functions need optimisation, so Debug builds go without them;
# the sanitizer and fuzzing builds go without them too, since AddressSanitizer
# checks every one of those accesses itself and must see the plain calls.
if(NOT ROKUMASU_SANITIZE AND NOT ROKUMASU_FUZZ)
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
