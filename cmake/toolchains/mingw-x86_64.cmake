# The 64-bit Windows twin of the same sources, whose tests run under wine64.
set(VX_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
